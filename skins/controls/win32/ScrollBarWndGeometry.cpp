// The stand-alone scroll-bar handler's geometry, its part states and its answers to the mouse.
#include <algorithm>

#include "skins/controls/win32/ScrollBarWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/rtl/Math.h"

namespace tk {

namespace {

// The border mask of an arrow section that sets the skin's own arrow length (RESERVEDBOOLEAN); nil when
// the section or its mask is missing or the section leaves the length to the system.
const TsMaskData* SizingArrowMask(TsSkinManager* manager, int section, int mask) {
  if (!manager) return nullptr;
  const TsSkinModel& model = manager->Model();
  if (!model.IsValidSectionIndex(section) || !model.GeneralData()[size_t(section)].ReservedBoolean)
    return nullptr;
  return model.MaskOrNil(mask);
}

}  // namespace

bool TskSBWnd::Vertical() const { return (GetWindowLongPtrW(HandledWnd, GWL_STYLE) & SBS_VERT) != 0; }

// Tests only the first track's section for the bar's direction, the same one PaintTracks needs.
// For a bar without toolkit control, WndProc leaves most messages to the system while this is
// false.
bool TskSBWnd::SkinHasBar() const {
  TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (!manager) return false;
  const TsConstIndexes& ci = manager->Model().ConstIndexes;
  return manager->Model().IsValidSectionIndex(Vertical() ? ci.ScrollBar1V : ci.ScrollBar1H);
}

bool TskSBWnd::BarEnabled() const {
  return ScrollBarCtrl ? ScrollBarCtrl->Enabled() : IsWindowEnabled(HandledWnd) != FALSE;
}

TSize TskSBWnd::ClientSize() const {
  if (ScrollBarCtrl) return Size(ScrollBarCtrl->Width(), ScrollBarCtrl->Height());
  RECT r{};
  GetClientRect(HandledWnd, &r);
  return Size(r.right - r.left, r.bottom - r.top);
}

int TskSBWnd::CtrlMin() const { return ScrollBarCtrl ? ScrollBarCtrl->Min() : Info.nMin; }
int TskSBWnd::CtrlMax() const { return ScrollBarCtrl ? ScrollBarCtrl->Max() : Info.nMax; }
int TskSBWnd::CtrlPageSize() const { return ScrollBarCtrl ? ScrollBarCtrl->PageSize() : int(Info.nPage); }
int TskSBWnd::CtrlPosition() const { return ScrollBarCtrl ? ScrollBarCtrl->Position() : Info.nPos; }

TPoint TskSBWnd::PlaceInParent() const {
  if (ScrollBarCtrl) return Point(ScrollBarCtrl->Left(), ScrollBarCtrl->Top());
  return GetWndGeometry(HandledWnd).PosInParent;
}

void TskSBWnd::LoadInfoFromControl() {
  if (!ScrollBarCtrl) {
    // A system bar keeps its information itself; a thumb being dragged stays where the mouse holds it.
    SCROLLINFO system{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    // If the system gives no answer, Info and DrawnPos keep the values of the last successful
    // read.
    if (!GetScrollInfo(HandledWnd, SB_CTL, &system)) return;
    Info = system;
    if (PendingCode != SB_THUMBTRACK) DrawnPos = Info.nPos;
    return;
  }
  Info.nMin = ScrollBarCtrl->Min();
  Info.nMax = ScrollBarCtrl->Max();
  Info.nPage = UINT(ScrollBarCtrl->PageSize());
  Info.nPos = Info.nTrackPos = DrawnPos = ScrollBarCtrl->Position();
}

int TskSBWnd::GetArrowSize() const { return GetSystemMetrics(Vertical() ? SM_CYVSCROLL : SM_CXHSCROLL); }

// Goes negative in a bar shorter than two arrows: a length of 20 with arrows of 17 gives -14.
// GetThumbSize then falls back to its minimum.
int TskSBWnd::GetTrackLength() const {
  const TSize s = ClientSize();
  return (Vertical() ? s.cy : s.cx) - 2 * GetArrowSize();
}

// Each arrow stops at the middle of a short bar. With arrows of 17 and a length of 20, the first
// covers 0 to 10 and the second starts at max(3, 10) = 10, so they meet without overlapping.
TRect TskSBWnd::GetArrow1Rect() {
  const TSize s = ClientSize();
  const int a = GetArrowSize();
  if (Vertical())
    Arrow1Rect = Rect(0, 0, s.cx, std::min(a, s.cy / 2));
  else
    Arrow1Rect = Rect(0, 0, std::min(a, s.cx / 2), s.cy);
  return Arrow1Rect;
}

TRect TskSBWnd::GetArrow2Rect() {
  const TSize s = ClientSize();
  const int a = GetArrowSize();
  if (Vertical())
    Arrow2Rect = Rect(0, std::max(s.cy - a, s.cy / 2), s.cx, s.cy);
  else
    Arrow2Rect = Rect(std::max(s.cx - a, s.cx / 2), 0, s.cx, s.cy);
  return Arrow2Rect;
}

// Only the returned copy is lengthened; the Arrow1Rect field keeps the system's size, which
// PaintThumb relies on. A mask state 22 high with a system metric of 20 gives a Bottom of 22 + 20
// - 17 = 25.
TRect TskSBWnd::GetSkinArrow1Rect() {
  TRect r = GetArrow1Rect();
  TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (!manager) return r;
  const TsConstIndexes& ci = manager->Model().ConstIndexes;
  if (Vertical()) {
    if (const TsMaskData* mask = SizingArrowMask(manager, ci.ScrollBtnTop, ci.ScrollBtnTopMask))
      r.Bottom = MaskStateHeight(*mask) + GetSystemMetrics(SM_CYVSCROLL) - 17;
  } else if (const TsMaskData* mask = SizingArrowMask(manager, ci.ScrollBtnLeft, ci.ScrollBtnLeftMask)) {
    r.Right = MaskStateWidth(*mask) + GetSystemMetrics(SM_CXHSCROLL) - 17;
  }
  return r;
}

// Mirrors GetSkinArrow1Rect from the far end: in a bar 200 high, the same 22 and 20 give a Top of
// 200 - 22 - 20 + 17 = 175, again 25 long.
TRect TskSBWnd::GetSkinArrow2Rect() {
  TRect r = GetArrow2Rect();
  TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (!manager) return r;
  const TsConstIndexes& ci = manager->Model().ConstIndexes;
  const TSize s = ClientSize();
  if (Vertical()) {
    if (const TsMaskData* mask = SizingArrowMask(manager, ci.ScrollBtnBottom, ci.ScrollBtnBottomMask))
      r.Top = s.cy - MaskStateHeight(*mask) - GetSystemMetrics(SM_CYVSCROLL) + 17;
  } else if (const TsMaskData* mask = SizingArrowMask(manager, ci.ScrollBtnRight, ci.ScrollBtnRightMask)) {
    r.Left = s.cx - MaskStateWidth(*mask) - GetSystemMetrics(SM_CXHSCROLL) + 17;
  }
  return r;
}

int TskSBWnd::GetThumbSize() const {
  if (Info.nPage == 0) return MinBarThumbSize;
  const int range = Info.nMax - Info.nMin + 1;
  // An empty range has no page share to show: the shortest thumb.
  if (range <= 0) return MinBarThumbSize;
  // A track of 166 with range 0 to 99 and page 10 gives 16.6, rounded to 17. Page 5 gives about 8,
  // which the next line raises to 14.
  const int share = int(Round(double(GetTrackLength()) / range * Info.nPage));
  return std::max(share, MinBarThumbSize);
}

// Works from DrawnPos, not nPos, so the thumb's picture can stand still while the system's
// position changes. For length 200, arrows 17, range 0 to 99, page 10 and thumb 17 there are 99 -
// 9 = 90 steps and 149 pixels of travel, so position 90 puts the centre at 17 + 8 + 149 = 174.
int TskSBWnd::GetThumbCentre() const {
  const TSize s = ClientSize();
  const int length = Vertical() ? s.cy : s.cx;
  const int page = std::max(int(Info.nPage) - 1, 0);
  const int steps = Info.nMax - Info.nMin - page;
  // Page and range leave nothing to scroll; returning here also avoids the division by zero below.
  if (steps == 0) return length / 2;
  const int a = GetArrowSize(), t = GetThumbSize();
  return a + t / 2 + int(Round(double(length - 2 * a - t) / steps * (DrawnPos - Info.nMin)));
}

TRect TskSBWnd::GetThumbRect() {
  const TSize s = ClientSize();
  const int t = GetThumbSize();
  const double centre = GetThumbCentre();
  if (Vertical()) {
    int top;
    if (CtrlMax() == CtrlMin())
      top = GetArrow1Rect().Bottom;
    else if (CtrlMax() - CtrlPageSize() == CtrlPosition())
      top = GetArrow2Rect().Top - t;
    else
      top = int(Round(centre - t / 2.0));
    ThumbRect = Rect(0, top, s.cx, top + t);
  } else {
    const int left = CtrlMax() == CtrlMin() ? GetArrow1Rect().Right : int(Round(centre - t / 2.0));
    ThumbRect = Rect(left, 0, left + t, s.cy);
  }
  return ThumbRect;
}

// Both tracks run from the bar's outer end to the thumb's centre, so they also lie beneath the
// arrows and the thumb. Hit tests must therefore ask for those parts before the tracks.
TRect TskSBWnd::GetTrack1Rect() {
  const TSize s = ClientSize();
  const int centre = GetThumbCentre();
  Track1Rect = Vertical() ? Rect(0, 0, s.cx, centre) : Rect(0, 0, centre, s.cy);
  return Track1Rect;
}

TRect TskSBWnd::GetTrack2Rect() {
  const TSize s = ClientSize();
  const int centre = GetThumbCentre();
  Track2Rect = Vertical() ? Rect(0, centre, s.cx, s.cy) : Rect(centre, 0, s.cx, s.cy);
  return Track2Rect;
}

// The inverse of GetThumbCentre. With length 200, arrows 17, thumb 17 and 90 steps, a point at 100
// gives (100 - 17 - 8.5) * 90 / 149 = 45. The result is not clamped: a point over the first arrow
// can give a negative number, so the caller has to limit it.
int TskSBWnd::PosFromPoint(TPoint Point) const {
  if (!BarEnabled()) return 0;
  const TSize s = ClientSize();
  const int a = GetArrowSize(), t = GetThumbSize();
  const int room = (Vertical() ? s.cy : s.cx) - 2 * a - t;
  if (room == 0) return 0;
  const int along = Vertical() ? Point.Y : Point.X;
  const int steps = Info.nMax - Info.nMin - std::max(int(Info.nPage) - 1, 0);
  return int(Round((along - a - t / 2.0) * steps / room));
}

void TskSBWnd::SetPartState(int Part, std::uint32_t State) {
  // The order must follow the numbers of TskBarPart, since Part is used directly as the index.
  std::uint32_t* parts[] = {&Arrow1State, &Arrow2State, &Track1State, &Track2State, &ThumbState};
  // Setting a state the part already has returns before the reset below, and callers that set two
  // parts in a row depend on that.
  if (Part < sbwArrow1 || Part > sbwThumb || *parts[Part] == State) return;
  *parts[Part] = State;
  if (State != 1 && State != 2) return;
  for (int other = sbwArrow1; other <= sbwThumb; ++other)
    if (other != Part) *parts[other] = other == sbwTrack1 || other == sbwTrack2 ? 1 : 0;
}

void TskSBWnd::MouseEnterBar() {
  Track1State = Track2State = 1;
  RepaintBar();
}

void TskSBWnd::MouseLeaveBar() {
  Arrow1State = Arrow2State = 0;
  // A thumb being dragged stays pressed when the mouse leaves the bar, and the tracks keep their
  // look with it.
  if (ThumbState != 2) ThumbState = Track1State = Track2State = 0;
  RepaintBar();
}

void TskSBWnd::MouseDownAt(int X, int Y) {
  if (!BarEnabled()) return;
  DragOffset = 0;
  const TPoint p = Point(X, Y);
  const std::uint32_t hot = SkinData && SkinData->IsHot() ? 1 : 0;
  if (PtInRect(GetArrow1Rect(), p)) {
    if (Arrow1State != 2) {
      PendingCode = SB_LINEUP;
      SetPartState(sbwArrow1, 2);
    }
  } else if (PtInRect(GetArrow2Rect(), p)) {
    if (Arrow2State != 2) {
      SetPartState(sbwArrow2, 2);
      PendingCode = SB_LINEDOWN;
    }
  } else if (PtInRect(GetThumbRect(), p)) {
    PendingCode = SB_THUMBTRACK;
    if (ThumbState != 2) {
      // Remembers how far the grabbed point is from the position, so the thumb does not jump to
      // the mouse: a press at 47 with Position 45 stores 2, which MouseMoveAt subtracts again. The
      // difference also absorbs a range that does not start at 0.
      DragOffset = PosFromPoint(p) - CtrlPosition();
      SetPartState(sbwThumb, 2);
    }
  } else if (PtInRect(GetTrack1Rect(), p)) {
    PendingCode = SB_PAGEUP;
    if (Track1State != 2) {
      SetPartState(sbwTrack1, 2);
      // The press above has already put the second track at 1. With hot 1 this call therefore
      // returns early and leaves the first track pressed; with hot 0 it only clears the second.
      SetPartState(sbwTrack2, hot);
    }
  } else {
    PendingCode = SB_PAGEDOWN;
    if (Track2State != 2) {
      SetPartState(sbwTrack1, hot);
      SetPartState(sbwTrack2, 2);
    }
  }
  RepaintBar();
}

void TskSBWnd::MouseUpAt(int X, int Y) {
  if (!BarEnabled()) return;
  const TPoint p = Point(X, Y);
  const std::uint32_t hot = SkinData && SkinData->IsHot() ? 1 : 0;
  // A pressed thumb is released wherever the mouse is, so its state counts as well as the point.
  if (PtInRect(GetThumbRect(), p) || ThumbState == 2) {
    // Must leave SB_THUMBTRACK before the repaint: for a bar without toolkit control,
    // LoadInfoFromControl then lets DrawnPos follow the system's position again.
    PendingCode = SB_THUMBPOSITION;
    SetPartState(sbwTrack1, hot);
    SetPartState(sbwTrack2, Track1State);
    // Pressing the thumb had set both tracks to 1, so with hot 1 the two calls above change
    // nothing and the thumb is still at 2 here.
    if (ThumbState == 2) SetPartState(sbwThumb, PtInRect(GetThumbRect(), p) ? 1 : 0);
  } else if (PtInRect(GetArrow1Rect(), p) && Arrow1State == 2) {
    SetPartState(sbwArrow1, 1);
  } else if (PtInRect(GetArrow2Rect(), p) && Arrow2State == 2) {
    SetPartState(sbwArrow2, 1);
  } else if (Track1State == 2) {
    SetPartState(sbwTrack1, hot);
  } else if (Track2State == 2) {
    SetPartState(sbwTrack2, hot);
  }
  RepaintBar();
  PendingCode = SB_ENDSCROLL;
}

void TskSBWnd::MouseMoveAt(const TMessage& Message) {
  if (!BarEnabled()) return;
  // The casts to short keep the sign: screen coordinates are negative on a monitor left of or
  // above the primary one.
  POINT screen{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
  ScreenToClient(HandledWnd, &screen);
  const TPoint p = Point(screen.x, screen.y);
  if (PtInRect(GetThumbRect(), p) || ThumbState == 2) {
    if (ThumbState == 2) {
      // Kept to the positions a page can start at: the control alone would let the thumb go one page
      // past the last one.
      const int last = CtrlMax() - std::max(CtrlPageSize() - 1, 0);
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not allow: range 0 to 5 with page 10 gives a last of -4.
      const int pos = std::clamp(PosFromPoint(p) - DragOffset, CtrlMin(), std::max(CtrlMin(), last));
      if (ScrollBarCtrl && pos != ScrollBarCtrl->Position()) ScrollBarCtrl->SetPosition(pos);
    } else {
      SetPartState(sbwThumb, 1);
    }
  } else if (PtInRect(GetArrow1Rect(), p)) {
    if (Arrow1State != 2) SetPartState(sbwArrow1, 1);
  } else if (PtInRect(GetArrow2Rect(), p)) {
    if (Arrow2State != 2) SetPartState(sbwArrow2, 1);
  } else {
    // State 0 resets no other part, so the tracks keep their present look when the mouse moves
    // over them.
    SetPartState(sbwThumb, 0);
    SetPartState(sbwArrow1, 0);
    SetPartState(sbwArrow2, 0);
  }
  RepaintBar();
}

void TskSBWnd::RepaintBar() {
  if (ScrollBarCtrl) {
    ScrollBarCtrl->Repaint();
    return;
  }
  InvalidateRect(HandledWnd, nullptr, TRUE);
  // Paints at once instead of waiting for the message queue, so the pressed look is on screen
  // before PassLockedPress turns redrawing off.
  UpdateWindow(HandledWnd);
}

}  // namespace tk
