// TTrackBar.
#include "toolkit/controls/TrackBar.h"

#include <commctrl.h>

#include <algorithm>

namespace tk {

// Keeps the slider's settings in fields that outlast its window. CreateParams turns some into
// window styles and InitializeWindow sends the rest to a new window. The setters ignore a value
// already held, store a new one and then either message the window, if there is one, or call
// RecreateWnd for what is only a creation style. The position changes from code through
// SetPosition and from the user through CNScroll, and both end in Changed, which fires OnChange.
TK_IMPLEMENT_CLASS(TTrackBar, TWinControl)
TK_PROPERTIES(TTrackBar, TK_PROPERTY(Frequency, Frequency, SetFrequency, TK_DEFAULT(1)),
              TK_PROPERTY(LineSize, LineSize, SetLineSize, TK_DEFAULT(1)),
              TK_PROPERTY(Max, Max, SetMax, TK_DEFAULT(10)), TK_PROPERTY(Min, Min, SetMin, TK_DEFAULT(0)),
              TK_PROPERTY(Orientation, Orientation, SetOrientation, TK_DEFAULT(trHorizontal)),
              TK_PROPERTY(PageSize, PageSize, SetPageSize, TK_DEFAULT(2)),
              TK_PROPERTY(Position, Position, SetPosition, TK_DEFAULT(0)),
              TK_PROPERTY(SelEnd, SelEnd, SetSelEnd, TK_DEFAULT(0)),
              TK_PROPERTY(SelStart, SelStart, SetSelStart, TK_DEFAULT(0)),
              TK_PROPERTY(SliderVisible, SliderVisible, SetSliderVisible, TK_DEFAULT(true)),
              TK_PROPERTY(TickMarks, TickMarks, SetTickMarks, TK_DEFAULT(tmBottomRight)),
              TK_PROPERTY(TickStyle, TickStyle, SetTickStyle, TK_DEFAULT(tsAuto)),
              TK_PROPERTY(OnChange, OnChange, OnChange))
TK_MESSAGES(TTrackBar, TK_MESSAGE(CN_HSCROLL, CNScroll), TK_MESSAGE(CN_VSCROLL, CNScroll))

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Exclude(csDoubleClicks);
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
}

void TTrackBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"msctls_trackbar32");
  // Indexed by FTickMarks, so the order must follow TTickMark. The bottom and top styles have the
  // same values as right and left, so the table serves a vertical bar too.
  static constexpr DWORD kTicks[] = {TBS_BOTTOM, TBS_TOP, TBS_BOTH};
  // Without TBS_ENABLESELRANGE the control would ignore the selection that UpdateSelection sends.
  params.Style |=
      (FOrientation == trHorizontal ? TBS_HORZ : TBS_VERT) | kTicks[FTickMarks] | TBS_ENABLESELRANGE;
  if (FTickStyle == tsAuto) params.Style |= TBS_AUTOTICKS;
  if (FTickStyle == tsNone) params.Style |= TBS_NOTICKS;
  if (!FSliderVisible) params.Style |= TBS_NOTHUMB;
  // With these class styles each change of size would repaint the whole window.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The range goes before the position because the control cuts a position to its current range:
// with 0 .. 200 wanted, 150 sent first would end at the system's default maximum of 100.
void TTrackBar::InitializeWindow() {
  SendMessageW(FHandle, TBM_SETRANGEMIN, FALSE, FMin);
  SendMessageW(FHandle, TBM_SETRANGEMAX, FALSE, FMax);
  SendMessageW(FHandle, TBM_SETLINESIZE, 0, FLineSize);
  SendMessageW(FHandle, TBM_SETPAGESIZE, 0, FPageSize);
  if (FTickStyle == tsAuto) SendMessageW(FHandle, TBM_SETTICFREQ, static_cast<WPARAM>(FFrequency), 0);
  UpdateSelection();
  SendMessageW(FHandle, TBM_SETPOS, TRUE, FPosition);
}

// A minimum above Max is ignored, which keeps the range valid. FMin is stored before SetPosition
// clamps against it: with 0 .. 10 and position 3, SetMin(5) moves the position to 5 and fires
// OnChange.
void TTrackBar::SetMin(int value) {
  if (value == FMin || value > FMax) return;
  FMin = value;
  if (FHandle) SendMessageW(FHandle, TBM_SETRANGEMIN, TRUE, value);
  if (FPosition < value) SetPosition(value);
}

void TTrackBar::SetMax(int value) {
  if (value == FMax || value < FMin) return;
  FMax = value;
  if (FHandle) SendMessageW(FHandle, TBM_SETRANGEMAX, TRUE, value);
  if (FPosition > value) SetPosition(value);
}

// std::clamp needs FMin <= FMax, which SetMin and SetMax keep. With 0 .. 10, 15 becomes 10, and
// nothing fires if the position already was 10.
void TTrackBar::SetPosition(int value) {
  value = std::clamp(value, FMin, FMax);
  if (value == FPosition) return;
  FPosition = value;
  if (FHandle) SendMessageW(FHandle, TBM_SETPOS, TRUE, value);
  Changed();
}

// The value is kept under the other tick styles too, and InitializeWindow sends it once the style
// is tsAuto.
void TTrackBar::SetFrequency(int value) {
  if (value == FFrequency || value < 1) return;
  FFrequency = value;
  if (FHandle && FTickStyle == tsAuto) SendMessageW(FHandle, TBM_SETTICFREQ, static_cast<WPARAM>(value), 0);
}

void TTrackBar::SetLineSize(int value) {
  if (value == FLineSize) return;
  FLineSize = value;
  if (FHandle) SendMessageW(FHandle, TBM_SETLINESIZE, 0, value);
}

void TTrackBar::SetPageSize(int value) {
  if (value == FPageSize) return;
  FPageSize = value;
  if (FHandle) SendMessageW(FHandle, TBM_SETPAGESIZE, 0, value);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
  if (value == FOrientation) return;
  FOrientation = value;
  // Turning the bar swaps its sides, so 150 x 45 becomes 45 x 150. While loading, the bounds are
  // left alone.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TTrackBar::SetTickMarks(TTickMark value) {
  if (value == FTickMarks) return;
  FTickMarks = value;
  RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
  if (value == FTickStyle) return;
  FTickStyle = value;
  RecreateWnd();
}

void TTrackBar::SetSliderVisible(bool value) {
  if (value == FSliderVisible) return;
  FSliderVisible = value;
  RecreateWnd();
}

void TTrackBar::SetSelStart(int value) {
  if (value == FSelStart) return;
  FSelStart = value;
  UpdateSelection();
}

void TTrackBar::SetSelEnd(int value) {
  if (value == FSelEnd) return;
  FSelEnd = value;
  UpdateSelection();
}

// Both ends at 0 mean no selection. Without a window there is nothing to do, as InitializeWindow
// calls this again.
void TTrackBar::UpdateSelection() {
  if (!FHandle) return;
  if (FSelStart == 0 && FSelEnd == 0)
    SendMessageW(FHandle, TBM_CLEARSEL, TRUE, 0);
  else
    SendMessageW(FHandle, TBM_SETSEL, TRUE, MAKELPARAM(FSelStart, FSelEnd));
}

void TTrackBar::Changed() {
  TWinControl::Changed();
  if (OnChange) OnChange(this);
}

// The window has already moved its slider, so the position is read back and not sent again. Scroll
// messages that leave it unchanged, such as the one ending a drag, fire nothing.
void TTrackBar::CNScroll(TMessage&) {
  const int position = static_cast<int>(SendMessageW(FHandle, TBM_GETPOS, 0, 0));
  if (position == FPosition) return;
  FPosition = position;
  Changed();
}

}  // namespace tk
