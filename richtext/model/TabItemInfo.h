// The tab item (StyleNo -12): a tab character kept as an item of its own, measured in its text style and
// as wide as the way to the next tab stop; and the horizontal line (StyleNo -1).
#pragma once

#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

class TRPTabItemInfo : public TRPRectItemInfo {
  TK_CLASS(TRPTabItemInfo)
  explicit TRPTabItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) { StyleNo = rpsnTab; }

  Longint TextStyleNo = 0;  // the text style the tab is drawn and measured in
  AnsiString Leader;        // filler of the tab stop, set by the formatter
  // The size of the tab's draw item as the last layout outside printing left it (the width grows when a
  // right or centre tab settles); painting fills that box.
  Longint LastWidth = 0;
  Longint LastHeight = 0;

  // ---- the item, its text and styles (TabItemInfo.cpp)
  Longint GetAssociatedTextStyleNo() const override { return TextStyleNo; }
  void SetAssociatedTextStyleNo(Longint styleNo) override { TextStyleNo = styleNo; }
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;
  // The style sheet's SpacesInTab (8 when unset) as blanks, or as copies of the leader.
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  // The editor's text-style command converts TextStyleNo.
  void ApplyStyleConversion(TCustomRPData* rpData, int itemNo, Longint userData, Byte mode) override;
  void MarkStylesInUse(TRPStyleUsageData* usage) override;
  void UpdateStyles(TRPStyleUsageData* usage) override;
  // The decimal TextStyleNo; an empty rest keeps it.
  AnsiString GetRPFExtraHeader() const { return std::to_string(TextStyleNo); }
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  // ---- the formats' lines (ItemRPF.cpp, ItemRTF.cpp)
  // The header line alone.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  // "\tab ".
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;
  // ---- drawing (TabItemInfo.cpp; the tab itself in ItemDrawing.cpp, the host build's in ItemGraphics.cpp)
  // DrawTab with the item draw state.
  void Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
             TRPDrawLineInfo* drawItem) override;
  // The tab's background, underline, special-character arrow and leader in its text style, over a box of
  // width x height at (x, y).
  void DrawTab(TCanvas* canvas, Longint x, Longint y, Longint width, Longint height, TRPStyle* style,
               TRPItemDrawStates state, bool printing, TRPColorMode colorMode);
};

// The horizontal line (StyleNo -1): a full-line item.
class TRPBreakItemInfo : public TRPFullLineItemInfo {
  TK_CLASS(TRPBreakItemInfo)
  explicit TRPBreakItemInfo(TCustomRPData* rpData) : TRPFullLineItemInfo(rpData) { StyleNo = rpsnBreak; }

  Byte LineWidth = 1;
  Byte Style = 0;         // 0 a line, 1 a rectangle outline, 2 a sunken band
  TColor Color = clNone;  // clNone: the text colour of style 0

  // ---- the item, its text and its RPF header (TabItemInfo.cpp)
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  // LineWidth characters (at least one): "-" for a thin line, "=" for a line two pixels wide or more.
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  void CollectRTFTableEntries(TRPColorList* colors, TRPIntegerList* listOverrides,
                              TCustomRPData* rpData) override;
  // "Color Style LineWidth"; an empty rest reads as clNone, 0, 1.
  AnsiString GetRPFExtraHeader() const;
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  // ---- the formats' lines (ItemRPF.cpp, ItemRTF.cpp)
  // The header line alone.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  // An empty paragraph of tiny text with a bottom border LineWidth wide in Color, inside the table cell
  // the writer is in.
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;
  // ---- drawing (ItemDrawing.cpp; the host build's in ItemGraphics.cpp)
  void PaintFullWidth(Longint left, Longint right, Longint top, TCanvas* canvas, TRPItemDrawStates state,
                      TRPStyle* style) override;
};

// Count nested frames inside rect: left and top edges in color1, right and bottom in color2; a rectangle
// lower than Count gets only its left and top edges.
void DrawBevelFrame(TCanvas* canvas, Longint left, Longint top, Longint right, Longint bottom, TColor color1,
                    TColor color2, int count);

}  // namespace tk
