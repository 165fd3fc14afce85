// The tab item (StyleNo -12): a tab character kept as an item of its own, measured in its text style.
#pragma once

#include "richtext/model/CustomRPItemInfo.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

class TRPTabItemInfo : public TRPRectItemInfo {
  TK_CLASS(TRPTabItemInfo)
  explicit TRPTabItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) { StyleNo = rpsnTab; }

  Longint TextStyleNo = 0;  // the text style the tab is drawn and measured in

  Longint GetAssociatedTextStyleNo() const override { return TextStyleNo; }
  void SetAssociatedTextStyleNo(Longint styleNo) override { TextStyleNo = styleNo; }
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;
};

// The horizontal line (StyleNo -1): a full-line item.
class TRPBreakItemInfo : public TRPFullLineItemInfo {
  TK_CLASS(TRPBreakItemInfo)
  explicit TRPBreakItemInfo(TCustomRPData* rpData) : TRPFullLineItemInfo(rpData) { StyleNo = rpsnBreak; }

  TColor Color = clNone;  // clNone: the text colour of style 0
  Byte LineWidth = 1;

  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  void AssignItem(const TCustomRPItemInfo* source) override;
  // LineWidth characters (at least one): "-" for a thin line, "=" for a line two pixels wide or more.
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;
};

}  // namespace tk
