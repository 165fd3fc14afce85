// TScrollBar over the system's "SCROLLBAR" class.
#include "toolkit/controls/ScrollBar.h"

#include <algorithm>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Keeps the range, page and position in fields and mirrors them to a system scroll bar window
// whenever one exists. A notification goes from CNScroll to DoScroll, which works out a proposed
// position, lets OnScroll change it and passes the result to SetPosition. That setter, like SetMin
// and SetMax, ends in SetParams, which clamps, stores, updates the window and then reports a
// changed position. Values set while there is no window stay in the fields until UpdateWindow runs
// with a handle.
const char* const SScrollBarRange = "Scrollbar property out of range";

TK_IMPLEMENT_CLASS(TScrollBar, TWinControl)
TK_PROPERTIES(TScrollBar, TK_PROPERTY(Kind, Kind, SetKind, TK_DEFAULT(sbHorizontal)),
              TK_PROPERTY(LargeChange, LargeChange, SetLargeChange, TK_DEFAULT(1)),
              TK_PROPERTY(Max, Max, SetMax, TK_DEFAULT(100)), TK_PROPERTY(Min, Min, SetMin, TK_DEFAULT(0)),
              TK_PROPERTY(PageSize, PageSize, SetPageSize, TK_DEFAULT(0)),
              TK_PROPERTY(Position, Position, SetPosition, TK_DEFAULT(0)),
              TK_PROPERTY(SmallChange, SmallChange, SetSmallChange, TK_DEFAULT(1)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnScroll, OnScroll, OnScroll))
TK_MESSAGES(TScrollBar, TK_MESSAGE(CN_HSCROLL, CNScroll), TK_MESSAGE(CN_VSCROLL, CNScroll))

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csFramed, csDoubleClicks, csOpaque};
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"SCROLLBAR");
  params.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
  // SBS_LEFTALIGN has the same value as SBS_TOPALIGN, so the test of the kind keeps it from taking
  // effect on a horizontal bar.
  if (UseRightToLeftAlignment() && FKind == sbVertical) params.Style |= SBS_LEFTALIGN;
}

void TScrollBar::InitializeWindow() { UpdateWindow(); }

void TScrollBar::UpdateWindow() {
  if (!FHandle) return;
  // Range, page and position go in one call, so the bar is not drawn with a new range and an old
  // position.
  SCROLLINFO info{
      sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, FMin, FMax, static_cast<UINT>(FPageSize), FPosition, 0};
  SetScrollInfo(FHandle, SB_CTL, &info, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind value) {
  if (value == FKind) return;
  FKind = value;
  // Passing the height as the width swaps the two: 121 by 17 becomes 17 by 121. While loading, the
  // bounds come from the definition and are left alone.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  // The orientation is a creation style, so the window has to be made again.
  RecreateWnd();
}

void TScrollBar::SetPageSize(int value) {
  // A page covers at most the whole range, both ends included: 101 for 0 to 100. A larger value is
  // ignored, a negative one is stored as 0.
  if (value == FPageSize || value > FMax - FMin + 1) return;
  FPageSize = std::max(value, 0);
  UpdateWindow();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // Thrown before a field changes. While loading, Min and Max arrive one after the other, so the
  // range may be reversed for a moment.
  if (max < min && !ComponentState().Contains(csLoading)) throw EInvalidOperation(SScrollBarRange);
  // std::clamp needs ordered bounds, hence the inner max: with min 0 and max -10 the position
  // becomes 0.
  position = std::clamp(position, min, std::max(min, max));
  const bool rangeChanged = min != FMin || max != FMax;
  const bool positionChanged = position != FPosition;
  FMin = min;
  FMax = max;
  FPosition = position;
  // All three fields are stored by now, so an OnChange handler reads the new state. A new range
  // that leaves the position alone redraws the bar without firing OnChange.
  if (rangeChanged || positionChanged) UpdateWindow();
  if (positionChanged) Change();
}

void TScrollBar::Change() {
  Changed();
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int& position) {
  if (OnScroll) OnScroll(this, code, position);
}

void TScrollBar::DoScroll(TMessage& message) {
  const int request = LOWORD(message.WParam);
  int position = FPosition;
  // Requests without a case below, the end of scrolling among them, keep this code and the current
  // position: OnScroll still fires, but SetPosition then finds nothing to change.
  TScrollCode code = scEndScroll;
  switch (request) {
    case SB_LINEUP:
      code = scLineUp, position -= FSmallChange;
      break;
    case SB_LINEDOWN:
      code = scLineDown, position += FSmallChange;
      break;
    case SB_PAGEUP:
      code = scPageUp, position -= FLargeChange;
      break;
    case SB_PAGEDOWN:
      code = scPageDown, position += FLargeChange;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The 16-bit position of the message is not enough for large ranges: the control's own is.
      SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(FHandle, SB_CTL, &info);
      position = info.nTrackPos;
      code = request == SB_THUMBPOSITION ? scPosition : scTrack;
      break;
    }
    case SB_TOP:
      code = scTop, position = FMin;
      break;
    case SB_BOTTOM:
      code = scBottom, position = FMax;
      break;
    default:
      break;
  }
  // The handler sees the position before clamping: at 98 of 100 with a large change of 10 it gets
  // 108, and SetPosition stores 100 unless the handler lowers it.
  Scroll(code, position);
  SetPosition(position);
}

void TScrollBar::CNScroll(TMessage& message) { DoScroll(message); }

}  // namespace tk
