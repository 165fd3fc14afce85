// Hooking a skin handler into its window and unhooking it, and the small window routines every handler
// shares: the frame refresh, the geometry, the request for handlers and the broadcast to the children.
//   TskMainWnd* handler = ...;                        // made attached (TskMainWnd's construction)
//   DetachWndHandler(wnd, /*freeIt=*/true, /*frameChanged=*/true, handler);   // handler is nil now
#pragma once

#include <utility>

#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TControl;
class TskMainWnd;

// Hooks `handler` into `wnd`: the window's "ACSBSC" property names it, and the window's messages reach its
// WndProc: through the WindowProc of the toolkit control it serves (HookedControl), else through the
// library's procedure installed in front of the window's own.
void AttachWndHandler(TskMainWnd* handler, HWND wnd);
// Unhooks `handler` (nothing for nil): what it replaced is put back where it is still the handler's,
// else the handler's part of the chain passes messages through from now on; the window's native look
// is restored and, when visible, its frame refreshed. A handler already detached is not unhooked again.
// With `freeIt` the handler is freed and the variable cleared.
void DetachWndHandler(HWND wnd, bool freeIt, bool frameChanged, TskMainWnd*& handler);
// The same for a handler its holder owns. With `freeIt` the holder lets go of it first, so that nothing
// reaches the handler through the holder while it is unhooked and freed.
template <class T>
void DetachWndHandler(HWND wnd, bool freeIt, bool frameChanged, TOwned<T>& handler) {
  TOwned<T> going = freeIt ? std::move(handler) : TOwned<T>();
  TskMainWnd* detached = freeIt ? going.get() : handler.get();
  DetachWndHandler(wnd, /*freeIt=*/false, frameChanged, detached);
}

// Recomputes the window's frame (`frameChanged`), else repaints it (WM_NCPAINT with wParam 1).
void RefreshWindowFrame(HWND wnd, bool frameChanged);

// The window's and its parent's screen rectangles, its size and its top-left in the parent's client
// coordinates; a window without parent gets the parent fields zero.
struct TWndGeometry {
  HWND ParentWnd = nullptr;
  TRect WndRect{};
  TPoint PosInParent{};
  TPoint Size{};
  TRect ParentRect{};
};
TWndGeometry GetWndGeometry(HWND wnd);
// The same into the handler's geometry fields.
void UpdateWndGeometry(TskMainWnd* handler);

// Asks the top-level window above `wnd` to attach handlers to its windows again (CmdAttachHandlers).
void RequestTopLevelAttach(HWND wnd);
// Passes `message` to the children: the child controls of `control`, else the child windows of `wnd`.
void BroadcastSkinCommand(TControl* control, HWND wnd, const TMessage& message);

}  // namespace tk
