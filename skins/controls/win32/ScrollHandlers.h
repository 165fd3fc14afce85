// Hooking a scroll handler into its window and out again, the keeper of the scroll handler of a
// scrolling toolkit control, and the per-window bar settings other code may change.
//   TOwned<TskScrollWnd> handler;
//   UpdateScrollHandler(skinData, handler);   // made while skinned, freed (flat bars back) when not
#pragma once

#include <utility>

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TsCommonData;
class TskScrollBar;
class TskScrollWnd;

// Makes the handler's two bars, reads them from the window and its styles, then attaches the handler as
// AttachWndHandler does; with `repaint` the window's frame is recomputed through the handler.
void AttachScrollHandler(TskScrollWnd* handler, HWND wnd, bool repaint);
// DetachWndHandler for scroll handlers: also releases the bars, and leaves the handler Detached. With
// `freeIt` the handler is freed and the variable cleared.
void DetachScrollHandler(HWND wnd, bool freeIt, bool frameChanged, TskScrollWnd*& handler);
// The same for a handler its holder owns: with `freeIt` the holder lets go of it first.
template <class T>
void DetachScrollHandler(HWND wnd, bool freeIt, bool frameChanged, TOwned<T>& handler) {
  TOwned<T> going = freeIt ? std::move(handler) : TOwned<T>();
  TskScrollWnd* detached = freeIt ? going.get() : handler.get();
  DetachScrollHandler(wnd, /*freeIt=*/false, frameChanged, detached);
}

// The window's handler when it is a scroll handler; nil otherwise.
TskScrollWnd* GetScrollHandler(HWND wnd);
// The same while its bars exist (between attaching and detaching).
TskScrollWnd* ScrollHandlerWithBars(HWND wnd);
// The bar of the window's scroll handler, kind 0 horizontal and 1 vertical; nil for another kind or a
// window without one.
TskScrollBar* GetScrollBarState(HWND wnd, int kind);
// The shortest thumb of the window's bars: `which` 0 horizontal, 1 vertical, 3 both; false when the
// window has no scroll handler.
bool SetMinThumbSize(HWND wnd, int which, int size);

// The window of the toolkit control that owns `skinData`, where a keeper may make or free its handler now;
// nil while the control is loading, going or being designed, or has no window.
HWND KeptHandlerWindow(TsCommonData* skinData);
// Keeper of the scroll handler of the toolkit control that owns `skinData`: while the control is skinned a
// handler is made when none is attached (a detached one is freed first), and the system's flat scroll
// bars are switched off; when not, the handler is freed and the flat bars come back. Nothing while the
// control is loading, going or being designed.
void UpdateScrollHandler(TsCommonData* skinData, TOwned<TskScrollWnd>& handler);

}  // namespace tk
