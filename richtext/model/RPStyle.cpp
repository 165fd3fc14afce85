// The style sheet: defaults, the default styles and the hover test.
#include "richtext/model/RPStyle.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPStyle, TComponent)

TRPStyle::TRPStyle(TComponent* owner) : TComponent(owner) {}

void TRPStyle::AfterConstruction() {
  TComponent::AfterConstruction();
  // Here, not in the constructor: a descendant's style classes are known only once it is built.
  FTextStyles.reset(Create<TFontInfos>(this, GetTextStyleClass()));
  FParaStyles.reset(Create<TParaInfos>(this, GetParaStyleClass()));
  ResetParaStyles();
  ResetTextStyles();
}

TRPStyle::~TRPStyle() = default;

TCollectionItemClass TRPStyle::GetTextStyleClass() const { return &TFontInfo::ClassInfo; }
TCollectionItemClass TRPStyle::GetParaStyleClass() const { return &TParaInfo::ClassInfo; }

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
  return !(GetHoverColor(s->HoverColor) == clNone && s->HoverBackColor == s->BackColor);
}

}  // namespace tk
