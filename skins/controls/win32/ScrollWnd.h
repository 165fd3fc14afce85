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

namespace tk {

class TskScrollBar;

class TskScrollWnd : public TskMainWnd {
 public:
  TK_CLASS(TskScrollWnd)
  using TskMainWnd::TskMainWnd;
  ~TskScrollWnd() override;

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
  void Timer(TMessage& Message);
  void StyleChanged(TMessage& Message);
  void Notify(TMessage& Message);
  void SetCursor(TMessage& Message);

  // The bar of kind SB_HORZ or SB_VERT; nil for another kind.
  TskScrollBar* Bar(int kind) const;

  TskScrollBar* HorzBar = nullptr;  // owned: made by AttachScrollHandler, freed by the destructor
  TskScrollBar* VertBar = nullptr;  // or DetachScrollHandler
  bool ThumbTracking = false;       // a thumb of this window is being dragged
  bool LeftScrollBar = false;       // WS_EX_LEFTSCROLLBAR: the vertical bar is on the left
  // The window's own frame on each side, from the last WM_NCCALCSIZE.
  int EdgeLeft = 0;
  int EdgeRight = 0;
  int EdgeTop = 0;
  int EdgeBottom = 0;
  bool IgnoreStyleChange = false;  // the scroll styles are off for a moment: WM_STYLECHANGED is ours

 protected:
  void Attach(bool Repaint) override;
  // A press on an arrow or the track: the part's scroll message now, and the auto-repeat's delay timer.
  void StartScrollRepeat(int Part);
  // The thumb dragged to screen point `p`: painted there, and SB_THUMBTRACK sent when its position moved.
  void DragHorzThumb(const TPoint& p);
  void DragVertThumb(const TPoint& p);

 private:
  void PassOn(TMessage& Message);
  // The skin command message while a skin is active; true when it is answered.
  bool HandleScrollCommand(TMessage& Message);
  void HandleScrollDestroy(TMessage& Message);
  void PaintNonClient(TMessage& Message);
  void ReleaseBars();
};

}  // namespace tk
