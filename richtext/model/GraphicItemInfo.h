// Pictures in a document (StyleNo -3) and pictures that are hypertext links (StyleNo -10): sizes,
// properties, their RPF records and RTF. The picture itself is a graphic of the Windows graphics layer;
// the portable build has none, so there its pictures stay empty.
#pragma once

#include <memory>

#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RTFOptions.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TGraphic;

// Frees a graphic the toolkit's way (the portable build makes none).
struct TRPGraphicDeleter {
  void operator()(TGraphic* graphic) const;
};
using TRPOwnedGraphic = std::unique_ptr<TGraphic, TRPGraphicDeleter>;

// What a picture item needs of its frame animator (the viewer's animation derives its animators from it).
class TRPItemAnimator : public TObject {
  TK_CLASS(TRPItemAnimator)

  // Draws the current frame with its top-left corner at (x, y); onControl when drawing straight onto the
  // viewer between paints.
  virtual void Draw(Longint x, Longint y, TCanvas* canvas, bool onControl) = 0;
};

class TRPGraphicItemInfo : public TRPRectItemInfo {
  TK_CLASS(TRPGraphicItemInfo)

  // ---- the item, its size, its properties and its RPF and RTF (GraphicItemInfo.cpp)
  explicit TRPGraphicItemInfo(TCustomRPData* rpData);
  // A picture item that owns image.
  static TRPGraphicItemInfo* CreateWithImage(TCustomRPData* rpData, TGraphic* image, Byte vAlign);
  ~TRPGraphicItemInfo() override;

  // The frame animator of an animated picture (the viewer's animation makes it); nil when not animating.
  TOwned<TRPItemAnimator> Animator;
  TRPOwnedGraphic Image;
  TRPOwnedGraphic ImageCopy;  // palette-matched copy drawn instead of Image; nil when not needed
  Longint ImageWidth = 0;     // display size; 0: the picture's own
  Longint ImageHeight = 0;
  Longint Interval = 0;  // animation interval in hundredths of a second; 0: the picture's own timing
  bool NoHTMLImageSize = false;
  AnsiString Alt;
  AnsiString ImageFileName;  // the file the picture came from

  TGraphic* GetImage() const { return Image.get(); }
  // Replaces the picture (the item owns the new one).
  void SetImage(TGraphic* image);

  Longint GetImageWidth(TRPStyle*) const override;
  Longint GetImageHeight(TRPStyle*) const override;
  Longint GetWidth() const override { return GetImageWidth(nullptr) + 2 * Spacing; }
  Longint GetHeight() const override { return GetImageHeight(nullptr) + 2 * Spacing; }
  Longint GetBorderWidth() const override { return Spacing; }
  Longint GetBorderHeight() const override { return Spacing; }
  Longint GetDescent() const override { return Spacing; }
  Longint GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData* rpData) override;
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;

  void AssignItem(const TCustomRPItemInfo* source) override;
  bool SetIntProperty(int propId, Longint value) override;
  bool GetIntProperty(int propId, Longint& value) const override;
  bool SetStrProperty(int propId, const AnsiString& value) override;
  bool GetStrProperty(int propId, AnsiString& value) const override;
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;

  // The decimal VAlign at the end of the RPF header line.
  AnsiString GetRPFExtraHeader() const { return std::to_string(VAlign); }
  // With picture bodies: the name, the picture's class, the extra properties and the picture's stored form
  // (a binary block or one hexadecimal line); without: the name and the extra properties.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  bool ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode, int lineNo, int lineCount,
                   AnsiString& name, TRPFLineMode& lineMode, TRPFReaderState& readerState) override;
  // The picture group at the item's display size.
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;
  // ---- HTML (GraphicItemHtml.cpp)
  // An img element for the picture's file: the file it came from (with rphsoUseItemImageFileNames), the
  // place the application gives, or a new file the document writes; nothing without a location.
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  // The img element for the picture's file at location (relative to the page), sized in style's terms.
  AnsiString HtmlImageElement(TRPStyle* style, Cardinal codePage, const AnsiString& location, Word options,
                              bool useCSS) const;

  // ---- drawing (ItemDrawing.cpp; the host build's in GraphicItemGraphics.cpp)
  void Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
             TRPDrawLineInfo* drawItem) override;
  // Draws the picture (or its palette copy) at its display size at (x, y); drawing errors are swallowed.
  void DrawImage(TCanvas* canvas, Longint x, Longint y);
  // The picture at its display size into the bitmap, over what the bitmap holds (its palette copy in a
  // preview); false without a picture.
  bool PrintToBitmap(TBitmap* bitmap, bool preview, TObject* printControl, TRPDrawLineInfo* drawItem,
                     int part, TRPColorMode colorMode) override;
  // ---- printing over pages (ItemPrint.cpp) and onto the printer canvas (GraphicItemPrint.cpp; the host
  // build's in GraphicItemGraphics.cpp)
  // A split draw item when the picture may be cut over pages (a minimal height per page, printed through a
  // bitmap, not stretched to another height); nil for a plain one.
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData* rpData, const TRPScreenAndDevice& res) override;
  // A metafile is stretched into its box at the printer's resolution, clipped to it; other pictures print
  // through a bitmap.
  void Print(TCanvas* canvas, Longint x, Longint y, Longint right, bool preview, bool correction,
             const TRPScreenAndDevice& res, TObject* printControl, TRPDrawLineInfo* drawItem, int part,
             TRPColorMode colorMode, TCustomRPData* rpData) override;
  // ---- end of printing over pages
  // Drops the palette copy and the animator, which only a shown picture needs.
  void MovingToUndoList(int itemNo, TCustomRPData* rpData) override;
  // The viewer's animation hook decides whether the item animates there.
  void UpdateAnimator(TCustomRPData* rpData) override;

 private:
  // Reads a picture body; a body that does not load gives the style sheet's broken-picture image.
  bool LoadBody(std::string_view bytes, TCustomRPData* rpData);
};

class TRPHotGraphicItemInfo : public TRPGraphicItemInfo {
  TK_CLASS(TRPHotGraphicItemInfo)

  explicit TRPHotGraphicItemInfo(TCustomRPData* rpData);
  static TRPHotGraphicItemInfo* CreateWithImage(TCustomRPData* rpData, TGraphic* image, Byte vAlign);

  // A hypertext link, focusable and framed when focused.
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
};

// Makes, keeps or frees the animator of a picture item shown in rpData; set by the viewer's animation at
// start-up (nil: pictures do not animate).
using TRPAnimatorUpdateProc = void (*)(TRPGraphicItemInfo* item, TCustomRPData* rpData);
extern TRPAnimatorUpdateProc UpdateItemAnimator;

// The graphics layer's side of pictures; none exist in the portable build.
Longint GraphicWidth(const TGraphic* graphic);
Longint GraphicHeight(const TGraphic* graphic);
bool GraphicIsIcon(const TGraphic* graphic);
bool GraphicIsMetafile(const TGraphic* graphic);
bool GraphicIsBitmap(const TGraphic* graphic);
// The class name a stored picture names its class by.
AnsiString GraphicClassName(const TGraphic* graphic);
// A new empty picture of the registered class of that name (through the graphic-creation hook); nil when
// no class of that name is registered.
TGraphic* CreateGraphicByClassName(std::string_view name);
// A new picture of the same class with the same image.
TGraphic* CopyGraphic(TGraphic* graphic);
// The picture's stored form (RPFGraphics.h loads it back and frames it for the formats).
AnsiString SaveGraphicToBytes(TGraphic* graphic);
// A copy of the style sheet's broken-picture image.
TGraphic* CopyInvalidPicture(TRPStyle* style);
// The transparency of a bitmap: ids 5 "transparent", 6 "tmode", 7 "tcolor"; false for other graphics.
bool SetGraphicIntProperty(TGraphic* graphic, int propId, Longint value);
bool GetGraphicIntProperty(const TGraphic* graphic, int propId, Longint& value);

}  // namespace tk
