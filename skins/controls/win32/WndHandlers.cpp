// Attaching and detaching skin handlers, and the window routines the handlers share.
#include "skins/controls/win32/WndHandlers.h"

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WindowProcLink.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommands.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

// Joins a skin handler to a window and parts them again, and holds window routines for handlers to
// share. Attaching records the window and its handler first, then routes messages through the
// WindowProc of the handler's toolkit control, or without one through a hook on the window's own
// procedure. Detaching reverses this through the handler's GiveWindowBack before the handler may
// be freed.
void AttachWndHandler(TskMainWnd* handler, HWND wnd) {
  handler->InScrollNotify = false;
  handler->HandledWnd = wnd;
  SetWndHandler(wnd, handler);
  if (TControl* control = handler->HookedControl()) {
    // The link's constructor takes over the control's WindowProc at once, so HandledWnd and the
    // window's handler entry have to be set by now. OrigWndProc and WndProcStub are set on the
    // other route alone.
    handler->ToolkitWindowProc.reset(new TskWindowProcLink(control, handler));
    return;
  }
  const TForeignProc previous = HookForeignWindow(wnd);
  handler->OrigWndProc = previous.Proc;
  handler->OrigWndProcUnicode = previous.Unicode;
  handler->WndProcStub = true;
}

void DetachWndHandler(HWND wnd, bool freeIt, bool frameChanged, TskMainWnd*& handler) {
  if (!handler) return;
  if (!handler->Detached) {
    const bool unhooked = handler->GiveWindowBack();
    if (IsWindowVisible(wnd)) RefreshWindowFrame(wnd, frameChanged);
    // Stored after the refresh. When GiveWindowBack returns false the flag stays false, and
    // another call goes through the unhooking again.
    handler->Detached = unhooked;
  }
  if (freeIt) {
    Free(handler);
    handler = nullptr;
  }
}

void RefreshWindowFrame(HWND wnd, bool frameChanged) {
  if (frameChanged)
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  else
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
}

TWndGeometry GetWndGeometry(HWND wnd) {
  TWndGeometry g;
  RECT r{};
  GetWindowRect(wnd, &r);
  g.WndRect = TRect{r.left, r.top, r.right, r.bottom};
  g.Size = TPoint{r.right - r.left, r.bottom - r.top};
  // For an owned popup GetParent returns the owner, so the parent fields then describe that
  // window.
  g.ParentWnd = GetParent(wnd);
  if (g.ParentWnd) {
    RECT pr{};
    GetWindowRect(g.ParentWnd, &pr);
    g.ParentRect = TRect{pr.left, pr.top, pr.right, pr.bottom};
    POINT p{r.left, r.top};
    ScreenToClient(g.ParentWnd, &p);
    g.PosInParent = TPoint{p.x, p.y};
  }
  return g;
}

void UpdateWndGeometry(TskMainWnd* handler) {
  const TWndGeometry g = GetWndGeometry(handler->HandledWnd);
  handler->ParentHandle = g.ParentWnd;
  handler->WindowRect = g.WndRect;
  handler->PosInParent = g.PosInParent;
  handler->WindowSize = g.Size;
  handler->ParentWindowRect = g.ParentRect;
}

void RequestTopLevelAttach(HWND wnd) {
  while (HWND parent = GetParent(wnd)) wnd = parent;
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdAttachHandlers), 0);
}

void BroadcastSkinCommand(TControl* control, HWND wnd, const TMessage& message) {
  if (control) {
    // A graphic control has no children to tell.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) BroadcastToControls(windowed, message);
  } else {
    SendToDirectChildWindows(wnd, message);
  }
}

}  // namespace tk
