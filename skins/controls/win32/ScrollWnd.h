// TskScrollWnd: the handler of every window with standard scroll bars (edits, lists, trees, grids,
// scroll boxes, dialogs, skinned forms), and the base of the handlers of such windows. It takes the two
// bars out of the system's hands: the non-client area keeps room for them, the skin draws them, and
// presses, auto-repeat and thumb drags become the usual WM_HSCROLL and WM_VSCROLL, so that the control's
// own scrolling stays untouched. The position always lives in the window's SCROLLINFO.
//   auto* handler = Create<TskScrollWnd>(memo->Handle(), skinData, nullptr, AnsiString("EDIT"), true);
//   ...
//   DetachScrollHandler(memo->Handle(), /*freeIt=*/true, /*frameChanged=*/true, handler);
#pragma once

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/ScrollBar.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TskScrollWnd : public TskMainWnd {
 public:
  TK_CLASS(TskScrollWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;

  // Reads both bars' scroll information again and, with `Repaint`, repaints them; nothing for an
  // invisible or updating window, or before the bars exist.
  void RefreshScrollInfo(bool Repaint);

  // The message handlers, each answering into Message.Result.
  void NCCalcSize(TMessage& Message);
  void NCHitTest(TMessage& Message);
  void NCMouseMove(TMessage& Message);
  void NCLButtonDown(TMessage& Message);
  void MouseMove(TMessage& Message);
  void LButtonUp(TMessage& Message);
  // WM_CAPTURECHANGED: a press the mouse was taken away from ends as a release would end it.
  void CaptureChanged(TMessage& Message);
  void Timer(TMessage& Message);
  void StyleChanged(TMessage& Message);
  void Notify(TMessage& Message);
  void SetCursor(TMessage& Message);

  // The bar of kind SB_HORZ or SB_VERT; nil for another kind.
  TskScrollBar* Bar(int kind) const;

  // Made by AttachScrollHandler, freed by DetachScrollHandler (or with the handler).
  TOwned<TskScrollBar> HorzBar, VertBar;
  bool ThumbTracking = false;  // a thumb of this window is being dragged
  bool LeftScrollBar = false;  // WS_EX_LEFTSCROLLBAR: the vertical bar is on the left
  // The window's own frame on each side, from the last WM_NCCALCSIZE.
  int EdgeLeft = 0;
  int EdgeRight = 0;
  int EdgeTop = 0;
  int EdgeBottom = 0;
  // What the shown bars took of the client area on each side at the last WM_NCCALCSIZE: a window that
  // answers that message with its client area as it stands gives this back first.
  TRect BarRoom{};
  bool IgnoreStyleChange = false;  // the scroll styles are off for a moment: WM_STYLECHANGED is ours

 protected:
  void Attach(bool Repaint) override;
  void DetachDestroyed() override;
  // A press on an arrow or the track: the part's scroll message now, and the auto-repeat's delay timer.
  void StartScrollRepeat(int Part);
  // The thumb dragged to screen point `P`: painted there, and SB_THUMBTRACK sent when its position moved.
  void DragHorzThumb(const TPoint& P);
  void DragVertThumb(const TPoint& P);

 private:
  void PassOn(TMessage& Message);
  // What the base handler does with a message this one leaves alone (WM_PRINT is passed on as it is).
  void Inherited(TMessage& Message);
  // The skin command message while a skin is active.
  void HandleScrollCommand(TMessage& Message);
  // The messages of the bars themselves; false for any other.
  bool HandleBarMessage(TMessage& Message);
  void PaintNonClient(TMessage& Message);
  void PrintBars(TMessage& Message);
  // The thumb dragged to coordinate `c` along the bar (screen), as the drag's bounds allow.
  void DragThumb(TskScrollBar* bar, int c);
  // The press ends: its timers, the drag's last position, SB_ENDSCROLL, the bars unpressed.
  void EndScrollPress(bool releaseCapture);
  void HoverTick();
  void RepeatTick();
};

}  // namespace tk
