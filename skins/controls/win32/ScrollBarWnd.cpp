// The stand-alone scroll-bar handler's window procedure: the skin command message, the mouse handed to
// the system's bar with redrawing off, and the scroll information kept in step with the system's.
#include "skins/controls/win32/ScrollBarWnd.h"

#include <algorithm>
#include <cstdlib>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ScrollBar.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskSBWnd, TskMainWnd)

namespace {

void SendRedraw(HWND wnd, bool on) { SendMessageW(wnd, WM_SETREDRAW, on ? 1 : 0, 0); }

// WM_SETREDRAW of `on` sent until the handler's count of locks reaches `target`; bounded, so that a
// message the handler did not count cannot keep it sending.
void SendRedrawUntil(HWND wnd, bool on, const int& locks, int target) {
  for (int n = std::abs(locks - target); n > 0 && (on ? locks > target : locks < target); --n)
    SendRedraw(wnd, on);
}

}  // namespace

void TskSBWnd::CommonHandling(TMessage& Message) {
  if (!HandleSkinControlMessage(Message, SkinData)) TskMainWnd::WndProc(Message);
}

TPoint TskSBWnd::ClientPointOf(const TMessage& Message) const {
  POINT p{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
  // The non-client forms of the mouse messages carry a screen point.
  if (Message.Msg == WM_NCLBUTTONDOWN || Message.Msg == WM_NCLBUTTONUP || Message.Msg == WM_NCLBUTTONDBLCLK)
    ScreenToClient(HandledWnd, &p);
  return Point(p.x, p.y);
}

bool TskSBWnd::HandleBarCommand(TMessage& Message) {
  const bool ofOurManager = SkinData && Message.LParam == LPARAM(SkinData->GetSkinManager());
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
    case CmdRemoveSkin:
      if (!ofOurManager) return false;
      HandleSkinControlMessage(Message, SkinData);
      return true;
    case CmdRefresh:
      if (!ofOurManager) return false;
      HandleSkinControlMessage(Message, SkinData);
      SkinData->BackgroundChanged = true;
      return true;
    case CmdParentUpdated:
      SkinData->SetUpdating(false);
      RepaintBar();
      return true;
    case CmdIsHandled:
      Message.Result = 1;
      return true;
    case CmdRepaintFrame:
      RepaintBar();
      CommonHandling(Message);
      return true;
    case CmdGetApplication:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
  }
  return false;
}

void TskSBWnd::WndProc(TMessage& Message) {
  // A system bar whose sections the skin lacks stays the system's: its messages reach the system as they
  // came, but for its end and the skin's commands, which the base handler answers.
  const bool baseOnly =
      Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY || Message.Msg == SkinCommandMessage;
  if (!ScrollBarCtrl && !baseOnly && !SkinHasBar()) {
    Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  if (!SkinData) {
    TskMainWnd::WndProc(Message);
    return;
  }
  if (Message.Msg == SkinCommandMessage && !SkinData->OwnerIsDestroying() && HandleBarCommand(Message))
    return;
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SETREDRAW:
      RedrawLocks += Message.WParam == 0 ? 1 : -1;
      break;
    case WM_PAINT:
      PaintBar(Message);
      return;
    case WM_NCHITTEST:
      MouseMoveAt(Message);
      break;
    case WM_NCPAINT:
      Message.Result = 0;
      return;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      PassLockedPress(Message);
      return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
      const TPoint p = ClientPointOf(Message);
      MouseUpAt(p.X, p.Y);
      break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      PassLockedDoubleClick(Message);
      return;
    case SBM_SETSCROLLINFO:
      if (ScrollBarCtrl)
        MergeScrollInfo(Message);
      else
        RedrawAround(Message);
      return;
    // A system bar's own: what they change is read back from the system when the bar is painted.
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_ENABLE_ARROWS:
      if (ScrollBarCtrl) break;
      RedrawAround(Message);
      return;
    case WM_CAPTURECHANGED: {
      POINT p{};
      GetCursorPos(&p);
      ScreenToClient(HandledWnd, &p);
      MouseUpAt(p.x, p.y);
      break;
    }
    case WM_PRINT:
      PrintBar(Message);
      return;
    case CM_ENABLEDCHANGED:
      TskMainWnd::WndProc(Message);
      SkinData->Invalidate(false);
      return;
    case CM_MOUSEENTER:
      MouseEnterBar();
      return;
    case CM_MOUSELEAVE:
      MouseLeaveBar();
      return;
    case CM_CHANGED:
      RedrawAround(Message);
      return;
  }
  CommonHandling(Message);
}

void TskSBWnd::PassLockedPress(TMessage& Message) {
  const TPoint p = ClientPointOf(Message);
  MouseDownAt(p.X, p.Y);
  // The skinned image of the press is on screen: the system's tracking must not draw over it.
  SendRedrawUntil(HandledWnd, true, RedrawLocks, 0);
  SendRedraw(HandledWnd, false);
  TskMainWnd::WndProc(Message);
  SendRedraw(HandledWnd, true);
  // The release came while redrawing was off (the system's tracking ends with the capture): its look is
  // shown now.
  RepaintBar();
}

void TskSBWnd::PassLockedDoubleClick(TMessage& Message) {
  SendRedraw(HandledWnd, false);
  TskMainWnd::WndProc(Message);
  SendRedraw(HandledWnd, true);
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(HandledWnd, &p);
  MouseDownAt(p.x, p.y);
  MouseUpAt(p.x, p.y);
}

void TskSBWnd::PrintBar(TMessage& Message) {
  SendMessageW(HandledWnd, WM_PAINT, Message.WParam, Message.LParam);
  SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
  Message.Result = 0;
}

void TskSBWnd::MergeScrollInfo(TMessage& Message) {
  const auto* given = reinterpret_cast<const SCROLLINFO*>(Message.LParam);
  if (given) {
    SCROLLINFO merged = Info;
    if (given->fMask & SIF_PAGE) merged.nPage = given->nPage;
    if (given->fMask & SIF_POS) merged.nPos = given->nPos;
    if ((given->fMask & SIF_RANGE) && (given->nMin != Info.nMin || given->nMax != Info.nMax)) {
      if (given->nMax - given->nMin < 0) {
        merged.nMin = merged.nMax = 0;
      } else {
        merged.nMin = given->nMin;
        merged.nMax = given->nMax;
      }
      if (given->fMask & SIF_POS) LineUpControl(merged);
    }
    // The control's properties answer with scroll information of their own, which this supersedes.
    Info = merged;
    const int span = Info.nMax - Info.nMin + 1;
    Info.nPage = UINT(std::clamp(int(Info.nPage), 0, std::max(span, 0)));
    Info.nPos = std::max(Info.nPos, Info.nMin);
    Info.nPos = std::min(Info.nPos, Info.nMax - std::max(int(Info.nPage) - 1, 0));
    if (PendingCode != SB_THUMBTRACK) DrawnPos = Info.nPos;
  }
  RedrawAround(Message);
}

void TskSBWnd::LineUpControl(const SCROLLINFO& merged) {
  if (!ScrollBarCtrl) return;
  // Range and page at once: one property at a time could pass through a range the control refuses.
  if (ScrollBarCtrl->Min() != merged.nMin || ScrollBarCtrl->Max() != merged.nMax)
    ScrollBarCtrl->SetParams(ScrollBarCtrl->Position(), merged.nMin, merged.nMax);
  if (ScrollBarCtrl->PageSize() != int(merged.nPage)) ScrollBarCtrl->SetPageSize(int(merged.nPage));
}

void TskSBWnd::RedrawAround(TMessage& Message) {
  const int found = RedrawLocks;
  SendRedraw(HandledWnd, false);
  TskMainWnd::WndProc(Message);
  const LRESULT answer = Message.Result;
  SendRedrawUntil(HandledWnd, true, RedrawLocks, 0);
  InvalidateRect(HandledWnd, nullptr, TRUE);
  RedrawWindow(HandledWnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  SendRedrawUntil(HandledWnd, false, RedrawLocks, found);
  Message.Result = answer;
}

}  // namespace tk
