// Tab items and horizontal lines: their capabilities and plain-text forms (their painting comes with
// the layout).
#include "richtext/model/TabItemInfo.h"

#include <algorithm>

#include "richtext/model/UnicodeText.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPTabItemInfo, TRPRectItemInfo)
TK_IMPLEMENT_CLASS(TRPBreakItemInfo, TRPFullLineItemInfo)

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
  if (auto* tab = dynamic_cast<const TRPTabItemInfo*>(source)) TextStyleNo = tab->TextStyleNo;
}

void TRPTabItemInfo::AsText(Longint, TCustomRPData*, const AnsiString&, const WideString&, bool, bool,
                            AnsiString& text) {
  text.assign(1, '\t');  // assign(1, c): GCC 12 warns wrongly about text = "\t"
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
  }
}

void TRPBreakItemInfo::AsText(Longint lineWidth, TCustomRPData*, const AnsiString&, const WideString&, bool,
                              bool, AnsiString& text) {
  text.assign(static_cast<size_t>(std::clamp<Longint>(lineWidth, 1, 65536)), LineWidth < 2 ? '-' : '=');
}

}  // namespace tk
