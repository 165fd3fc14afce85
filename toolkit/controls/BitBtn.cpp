// TBitBtn: kinds, owner drawing and the focus look.
#include "toolkit/controls/BitBtn.h"

#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
// Turns a standard kind into a caption, a modal result and the Default and Cancel flags, and
// paints the button itself in place of the system. A CN_DRAWITEM message reaches DrawItem through
// CNDrawItem; DrawItem picks the themed or the classic face, and the rectangle that face returns
// places the glyph and caption. The setters and message handlers do not paint: they change state
// and ask for a repaint, which reads that state afresh. FCanvas has a device context only while
// DrawItem runs.
struct TKindInfo {
  const char16_t* Caption;
  TModalResult Result;
};
// Indexed by the value of TBitBtnKind, so the rows must keep the order of that enum: bkYes is 4
// and finds "&Yes" with mrYes.
constexpr TKindInfo kKinds[] = {
    {u"", mrNone},        {u"OK", mrOk},          {u"Cancel", mrCancel}, {u"&Help", mrNone},
    {u"&Yes", mrYes},     {u"&No", mrNo},         {u"&Close", mrNone},   {u"Abort", mrAbort},
    {u"&Retry", mrRetry}, {u"&Ignore", mrIgnore}, {u"&All", mrAll},
};

// The default button's black frame on the edge of `r`, which shrinks to inside it.
void DrawDefaultFrame(TCanvas* canvas, TRect& r) {
  canvas->Pen()->SetColor(clWindowFrame);
  canvas->Pen()->SetWidth(1);
  // With a clear brush Rectangle draws the outline alone and leaves the inside as it was.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(r);
  InflateRect(r, -1, -1);
}

// A pressed classic face: flat, in a shadow line on the edge of `r`, which shrinks to inside it.
void DrawPressedFace(TCanvas* canvas, TRect& r) {
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->Rectangle(r);
  InflateRect(r, -1, -1);
}

// `r` shrunk by `by` on every side.
TRect Inset(TRect r, int by) {
  InflateRect(r, -by, -by);
  return r;
}
}  // namespace

// Caption is published again so that IsCaptionStoredForKind decides whether it is stored, in place
// of TButton's IsCaptionStored.
TK_IMPLEMENT_CLASS(TBitBtn, TButton)
TK_PROPERTIES(TBitBtn, TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStoredForKind)),
              TK_READONLY_PROPERTY(Glyph, Glyph), TK_PROPERTY(Kind, Kind, SetKind, TK_DEFAULT(bkCustom)),
              TK_PROPERTY(Layout, Layout, SetLayout, TK_DEFAULT(blGlyphLeft)),
              TK_PROPERTY(Margin, Margin, SetMargin, TK_DEFAULT(-1)),
              TK_PROPERTY(NumGlyphs, NumGlyphs, SetNumGlyphs, TK_DEFAULT(1)),
              TK_PROPERTY(Spacing, Spacing, SetSpacing, TK_DEFAULT(4)))
TK_MESSAGES(TBitBtn, TK_MESSAGE(CN_DRAWITEM, CNDrawItem), TK_MESSAGE(CN_MEASUREITEM, CNMeasureItem),
            TK_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk), TK_MESSAGE(CM_FONTCHANGED, CMFontChanged),
            TK_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged), TK_MESSAGE(CM_MOUSEENTER, CMMouseEnter),
            TK_MESSAGE(CM_MOUSELEAVE, CMMouseLeave))

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner),
      TGlyphButtonProperties(TNotifyEvent(this, &TBitBtn::GlyphChanged)),
      FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  FControlStyle.Include(csReflector);
}

// There is no range check: `kind` must be one of the enum's values.
WideString TBitBtn::KindCaption(TBitBtnKind kind) { return kKinds[kind].Caption; }

// SetKind brings a standard kind's caption back, so only a different one needs storing: a bkOK
// button reading "OK" stores none, one reading "Save" does.
bool TBitBtn::IsCaptionStoredForKind() {
  if (FKind == bkCustom) return IsCaptionStored();
  return Caption() != KindCaption(FKind);
}

void TBitBtn::SetKind(TBitBtnKind value) {
  if (value == FKind) return;
  // Going back to bkCustom keeps the caption, modal result and flags the former kind left.
  if (value != bkCustom) {
    // Both flags are set either way, so a change from bkOK to bkCancel also takes Default away.
    SetDefault(value == bkOK || value == bkYes);
    SetCancel(value == bkCancel || value == bkNo);
    // A caption read from the definition wins over the kind's.
    if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(KindCaption(value));
    SetModalResult(kKinds[value].Result);
  }
  FKind = value;
  Invalidate();
}

// Runs for a new image and also for a changed layout, margin, spacing or glyph count, since
// TButtonGlyph reports them all through one event.
void TBitBtn::GlyphChanged(TObject*) { Invalidate(); }

// A bkClose button on a form closes it and skips TButton::Click, so the form's modal result is not
// set here. Without a form it clicks like the other kinds.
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
  // The low four bits hold one button type, not separate flags, so the type TButton chose is
  // cleared before BS_OWNERDRAW goes in.
  params.Style = (params.Style & ~static_cast<DWORD>(0xF)) | BS_OWNERDRAW;
}

// TButton::CMFocusChanged calls this with its active flag, so FIsFocused is also true for a
// Default button while the focus is on a control that is not a button.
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
  // Declared after the lock, so it runs first: the borrowed device context is detached while the
  // canvas is still locked, even when drawing throws.
  const ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  // This is the real keyboard focus, while FIsFocused is the default look; the focus rectangle
  // below needs both.
  const bool focusDrawn = (item.itemState & ODS_FOCUS) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool themed = ThemeServices().ThemesEnabled();
  FCanvas->SetFont(Font());
  const TRect content = themed ? DrawThemedFace(item.hDC, pressed, focusDrawn)
                               : DrawClassicFace(item.hDC, pressed, disabled, FIsFocused || focusDrawn);
  // Pressed, the glyph and caption move a pixel: right on a themed face, down and right on a classic one.
  const TButtonState state = !Enabled() ? bsDisabled : pressed ? bsDown : bsUp;
  // DrawClassicFace has already moved its rectangle for a press, so an offset here would move the
  // content twice. With themes on, CalcButtonLayout applies the offset to the glyph but not to the
  // text.
  DrawGlyphAndCaption(content, themed && pressed ? TPoint{1, 0} : TPoint{0, 0}, state);
  // The classic focus rectangle is taken from the client area and so stays put during a press: 75
  // x 25 gives 67 x 17.
  if (FIsFocused && focusDrawn) DrawFocus(item.hDC, themed ? content : Inset(ClientRect(), 4));
}

TRect TBitBtn::DrawThemedFace(HDC dc, bool pressed, bool focusDrawn) {
  TThemeServices& themes = ThemeServices();
  // The first match wins, so a default button under the mouse looks hot, not defaulted.
  const TThemedButton look = !Enabled()                   ? tbPushButtonDisabled
                             : pressed                    ? tbPushButtonPressed
                             : MouseInControl()           ? tbPushButtonHot
                             : (FIsFocused || focusDrawn) ? tbPushButtonDefaulted
                                                          : tbPushButtonNormal;
  const TThemedElementDetails details = TThemeServices::GetElementDetails(look);
  TRect r = ClientRect();
  // Comes before the element, whose image may leave parts of the rectangle, such as rounded
  // corners, uncovered.
  themes.DrawParentBackground(FHandle, dc, &r);
  themes.DrawElement(dc, details, r);
  return themes.ContentRect(dc, details, r);
}

TRect TBitBtn::DrawClassicFace(HDC dc, bool pressed, bool disabled, bool focused) {
  TRect r = ClientRect();
  if (focused) DrawDefaultFrame(FCanvas.get(), r);
  if (pressed)
    DrawPressedFace(FCanvas.get(), r);
  else
    DrawFrameControl(dc, AsRECT(r), DFC_BUTTON,
                     DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (disabled ? DFCS_INACTIVE : 0));
  // Replaces whatever the face made of `r`. A focused 75 x 25 button gets (1, 1, 74, 24), and a
  // press then moves that to (2, 2, 75, 25).
  if (focused) r = Inset(ClientRect(), 1);
  if (pressed) OffsetRect(r, 1, 1);
  return r;
}

void TBitBtn::DrawGlyphAndCaption(const TRect& r, TPoint offset, TButtonState state) {
  FGlyph->Draw(FCanvas.get(), r, offset, Caption(), Layout(), Margin(), Spacing(), state, false,
               DrawTextBiDiModeFlags(0), WordWrap());
}

// DrawFocusRect works by XOR, so a second call on the same rectangle would erase the first;
// DrawItem calls this once, after the face is painted.
void TBitBtn::DrawFocus(HDC dc, const TRect& r) {
  FCanvas->Pen()->SetColor(clWindowFrame);
  FCanvas->Brush()->SetColor(clBtnFace);
  DrawFocusRect(dc, AsRECT(r));
}

void TBitBtn::WMLButtonDblClk(TMessage& message) {
  // An owner-drawn button reports double clicks; a quick second click is one more press.
  Perform(WM_LBUTTONDOWN, message.WParam, message.LParam);
}

// DrawItem hands the current font to the canvas at each paint, so a repaint is all that is needed.
void TBitBtn::CMFontChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
}

void TBitBtn::CMEnabledChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
}

// Only the themed face has a hot look; the classic one ignores the mouse and needs no repaint.
void TBitBtn::CMMouseEnter(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (ThemeServices().ThemesEnabled()) Invalidate();
}

void TBitBtn::CMMouseLeave(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (ThemeServices().ThemesEnabled()) Invalidate();
}

}  // namespace tk
