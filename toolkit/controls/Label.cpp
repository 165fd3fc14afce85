// TCustomLabel: measuring and drawing the caption, AutoSize and the accelerator.
#include "toolkit/controls/Label.h"

namespace tk {

namespace {
// Measures and paints a caption through one routine, DoDrawText, so both use the same text, font
// and prefix rule. Changes of caption, font, word wrap and AutoSize lead to AdjustBounds, which
// measures the text and resizes the label; alignment, layout and transparency just repaint.
// AdjustBounds does nothing while the label is being read from a stream, and Loaded makes up for
// it.
constexpr int kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
}

TK_IMPLEMENT_CLASS(TCustomLabel, TGraphicControl)
TK_IMPLEMENT_CLASS(TLabel, TCustomLabel)
TK_PROPERTIES(TCustomLabel, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taLeftJustify)),
              TK_PROPERTY(AutoSize, AutoSize, SetAutoSize, TK_DEFAULT(true)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(FocusControl, FocusControl, SetFocusControl),
              TK_PROPERTY(Layout, Layout, SetLayout, TK_DEFAULT(tlTop)),
              TK_PROPERTY(ShowAccelChar, ShowAccelChar, SetShowAccelChar, TK_DEFAULT(true)),
              TK_PROPERTY(Transparent, Transparent, SetTransparent, TK_DEFAULT(false)),
              TK_PROPERTY(WordWrap, WordWrap, SetWordWrap, TK_DEFAULT(false)))
TK_MESSAGES(TCustomLabel, TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged),
            TK_MESSAGE(CM_FONTCHANGED, CMFontChanged), TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar))

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle += TControlStyle{csOpaque, csReplicatable};
  SetBounds(0, 0, 65, 17);
  // This measures at once. Virtual calls made during construction stop at this class, so a
  // descendant's GetLabelText has no part in this first sizing.
  SetAutoSize(true);
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* value) {
  if (value == FFocusControl) return;
  // The old control's notification is withdrawn before the pointer is replaced; the new one's lets
  // Notification clear the pointer when that control goes.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = value;
  if (value) value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // An opaque label fills its whole client area in Paint; a transparent one relies on what is
  // drawn behind it.
  if (value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
  if (value == AutoSize()) return;
  TGraphicControl::SetAutoSize(value);
  AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& rect, int flags) {
  WideString text = GetLabelText();
  // The added blank gives an empty caption the height of one line, so an auto-sized label does not
  // collapse to nothing. It is added for measuring, not for drawing.
  if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == u"&"))) text += u' ';
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  flags = DrawTextBiDiModeFlags(flags);
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  HDC dc = canvas->Handle();
  TCanvasFontSelection font(canvas);
  SetBkMode(dc, TRANSPARENT);
  auto draw = [&](TRect& r, TColor color) {
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), AsRECT(r),
              static_cast<UINT>(flags));
  };
  // Measuring skips the two-pass drawing, because the shift would end up in the measured
  // rectangle. When drawing, the highlight goes one pixel right and down, then the shadow colour
  // covers it at the original place, and `rect` ends as it came.
  if (!Enabled() && !(flags & DT_CALCRECT)) {
    OffsetRect(rect, 1, 1);
    draw(rect, clBtnHighlight);
    OffsetRect(rect, -1, -1);
    draw(rect, clBtnShadow);
  } else {
    draw(rect, Font()->Color());
  }
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  canvas->Brush()->SetStyle(bsClear);
  TRect r = client;
  // kAlignments is indexed by the alignment's value, so its order must follow TAlignment.
  const int flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | kAlignments[FAlignment];
  // DrawText aligns vertically for single lines alone, so the height is measured on a copy and the
  // top moved instead. With a client 60 high and text 16 high, the bottom layout starts at 44 and
  // the centred one at 22.
  if (FLayout != tlTop) {
    TRect measured = r;
    DoDrawText(measured, flags | DT_CALCRECT);
    const int height = RectHeight(measured);
    if (FLayout == tlBottom)
      r.Top = r.Bottom - height;
    else
      r.Top = (r.Bottom - height) / 2;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  // While loading, properties arrive one by one, and sizing to a half-read label would disturb the
  // stored bounds.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize()) return;
  // The present client width is the width at which word wrap breaks lines.
  TRect r = ClientRect();
  // Measured on a device context of its own: the screen's is shared, and keeps what is selected into it.
  HDC dc = CreateCompatibleDC(nullptr);
  Canvas()->SetHandle(dc);
  DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  // The canvas lets go of the device context before it is deleted.
  Canvas()->SetHandle(nullptr);
  DeleteDC(dc);
  int x = Left();
  TAlignment alignment = FAlignment;
  // A right-to-left label swaps left and right, so the edge kept below is the one the text is seen
  // against.
  if (UseRightToLeftAlignment() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  // A label at 10, 100 wide, whose text needs 60 moves to 50, so its right edge stays at 110.
  if (alignment == taRightJustify) x += Width() - r.Right;
  SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& message) {
  // If any condition fails the result stays untouched, so the character is not claimed by this
  // label.
  if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(message.WParam, Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    message.Result = 1;
  }
}

}  // namespace tk
