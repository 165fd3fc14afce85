// Image-list items: an image of an image list in a line (StyleNo -6) and its hypertext form with a second
// image for the hovered state (StyleNo -4).
#pragma once

#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

class TCustomImageList;

class TRPBulletItemInfo : public TRPRectItemInfo {
  TK_CLASS(TRPBulletItemInfo)
  explicit TRPBulletItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) { StyleNo = rpsnBullet; }

  TCustomImageList* ImageList = nullptr;  // borrowed
  Longint ImageIndex = 0;
  bool NoHTMLImageSize = false;
  AnsiString Alt;

  // The image drawn: hotspots show another while hovered.
  virtual Longint GetImageIndex(bool hot) const { return ImageIndex; }

  Longint GetImageWidth(TRPStyle*) const override;
  Longint GetImageHeight(TRPStyle*) const override;
  Longint GetWidth() const override { return GetImageWidth(nullptr) + 2 * Spacing; }
  Longint GetHeight() const override { return GetImageHeight(nullptr) + 2 * Spacing; }
  Longint GetBorderWidth() const override { return Spacing; }
  Longint GetBorderHeight() const override { return Spacing; }
  Longint GetDescent() const override { return Spacing; }
  Longint GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData* rpData) override;
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  void Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
             TRPDrawLineInfo* drawItem) override;

  // "ImageListTag ImageIndex" at the end of the RPF header line.
  virtual AnsiString GetRPFExtraHeader() const;
  // Reads the tag and index and asks the document for the image list; false when a number is missing or
  // the index lies beyond the list.
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;
  bool SetIntProperty(int propId, Longint value) override;
  bool GetIntProperty(int propId, Longint& value) const override;
  bool SetStrProperty(int propId, const AnsiString& value) override;
  bool GetStrProperty(int propId, AnsiString& value) const override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  // The image's picture group.
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;
  // The header, the name line and the extra properties.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  // ---- HTML export: an img element for the image, written as a file once per image and background colour
  // in an export, or placed where the application says (BulletItemHtml.cpp).
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  // Line 0 is the item's name, the others extra properties (ItemRPF.cpp).
  bool ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode, int lineNo, int lineCount,
                   AnsiString& name, TRPFLineMode& lineMode, TRPFReaderState& readerState) override;

 protected:
  // An index read from a document is usable: within the list when the list is known (BulletItemInfo.cpp).
  bool IndexFits(Longint index) const;
};

class TRPHotspotItemInfo : public TRPBulletItemInfo {
  TK_CLASS(TRPHotspotItemInfo)
  explicit TRPHotspotItemInfo(TCustomRPData* rpData) : TRPBulletItemInfo(rpData) { StyleNo = rpsnHotspot; }

  Longint HotImageIndex = 0;

  Longint GetImageIndex(bool hot) const override { return hot ? HotImageIndex : ImageIndex; }
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  AnsiString GetRPFExtraHeader() const override;
  // After the bullet's numbers, HotImageIndex; an empty rest gives ImageIndex.
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  // The header and the name line only.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
};

}  // namespace tk
