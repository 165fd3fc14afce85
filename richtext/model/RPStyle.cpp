// The style sheet: defaults, the default styles and the hover test.
#include "richtext/model/RPStyle.h"

#include <algorithm>
#include <climits>

#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/SharedRoutines.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPStyle, TComponent)

TRPStyle::TRPStyle(TComponent* owner) : TComponent(owner) {}

void TRPStyle::AfterConstruction() {
  TComponent::AfterConstruction();
  // Here, not in the constructor: a descendant's style classes are known only once it is built.
  FTextStyles.reset(Create<TFontInfos>(this, GetTextStyleClass()));
  FParaStyles.reset(Create<TParaInfos>(this, GetParaStyleClass()));
  FListStyles.reset(Create<TRPListInfos>(this, GetListStyleClass()));
  FStyleTemplates.reset(Create<TRPStyleTemplateCollection>(this));
  ResetParaStyles();
  ResetTextStyles();
}

TRPStyle::~TRPStyle() = default;

void TRPStyle::Loaded() {
  TComponent::Loaded();
  FStyleTemplates->UpdateParentReferences();
}

TCollectionItemClass TRPStyle::GetTextStyleClass() const { return &TFontInfo::ClassInfo; }
TCollectionItemClass TRPStyle::GetParaStyleClass() const { return &TParaInfo::ClassInfo; }
TCollectionItemClass TRPStyle::GetListStyleClass() const { return &TRPListInfo::ClassInfo; }

void TRPStyle::ResetTextStyles() {
  FTextStyles->Clear();
  struct Default {
    const char* Name;
    TFontStyles Style;
    TColor Color;
    bool Jump;
  };
  static const Default kDefaults[] = {
      {"Normal text", {}, clWindowText, false}, {"Heading", {fsBold}, clBlue, false},
      {"Subheading", {fsBold}, clNavy, false},  {"Keywords", {fsItalic}, clMaroon, false},
      {"Jump 1", {fsUnderline}, clGreen, true}, {"Jump 2", {fsUnderline}, clGreen, true}};
  for (const Default& d : kDefaults) {
    TFontInfo* s = FTextStyles->Add();
    s->StyleName = d.Name;
    s->Style = d.Style;
    s->Color = d.Color;
    s->Jump = d.Jump;
    if (d.Jump) s->JumpCursor = JumpCursor;
  }
}

void TRPStyle::ResetParaStyles() {
  FParaStyles->Clear();
  FParaStyles->Add();
  TParaInfo* centered = FParaStyles->Add();
  centered->StyleName = "Centered";
  centered->Alignment = rpaCenter;
}

bool TRPStyle::IsStyleHoverSensitive(Longint styleNo) {
  TFontInfo* s = FTextStyles->GetItem(styleNo);
  bool sensitive = !(GetHoverColor(s->HoverColor) == clNone && s->HoverBackColor == s->BackColor);
  if (OnStyleHoverSensitive) OnStyleHoverSensitive(this, styleNo, sensitive);
  return sensitive;
}

void TRPStyle::GetNextTab(Longint paraNo, Longint x, const TRPScreenAndDevice& res, Longint& pos,
                          AnsiString& leader, TRPTabAlign& align, TRPBiDiMode bidiMode, Longint leftIndent,
                          Longint rightIndent) {
  TParaInfo* para = FParaStyles->GetItem(paraNo);
  if (bidiMode == rpbdUnspecified) bidiMode = para->BiDiMode;
  const bool rtl = bidiMode == rpbdRightToLeft;
  const Int64 m = res.LeftMargin;
  Int64 px = Int64{x} - m;
  Int64 limit = leftIndent;
  if (rtl) {
    px += Int64{rightIndent} - leftIndent;
    limit = rightIndent;
  }
  Int64 result = 0;
  bool found = false;
  leader.clear();
  align = rptaLeft;
  for (int i = 0; i < para->Tabs.Count() && !found; ++i) {
    const TRPTabInfo* tab = para->Tabs.GetItem(i);
    const Int64 t = ScreenToDeviceX(tab->Position(), res);
    if (limit > px && t > limit) {
      result = limit + m, found = true;
    } else if (t > px) {
      result = t + m, found = true;
      align = tab->Align;
      leader = tab->Leader;
    }
  }
  if (!found) {
    const int count = para->Tabs.Count();
    if (limit > px &&
        (count == 0 || limit > ScreenToDeviceX(para->Tabs.GetItem(count - 1)->Position(), res))) {
      result = limit + m;
    } else {
      Int64 w = ScreenToDeviceX(DefTabWidth, res);
      if (w <= 0) w = 1;
      result = w * ((px + w) / w) + m;
    }
  }
  if (rtl) result += Int64{leftIndent} - rightIndent;
  pos = static_cast<Longint>(std::clamp<Int64>(result, INT32_MIN, INT32_MAX));
}

}  // namespace tk
