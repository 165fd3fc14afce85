// TBitBtn: kinds, owner drawing and the focus look.
#include "toolkit/controls/BitBtn.h"

#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
struct TKindInfo {
  const char16_t* Caption;
  TModalResult Result;
};
constexpr TKindInfo kKinds[] = {
    {u"", mrNone},        {u"OK", mrOk},          {u"Cancel", mrCancel}, {u"&Help", mrNone},
    {u"&Yes", mrYes},     {u"&No", mrNo},         {u"&Close", mrNone},   {u"Abort", mrAbort},
    {u"&Retry", mrRetry}, {u"&Ignore", mrIgnore}, {u"&All", mrAll},
};
}  // namespace

TK_IMPLEMENT_CLASS(TBitBtn, TButton)
TK_PROPERTIES(TBitBtn, TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStoredForKind)),
              TK_READONLY_PROPERTY(Glyph, Glyph), TK_PROPERTY(Kind, Kind, SetKind, TK_DEFAULT(bkCustom)),
              TK_PROPERTY(Layout, Layout, SetLayout, TK_DEFAULT(blGlyphLeft)),
              TK_PROPERTY(Margin, Margin, SetMargin, TK_DEFAULT(-1)),
              TK_PROPERTY(NumGlyphs, NumGlyphs, SetNumGlyphs, TK_DEFAULT(1)),
              TK_PROPERTY(Spacing, Spacing, SetSpacing, TK_DEFAULT(4)))
TK_MESSAGES(TBitBtn, TK_MESSAGE(CN_DRAWITEM, CNDrawItem), TK_MESSAGE(CN_MEASUREITEM, CNMeasureItem),
            TK_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClkBitBtn),
            TK_MESSAGE(CM_FONTCHANGED, CMFontChangedBitBtn),
            TK_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChangedBitBtn),
            TK_MESSAGE(CM_MOUSEENTER, CMMouseEnterBitBtn), TK_MESSAGE(CM_MOUSELEAVE, CMMouseLeaveBitBtn))

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner), FGlyph(std::make_unique<TButtonGlyph>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  FGlyph->OnChange = TNotifyEvent(this, &TBitBtn::GlyphChanged);
  FControlStyle.Include(csReflector);
}

TBitBtn::~TBitBtn() { FGlyph->OnChange = nullptr; }

WideString TBitBtn::KindCaption(TBitBtnKind kind) { return kKinds[kind].Caption; }

bool TBitBtn::IsCaptionStoredForKind() {
  if (FKind == bkCustom) return IsCaptionStored();
  return Caption() != KindCaption(FKind);
}

void TBitBtn::SetKind(TBitBtnKind value) {
  if (value == FKind) return;
  if (value != bkCustom) {
    SetDefault(value == bkOK || value == bkYes);
    SetCancel(value == bkCancel || value == bkNo);
    // A caption read from the definition wins over the kind's.
    if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(KindCaption(value));
    SetModalResult(kKinds[value].Result);
  }
  FKind = value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TBitBtn::SetMargin(int value) {
  if (value == FMargin || value < -1) return;
  FMargin = value;
  Invalidate();
}

void TBitBtn::SetSpacing(int value) {
  if (value == FSpacing) return;
  FSpacing = value;
  Invalidate();
}

void TBitBtn::GlyphChanged(TObject*) { Invalidate(); }

void TBitBtn::Click() {
  if (FKind == bkClose) {
    if (TCustomForm* form = GetParentForm()) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  params.Style = (params.Style & ~static_cast<DWORD>(0xF)) | BS_OWNERDRAW;
}

void TBitBtn::SetButtonStyle(bool isDefault) {
  // The look is the control's own; the system's button style stays owner drawn.
  if (isDefault == FIsFocused) return;
  FIsFocused = isDefault;
  Refresh();
}

void TBitBtn::CNMeasureItem(TMessage& message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  item->itemWidth = static_cast<UINT>(Width());
  item->itemHeight = static_cast<UINT>(Height());
  message.Result = TRUE;
}

void TBitBtn::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  DrawItem(*item);
  message.Result = TRUE;
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  TCanvasLock lock(*FCanvas);
  FCanvas->SetHandle(item.hDC);
  ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focusDrawn = (item.itemState & ODS_FOCUS) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const TButtonState state = !Enabled() ? bsDisabled : pressed ? bsDown : bsUp;
  TRect r = ClientRect();
  TPoint offset{0, 0};
  HDC dc = item.hDC;
  TThemeServices& themes = ThemeServices();
  FCanvas->SetFont(Font());
  if (themes.ThemesEnabled()) {
    const TThemedButton look = !Enabled()                   ? tbPushButtonDisabled
                               : pressed                    ? tbPushButtonPressed
                               : MouseInControl()           ? tbPushButtonHot
                               : (FIsFocused || focusDrawn) ? tbPushButtonDefaulted
                                                            : tbPushButtonNormal;
    const TThemedElementDetails details = TThemeServices::GetElementDetails(look);
    themes.DrawParentBackground(FHandle, dc, &r);
    themes.DrawElement(dc, details, r);
    r = themes.ContentRect(dc, details, r);
    if (pressed) offset = {1, 0};
    FGlyph->Draw(FCanvas.get(), r, offset, Caption(), FLayout, FMargin, FSpacing, state, false,
                 DrawTextBiDiModeFlags(0), WordWrap());
    if (FIsFocused && focusDrawn) {
      FCanvas->Pen()->SetColor(clWindowFrame);
      FCanvas->Brush()->SetColor(clBtnFace);
      DrawFocusRect(dc, AsRECT(r));
    }
    return;
  }
  UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
  if (pressed) flags |= DFCS_PUSHED;
  if (disabled) flags |= DFCS_INACTIVE;
  const bool focused = FIsFocused || focusDrawn;
  if (focused) {
    // The default button's black frame.
    FCanvas->Pen()->SetColor(clWindowFrame);
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->Rectangle(r);
    InflateRect(r, -1, -1);
  }
  if (pressed) {
    FCanvas->Pen()->SetColor(clBtnShadow);
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->Brush()->SetColor(clBtnFace);
    FCanvas->Rectangle(r);
    InflateRect(r, -1, -1);
  } else {
    DrawFrameControl(dc, AsRECT(r), DFC_BUTTON, flags);
  }
  if (focused) {
    r = ClientRect();
    InflateRect(r, -1, -1);
  }
  FCanvas->SetFont(Font());
  if (pressed) OffsetRect(r, 1, 1);
  FGlyph->Draw(FCanvas.get(), r, offset, Caption(), FLayout, FMargin, FSpacing, state, false,
               DrawTextBiDiModeFlags(0), WordWrap());
  if (FIsFocused && focusDrawn) {
    TRect focus = ClientRect();
    InflateRect(focus, -4, -4);
    FCanvas->Pen()->SetColor(clWindowFrame);
    FCanvas->Brush()->SetColor(clBtnFace);
    DrawFocusRect(dc, AsRECT(focus));
  }
}

void TBitBtn::WMLButtonDblClkBitBtn(TMessage& message) {
  // An owner-drawn button reports double clicks; a quick second click is one more press.
  Perform(WM_LBUTTONDOWN, message.WParam, message.LParam);
}

void TBitBtn::CMFontChangedBitBtn(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
}

void TBitBtn::CMEnabledChangedBitBtn(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
}

void TBitBtn::CMMouseEnterBitBtn(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (ThemeServices().ThemesEnabled()) Invalidate();
}

void TBitBtn::CMMouseLeaveBitBtn(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (ThemeServices().ThemesEnabled()) Invalidate();
}

}  // namespace tk
