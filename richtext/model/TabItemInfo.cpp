// Tab items and horizontal lines: capabilities, plain text, HTML, style use and their RPF header (their
// drawing is the platform's).
#include "richtext/model/TabItemInfo.h"

#include <algorithm>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Tabs and horizontal rules answer questions about themselves, turn into plain text and HTML, and
// read their part of an item header. A tab carries a text style number, which has to be marked
// before unused styles are deleted and renumbered afterwards. A rule carries color, style and
// width, which are written and read as three integers in a fixed order. Whatever these classes do
// not settle themselves goes to their base classes.
TK_IMPLEMENT_CLASS(TRPTabItemInfo, TRPRectItemInfo)
TK_IMPLEMENT_CLASS(TRPBreakItemInfo, TRPFullLineItemInfo)

namespace {

// Only spaces count as empty; an empty view also gives true, since nothing is found in it.
bool RestIsEmpty(std::string_view rest) { return rest.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool TRPTabItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  switch (prop) {
    case TRPItemBoolProperty::ibpChangesFont:
    case TRPItemBoolProperty::ibpTextInTextOnly:
      return true;
    default:
      return TRPRectItemInfo::GetBoolProperty(prop);
  }
}

bool TRPTabItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  switch (prop) {
    case TRPItemStyledBoolProperty::isbPrintAsBitmap:
      return false;
    case TRPItemStyledBoolProperty::isbWidthDependent:
      return true;
    default:
      return TRPRectItemInfo::GetStyledBoolProperty(prop, rpStyle);
  }
}

void TRPTabItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  TRPRectItemInfo::AssignItem(source);
  // A source of another kind leaves the present style number untouched.
  if (auto* tab = dynamic_cast<const TRPTabItemInfo*>(source)) TextStyleNo = tab->TextStyleNo;
}

void TRPTabItemInfo::AsText(Longint, TCustomRPData*, const AnsiString&, const WideString&, bool, bool,
                            AnsiString& text) {
  text.assign(1, '\t');  // assign(1, c): GCC 12 warns wrongly about text = "\t"
}

void TRPTabItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int, const AnsiString&,
                                const AnsiString&, Word, bool) {
  TRPStyle* style = rpData ? rpData->GetRPStyle() : nullptr;
  // Eight columns are used when there is no style or its setting is not positive.
  const Longint spaces = style && style->SpacesInTab > 0 ? style->SpacesInTab : 8;
  const AnsiString unit = Leader.empty() ? AnsiString(" &nbsp;") : EscapeHtmlText(Leader, false);
  // The length is that of the unescaped leader, because an escaped character takes several bytes
  // in the HTML but shows as one. The default unit counts as two: a space and a non-breaking
  // space.
  const Longint length = Leader.empty() ? 2 : static_cast<Longint>(Leader.size());
  AnsiString s;
  // Rounds up so that the tab is never narrower than asked. Eight columns with the leader "..."
  // give (8 + 2) / 3 = 3 units, nine dots; without a leader, (8 + 1) / 2 = 4 units. The 64-bit sum
  // cannot overflow for a large setting.
  for (Int64 i = 0, n = (Int64{spaces} + length - 1) / length; i < n; ++i) s += unit;
  WriteStreamString(stream, s);
}

void TRPTabItemInfo::ApplyStyleConversion(TCustomRPData* rpData, int itemNo, Longint userData, Byte) {
  rpData->ConvertAssociatedTextStyle(itemNo, userData);
}

void TRPTabItemInfo::MarkStylesInUse(TRPStyleUsageData* usage) {
  TRPRectItemInfo::MarkStylesInUse(usage);
  TRPStyleUsageData::Mark(usage->UsedTextStyles, TextStyleNo);
}

void TRPTabItemInfo::UpdateStyles(TRPStyleUsageData* usage) {
  TRPRectItemInfo::UpdateStyles(usage);
  // Must run after the lists have been turned into renumbering values. With the value 3 at index
  // 5, style 5 becomes 5 + 1 - 3 = 3.
  TextStyleNo = TRPStyleUsageData::Renumbered(usage->UsedTextStyles, TextStyleNo);
}

bool TRPTabItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData*) {
  // A header without further fields is accepted and leaves TextStyleNo as it was; anything else
  // has to begin with a readable integer.
  return RestIsEmpty(rest) || ScanRPFInteger(rest, TextStyleNo);
}

void TRPTabItemInfo::Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
                           TRPDrawLineInfo*) {
  DrawTab(canvas, x, y, LastWidth, LastHeight, style, state, false, rpcmColor);
}

bool TRPBreakItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  if (prop == TRPItemBoolProperty::ibpHasNameLine) return false;
  return TRPFullLineItemInfo::GetBoolProperty(prop);
}

bool TRPBreakItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  if (prop == TRPItemStyledBoolProperty::isbPrintAsBitmap) return false;
  return TRPFullLineItemInfo::GetStyledBoolProperty(prop, rpStyle);
}

void TRPBreakItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  TRPFullLineItemInfo::AssignItem(source);
  if (auto* b = dynamic_cast<const TRPBreakItemInfo*>(source)) {
    Color = b->Color;
    LineWidth = b->LineWidth;
    Style = b->Style;
  }
}

void TRPBreakItemInfo::AsText(Longint lineWidth, TCustomRPData*, const AnsiString&, const WideString&, bool,
                              bool, AnsiString& text) {
  // The clamp gives at least one character for a zero or negative width and caps the string at
  // 65536. A width of 40 with LineWidth 1 gives forty hyphens, and with LineWidth 2 forty equals
  // signs.
  text.assign(static_cast<size_t>(std::clamp<Longint>(lineWidth, 1, 65536)), LineWidth < 2 ? '-' : '=');
}

void TRPBreakItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int, const AnsiString&,
                                  const AnsiString&, Word options, bool useCSS) {
  AnsiString hint;
  if (!Hint.empty()) {
    hint = MakeHintAttribute(1, Hint);
    // Only the hint can hold text outside ASCII here, so it alone is converted; code page 0 is
    // passed when there is no document data.
    if (options & rphsoUtf8) hint = AnsiToUTF8(hint, rpData ? rpData->GetDefaultCodePage() : 0);
    hint += ' ';
  }
  const AnsiString head = "<hr " + MakeHtmlBoolAttribute("noshade", options) +
                          " size=" + MakeHtmlNumber(LineWidth, options) + " ";
  const AnsiString closer = GetXhtmlTagCloser(options);
  AnsiString s;
  // No color means no color markup at all. Otherwise a CSS style is written if CSS or page breaks
  // are wanted, and the older color attribute if not.
  if (Color == clNone)
    s = head + hint + closer + ">";
  else if ((options & rphsoPageBreaks) || useCSS)
    s = head + hint + "style=\"color: " + ColorToHtml(Color, false) + "\"" + closer + ">";
  else
    s = head + "color=" + ColorToHtml(Color, true) + " " + hint + closer + ">";
  WriteStreamString(stream, s);
}

void TRPBreakItemInfo::CollectRTFTableEntries(TRPColorList* colors, TRPIntegerList*, TCustomRPData*) {
  if (colors) colors->AddUniqueColor(Color);
}

// The order color, style, width must match ReadRPFExtraHeader; color 255, style 0 and width 2 give
// "255 0 2".
AnsiString TRPBreakItemInfo::GetRPFExtraHeader() const {
  return std::to_string(Color) + " " + std::to_string(Style) + " " + std::to_string(LineWidth);
}

bool TRPBreakItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData*) {
  // An absent header resets all three fields, so values held before the read do not survive.
  if (RestIsEmpty(rest)) {
    Color = clNone;
    Style = 0;
    LineWidth = 1;
    return true;
  }
  // The numbers are read into locals first, so a header that breaks off after one or two of them
  // fails without changing the item.
  Longint color = 0, style = 0, width = 0;
  if (!ScanRPFInteger(rest, color) || !ScanRPFInteger(rest, style) || !ScanRPFInteger(rest, width))
    return false;
  Color = static_cast<TColor>(color);
  Style = static_cast<Byte>(style);
  LineWidth = static_cast<Byte>(width);
  return true;
}

}  // namespace tk
