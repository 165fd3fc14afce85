// The list marker item (StyleNo -11): the bullet, picture, image or number that begins a paragraph of a
// list, with its numbering, text, geometry, drawing and plain-text form; and the numbering routines.
#pragma once

#include <string_view>

#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/ListStyle.h"

namespace tk {

class TRPMarkerList;

// What a marker measures (device pixels when a resolution record was given).
struct TRPMarkerGeometry {
  Longint Width = 0;
  Longint Height = 0;
  Longint Descent = 0;
  Longint LeftOffset = 0;   // where the box starts relative to the marker position
  Longint SpaceBefore = 0;  // room before the content inside the box (right-to-left paragraphs)
  Longint MinWidth = 0;
};

class TRPMarkerItemInfo : public TRPRectItemInfo {
  TK_CLASS(TRPMarkerItemInfo)

  explicit TRPMarkerItemInfo(TCustomRPData* rpData);
  static TRPMarkerItemInfo* CreateEx(TCustomRPData* rpData, Longint listNo, Longint level, Longint startFrom,
                                     bool reset);

  // Cached by the last layout outside printing.
  Longint CachedWidth = 0;
  Longint CachedHeight = 0;
  Longint CachedDescent = 0;
  Longint CachedLeftOffset = 0;
  Longint CachedListIndex = -1;  // -1: search the marker list
  TRPMarkerGeometry LastLayout;  // of the last UpdateForDocWidth, printing included

  Longint ListNo = 0;  // negative: no list
  Longint Level = 0;
  Longint Counter = 1;
  bool Reset = false;
  Longint StartFrom = 0;
  AnsiString DisplayString;
  bool NoHTMLImageSize = false;

  // The marker's level, clamped to the list style's last level; nil for no list, no levels or a level
  // outside 0..255 (such levels come only from damaged documents).
  TRPListLevel* GetLevelInfo(TRPStyle* style) const;
  // Level n of the marker's list style, n clamped to the last level.
  TRPListLevel* GetLevelInfoClamped(TRPStyle* style, Longint n) const;
  void CalcDisplayString(TRPStyle* style, TRPMarkerList* list, int index);
  int GetIndexInList(TRPMarkerList* list);
  TRPMarkerGeometry Measure(TCanvas* canvas, TCustomRPData* rpData, const TRPScreenAndDevice* res);
  // Draws the marker at (x, y), moved right by the draw item's JustifyExtra.
  void DrawMarker(Longint x, Longint y, TRPColorMode colorMode, TRPDrawLineInfo* drawItem, TRPStyle* style,
                  TCanvas* canvas);

  Longint GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData* rpData) override;
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  void Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
             TRPDrawLineInfo* drawItem) override;
  Longint GetImageWidth(TRPStyle* style) const override;
  Longint GetImageHeight(TRPStyle* style) const override;
  void UpdateForDocWidth(Longint docWidth, TRPDrawLineInfo* drawItem, bool printing, TCanvas* canvas,
                         TCustomRPData* rpData, const TRPScreenAndDevice* res, Longint& extra,
                         Longint& descent, bool layoutOption2, bool layoutOption1) override;
  Longint GetHeight() const override { return CachedHeight; }
  Longint GetWidth() const override { return CachedWidth; }
  Longint GetLeftOffset() const override { return CachedLeftOffset; }
  Longint GetDescent() const override { return CachedDescent; }
  bool GetLayoutBox(Longint& width, Longint& height, Longint& spaceBefore) const override;

  // "ListNo Level StartFrom Reset" at the end of the RPF header line.
  AnsiString GetRPFExtraHeader() const;
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  // The list-text group (or the picture of a picture or image marker) and the list override and level of
  // the paragraph.
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;
  // The header and the extra properties; no name line.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;
  // A marker that restarts the numbering of a numbered level (not an image counter) has an RTF list
  // override of its own.
  bool HasOwnRTFOverride(TRPStyle* style) const;
  // A reset marker of a numbered level counts one more list override of its list.
  void CollectRTFTableEntries(TRPColorList* colors, TRPIntegerList* listOverrides,
                              TCustomRPData* rpData) override;
  void MovingToUndoList(int itemNo, TCustomRPData* rpData) override;
  void MovingFromUndoList(int itemNo, TCustomRPData* rpData) override;
  void MarkStylesInUse(TRPStyleUsageData* usage) override;
  void UpdateStyles(TRPStyleUsageData* usage) override;
  bool SetIntProperty(int propId, Longint value) override;
  bool GetIntProperty(int propId, Longint& value) const override;
  // With rphsoMarkersAsText, a text marker as a span (CSS) or font tags around its text.
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  // ---- HTML export of picture and image-list markers: an img element for a file written once per
  // picture and background colour in an export, or placed where the application says (MarkerHtml.cpp).
  void SaveImageToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, TRPListLevel* level,
                       const AnsiString& path, Word options, bool useCSS);
  // Closes the list elements of levels fromLevel down to toLevel + 1, then opens those up to toLevel.
  void WriteHTMLListTags(TStream* stream, Longint fromLevel, bool useCSS, TRPStyle* style,
                         Longint toLevel) const;
  // The list elements between the previous marker (nil: none) and this one.
  void WriteHTMLListTagsFrom(TStream* stream, const TRPMarkerItemInfo* prev, bool useCSS,
                             TRPStyle* style) const;
  // ---- the style attribute of the list item element (CSS pages)
  // " style=\"{ ... }\"" with the marker's picture as the list-style image (saved beside the page in path,
  // or where the application's picture event puts it) and "margin-left: 0" for an indented paragraph;
  // empty when there is nothing to say.
  AnsiString GetLIStyleAttr(TCustomRPData* rpData, int itemNo, const AnsiString& path, Word options);
  // ---- end of the style attribute of the list item element

 private:
  TRPStyle* StyleOf(TCustomRPData* rpData) const;
};

// The text of a counter in a list type: decimal, bijective letters (1 a, 27 aa), roman; empty for the
// bullet and picture types, for letters at 0 or less.
AnsiString GetLevelNumberText(Longint number, TRPListType listType);
// "?" for 0 or less; above 100,000 the decimal number, so that no number makes megabytes of "M".
AnsiString IntToRoman(Longint number);
// A marker's level text filled with the level texts: only "%s", "%N:s" (N 0..255) and "%%" are understood,
// anything else is copied as it stands, so a pattern from a document can never raise or read past the
// texts.
AnsiString FormatMarkerPattern(std::string_view pattern, const AnsiString* texts, int count);
// The bytes of a Symbol-font bullet as plain text ("*", "->" and the like).
AnsiString SymbolBulletToText(std::string_view text);

// The Unicode character a Wingdings byte shows (U+2022 for the bytes without a listed one).
WideChar WingdingsToUnicode(Byte b);

// The level of list listNo at `level`, clamped to the last level; nil for no list or no levels.
TRPListLevel* GetListLevelInfo(TRPStyle* style, Longint listNo, Longint level);

}  // namespace tk
