// The scroll handler's tracking of the mouse over its bars: hover, presses with auto-repeat, thumb drags,
// the release, and the timers that drive them.
#include <algorithm>

#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/Control.h"

namespace tk {

namespace {

// Class names of controls that end a press of their own and must not see the release again.
constexpr const char* kOwnReleaseClasses[] = {"TImageEnView", "TImageEnVect"};

bool HandlesOwnRelease(TControl* owner) {
  if (!owner) return false;
  const AnsiString name(owner->ClassName());
  return std::any_of(std::begin(kOwnReleaseClasses), std::end(kOwnReleaseClasses),
                     [&](const char* c) { return name == c; });
}

// The list of a combo box (its handler a TskComboListWnd), the drop-down one or a simple box's.
bool IsComboList(HWND wnd) {
  char name[16] = {};
  GetClassNameA(wnd, name, sizeof(name));
  return lstrcmpiA(name, "ComboLBox") == 0;
}

// The list of a drop-down combo box: its combo box keeps the mouse captured after a press on the list's
// bars. A simple combo box's list is a child window.
bool IsDropDownComboList(HWND wnd) {
  return IsComboList(wnd) && !(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD);
}

TPoint ScreenPointOf(HWND wnd, LPARAM clientPoint) {
  POINT p{short(LOWORD(clientPoint)), short(HIWORD(clientPoint))};
  ClientToScreen(wnd, &p);
  return TPoint{p.x, p.y};
}

}  // namespace

void TskScrollWnd::NCMouseMove(TMessage& Message) {
  ScrollActiveWnd = HandledWnd;
  if ((Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)) {
    const int bar = Message.WParam == HTHSCROLL ? SB_HORZ : SB_VERT;
    if (bar != ScrollHoverBar) {
      ScrollLastHoverPart = ScrollHoverPart = sbpNone;
      ScrollHoverRect = GetBarRect(bar, HandledWnd);
      ScrollHoverBar = bar;
      ScrollHoverTimer = SetTimer(HandledWnd, ScrollHoverTimerId, ScrollHoverInterval, nullptr);
      PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
    }
  }
  PassOn(Message);
}

void TskScrollWnd::NCLButtonDown(TMessage& Message) {
  const int kind = Message.WParam == HTHSCROLL ? SB_HORZ : SB_VERT;
  TskScrollBar* bar = Bar(kind);
  if (!bar) {
    PassOn(Message);
    return;
  }
  // The thumb stands where the window's scroll information puts it now.
  bar->ReadInfo();
  const TPoint p{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
  const TRect barRect = GetBarRect(kind, HandledWnd);
  const int part = HitTestScrollBar(bar, HandledWnd, barRect, p.X, p.Y);
  if (part == sbpNone) {
    PassOn(Message);
    return;
  }
  Message.Result = 0;
  // A press that takes no effect must not leave a press behind that no release ends.
  if (!IsScrollBarEnabled(bar)) return;
  ScrollActiveWnd = HandledWnd;
  ScrollNotifyMsg = kind == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  ScrollPressedBar = kind;
  ScrollPressedPart = part;
  if (part == sbpThumb) {
    const TThumbGeometry thumb = GetThumbGeometry(bar, barRect);
    ThumbDragSize = thumb.Size;
    ThumbDragPos = thumb.Pos;
    ThumbDragBounds = barRect;
    ThumbTracking = true;
    bar->Info.nTrackPos = bar->Info.nPos;
    ThumbDragOffset = (kind == SB_HORZ ? p.X : p.Y) - ThumbDragPos;
    ScrollLastTrackPos = bar->Info.nPos;
  } else {
    StartScrollRepeat(part);
  }
  SetCapture(HandledWnd);
}

void TskScrollWnd::StartScrollRepeat(int Part) {
  TskScrollBar* bar = Bar(ScrollPressedBar);
  if (!IsScrollBarEnabled(bar)) return;
  ScrollPressedShown = Part;
  RepaintScrollBar(HandledWnd, bar, Part);
  SendScrollMessage(HandledWnd, ScrollNotifyMsg, Part, 0);
  ScrollPressedShown = ScrollPressedPart;
  ScrollRepeatTimer = SetTimer(HandledWnd, ScrollDelayTimerId, ScrollDelayInterval, nullptr);
}

void TskScrollWnd::MouseMove(TMessage& Message) {
  const TPoint p = ScreenPointOf(HandledWnd, Message.LParam);
  if (ThumbTracking && (ScrollPressedBar == SB_HORZ || ScrollPressedBar == SB_VERT)) {
    if (ScrollPressedBar == SB_HORZ)
      DragHorzThumb(p);
    else
      DragVertThumb(p);
    Message.Result = 0;
    return;
  }
  if (ScrollPressedPart == sbpNone || ScrollActiveWnd != HandledWnd) {
    Inherited(Message);
    return;
  }
  if (ScrollPressedPart != sbpThumb) {
    TskScrollBar* bar = Bar(ScrollPressedBar);
    const int over = HitTestScrollBar(bar, HandledWnd, GetBarRect(ScrollPressedBar, HandledWnd), p.X, p.Y);
    ScrollPressedShown = over == ScrollPressedPart ? ScrollPressedPart : sbpNone;
    RepaintScrollBar(HandledWnd, bar, ScrollPressedShown);
  }
  Message.Result = 0;
}

void TskScrollWnd::DragHorzThumb(const TPoint& P) { DragThumb(HorzBar.get(), P.X); }
void TskScrollWnd::DragVertThumb(const TPoint& P) { DragThumb(VertBar.get(), P.Y); }

void TskScrollWnd::DragThumb(TskScrollBar* bar, int c) {
  if (!bar) return;
  const bool horizontal = bar->Horizontal();
  const int arrow = GetScrollBarMetric(bar, 0, /*fromSkin=*/false);
  const int start = (horizontal ? ThumbDragBounds.Left : ThumbDragBounds.Top) + arrow;
  const int end = (horizontal ? ThumbDragBounds.Right : ThumbDragBounds.Bottom) - arrow;
  c = std::max(start, std::min(c - ThumbDragOffset, end - ThumbDragSize));
  PaintDraggedBar(bar, HandledWnd, c);

  const SCROLLINFO& si = bar->Info;
  const int range = si.nMax - si.nMin;
  const int offset = c - start;
  const int travel = end - start - ThumbDragSize;
  const int page = int(si.nPage);
  int pos = offset;
  if (range >= 1) {
    if (horizontal)
      pos = MulDiv(offset, range - page + 1, travel);
    else
      pos = offset == travel ? range - page + 2 : MulDiv(offset, range - page + 2, travel);
  }
  // Positions run from nMin, and the thumb at the end stands at the last position a page allows.
  pos = std::clamp(si.nMin + pos, si.nMin, std::max(si.nMin, si.nMax - std::max(page - 1, 0)));
  if (pos != ScrollLastTrackPos) {
    bar->Info.nTrackPos = pos;
    InScrollNotify = true;
    SendScrollMessage(HandledWnd, ScrollNotifyMsg, SB_THUMBTRACK, pos);
    InScrollNotify = false;
  }
  ScrollLastTrackPos = pos;
}

void TskScrollWnd::LButtonUp(TMessage& Message) {
  if (ScrollPressedPart == sbpNone || ScrollActiveWnd != HandledWnd) {
    Inherited(Message);
    return;
  }
  EndScrollPress(/*releaseCapture=*/!IsDropDownComboList(HandledWnd));
  // A combo box's list takes a release for a click on an item, and a simple box's list scrolls back to
  // its selection: the release of a press on the bars is not the list's.
  if (IsComboList(HandledWnd) || HandlesOwnRelease(SkinData->OwnerControl))
    Message.Result = 0;
  else
    Inherited(Message);
}

void TskScrollWnd::CaptureChanged(TMessage& Message) {
  // The mouse taken away mid-press (another window captured it, the user switched away): no release will
  // come, and a drag left running would keep the bars from ever being painted again.
  if (ScrollPressedPart != sbpNone && ScrollActiveWnd == HandledWnd && !InScrollNotify &&
      HWND(Message.LParam) != HandledWnd)
    EndScrollPress(/*releaseCapture=*/false);
  Inherited(Message);
}

void TskScrollWnd::EndScrollPress(bool releaseCapture) {
  // Scroll messages of ours go out from here on: the capture's end below is not a lost press.
  InScrollNotify = true;
  if (releaseCapture) ReleaseCapture();
  int endPos = 0;
  if (ScrollPressedPart != sbpThumb) {
    KillTimer(HandledWnd, ScrollDelayTimerId);
    KillTimer(HandledWnd, ScrollRepeatTimerId);
  }
  if (ThumbTracking) {
    SendScrollMessage(HandledWnd, ScrollNotifyMsg, SB_THUMBPOSITION, ScrollLastTrackPos);
    ThumbTracking = false;
    if (ScrollPressedPart == sbpThumb) endPos = ScrollLastTrackPos;
  }
  SendScrollMessage(HandledWnd, ScrollNotifyMsg, SB_ENDSCROLL, endPos);
  InScrollNotify = false;
  ScrollPressedPart = ScrollPressedShown = ScrollPressedBar = sbpNone;
  ScrollRepeatTimer = 0;
  ScrollNotifyMsg = 0;
  PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
}

void TskScrollWnd::Timer(TMessage& Message) {
  bool passedOn = false;
  if (!ScrollRepeatTimer && !ScrollHoverTimer) {
    Inherited(Message);
    passedOn = true;
  }
  switch (Message.WParam) {
    case ScrollHoverTimerId:
      HoverTick();
      break;
    case ScrollDelayTimerId:
      KillTimer(HandledWnd, ScrollDelayTimerId);
      ScrollRepeatTimer = SetTimer(HandledWnd, ScrollRepeatTimerId, ScrollRepeatInterval, nullptr);
      break;
    case ScrollRepeatTimerId:
      RepeatTick();
      break;
    default:
      if (!passedOn) Inherited(Message);
  }
  if (!InScrollNotify && !ThumbTracking) RefreshScrollInfo(true);
}

void TskScrollWnd::HoverTick() {
  if (ThumbTracking) return;
  if (ScrollActiveWnd != HandledWnd) {
    // The mouse went over another window's bars since: that window hovers now.
    KillTimer(HandledWnd, ScrollHoverTimerId);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint p{cursor.x, cursor.y};
  if (PtInRect(ScrollHoverRect, p)) {
    TskScrollBar* bar = Bar(ScrollHoverBar);
    ScrollHoverPart = HitTestScrollBar(bar, HandledWnd, ScrollHoverRect, p.X, p.Y);
    if (ScrollHoverPart != ScrollLastHoverPart)
      RepaintScrollBar(HandledWnd, bar, ScrollPressedBar == ScrollHoverBar ? ScrollPressedShown : sbpNone);
    ScrollLastHoverPart = ScrollHoverPart;
    return;
  }
  KillTimer(HandledWnd, ScrollHoverTimerId);
  ScrollHoverTimer = 0;
  ScrollHoverBar = ScrollLastHoverPart = ScrollHoverPart = sbpNone;
  PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
}

void TskScrollWnd::RepeatTick() {
  if (ScrollActiveWnd != HandledWnd || ScrollPressedPart == sbpNone) {
    KillTimer(HandledWnd, ScrollRepeatTimerId);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(HandledWnd, &cursor);
  TMessage move{WM_MOUSEMOVE, 0, LPARAM(MAKELONG(Word(cursor.x), Word(cursor.y))), 0};
  MouseMove(move);
  if (ScrollPressedShown != sbpNone) {
    InScrollNotify = true;
    SendScrollMessage(HandledWnd, ScrollNotifyMsg, ScrollPressedShown, 0);
    InScrollNotify = false;
  }
}

}  // namespace tk
