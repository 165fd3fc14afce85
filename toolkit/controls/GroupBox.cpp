// TCustomGroupBox.
#include "toolkit/controls/GroupBox.h"

#include "toolkit/graphics/Themes.h"

namespace tk {

// Draws a captioned frame around other controls and keeps the controls inside clear of it. Paint
// picks a themed, etched or flat frame and then writes the caption over its top edge, while
// AdjustClientRect takes the same caption and border off the space for children. A new caption or
// 3-D setting therefore both repaints and realigns.
TK_IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl)
TK_IMPLEMENT_CLASS(TGroupBox, TCustomGroupBox)
TK_PROPERTIES(TCustomGroupBox, TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)))
TK_MESSAGES(TCustomGroupBox, TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar),
            TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged), TK_MESSAGE(CM_CTL3DCHANGED, CMCtl3DChanged))

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,     csSetCaption,
                   csDoubleClicks,    csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  // With a text height of 13 and Ctl3D on, (0, 0, 185, 105) shrinks to (2, 15, 183, 103).
  rect.Top += FontMetrics(Font()).tmHeight;
  InflateRect(rect, -1, -1);
  if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  HDC dc = canvas->Handle();
  canvas->Refresh();
  const WideString text = Caption();
  const int textHeight = canvas->TextHeight("0");
  // The top edge runs through the middle of the caption: a text height of 13 puts it at 5.
  TRect frame = Rect(0, textHeight / 2 - 1, Width(), Height());
  TThemeServices& themes = ThemeServices();
  if (themes.ThemesEnabled()) {
    themes.DrawElement(
        dc, TThemeServices::GetElementDetails(Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled), frame);
  } else if (Ctl3D()) {
    // Two frames one pixel apart give the etched look. In a box 185 wide the highlight spans 1 to
    // 185 and the shadow, drawn second, 0 to 184, so both stay inside.
    ++frame.Left;
    ++frame.Top;
    canvas->Brush()->SetColor(clBtnHighlight);
    canvas->FrameRect(frame);
    OffsetRect(frame, -1, -1);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(frame);
  } else {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(frame);
  }
  if (text.empty()) return;
  RECT r{8, 0, 0, textHeight};
  TCanvasFontSelection font(canvas);
  const UINT flags = static_cast<UINT>(DrawTextBiDiModeFlags(DT_SINGLELINE));
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r,
            flags | DT_CALCRECT);
  // Mirrors the left margin of 8: in a box 185 wide, a caption 40 wide moves from 8–48 to 137–177.
  if (UseRightToLeftAlignment()) OffsetRect(&r, Width() - 16 - (r.right - r.left), 0);
  // The caption's background interrupts the frame.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r, flags);
}

void TCustomGroupBox::CMDialogChar(TMessage& message) {
  // An accelerator that does not match, or a box that cannot take focus, leaves the message to the
  // inherited handler.
  if (IsAccel(message.WParam, Caption()) && CanFocus()) {
    SelectFirst();
    message.Result = 1;
    return;
  }
  Inherited(&ClassInfo, message);
}

void TCustomGroupBox::CMTextChanged(TMessage& message) {
  Invalidate();
  Realign();
  Inherited(&ClassInfo, message);
}

void TCustomGroupBox::CMCtl3DChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
  Realign();
}

}  // namespace tk
