// Hooking scroll handlers in and out, and the keeper of a scrolling control's scroll handler.
#include "skins/controls/win32/ScrollHandlers.h"

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

// Builds the two bars of a scroll handler, hooks the handler into its window and takes both away
// again. The lookups go from the window to its handler and give null when that is no scroll
// handler. Bars exist only between attaching and detaching, so code that uses them tests the
// pointers. UpdateScrollHandler picks between making and freeing according to whether the control
// is skinned.
TOwned<TskScrollBar> MakeScrollBar(TskScrollWnd* owner, int kind, bool styleShows) {
  TOwned<TskScrollBar> bar(Create<TskScrollBar>());
  bar->Owner = owner;
  bar->BarKind = std::uint16_t(kind);
  bar->ButtonLength = -1;
  bar->Thickness = -1;
  bar->StateFlags = styleShows ? 8 : 0;
  bar->ReadInfo();
  return bar;
}

}  // namespace

void AttachScrollHandler(TskScrollWnd* handler, HWND wnd, bool repaint) {
  handler->InScrollNotify = false;
  handler->HandledWnd = wnd;
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  handler->HorzBar = MakeScrollBar(handler, SB_HORZ, style & WS_HSCROLL);
  handler->VertBar = MakeScrollBar(handler, SB_VERT, style & WS_VSCROLL);
  handler->LeftScrollBar = (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  handler->IgnoreStyleChange = false;
  // Bars and flags are ready before this call, since the window's messages can reach the handler
  // from here on. SetMinThumbSize finds the handler through the window, so it has to follow.
  AttachWndHandler(handler, wnd);
  SetMinThumbSize(wnd, 3, DefaultMinThumbSize);
  if (repaint) RefreshWindowFrame(wnd, /*frameChanged=*/true);
}

void DetachScrollHandler(HWND wnd, bool freeIt, bool frameChanged, TskScrollWnd*& handler) {
  if (!handler) return;
  // A second call skips the teardown but can still free the handler, as after a detach that kept
  // it.
  if (!handler->Detached) {
    // Where another party's procedure now calls ours, ours stays behind passing messages through: the
    // handler is out of the window's chain either way.
    handler->GiveWindowBack();
    // Released before the frame is refreshed: without bars, NCCalcSize just passes the message on
    // and reserves no room.
    handler->HorzBar.reset();
    handler->VertBar.reset();
    if (IsWindowVisible(wnd)) RefreshWindowFrame(wnd, frameChanged);
    handler->Detached = true;
  }
  if (freeIt) {
    Free(handler);
    handler = nullptr;
  }
}

TskScrollWnd* GetScrollHandler(HWND wnd) { return dynamic_cast<TskScrollWnd*>(GetWndHandler(wnd)); }

TskScrollWnd* ScrollHandlerWithBars(HWND wnd) {
  TskScrollWnd* handler = GetScrollHandler(wnd);
  return handler && handler->HorzBar && handler->VertBar ? handler : nullptr;
}

TskScrollBar* GetScrollBarState(HWND wnd, int kind) {
  TskScrollWnd* handler = GetScrollHandler(wnd);
  return handler ? handler->Bar(kind) : nullptr;
}

// True means a handler was found, even if `which` names no bar or the bars are gone.
bool SetMinThumbSize(HWND wnd, int which, int size) {
  TskScrollWnd* handler = GetScrollHandler(wnd);
  if (!handler) return false;
  if ((which == 0 || which == 3) && handler->HorzBar) handler->HorzBar->MinThumbSize = size;
  if ((which == 1 || which == 3) && handler->VertBar) handler->VertBar->MinThumbSize = size;
  return true;
}

HWND KeptHandlerWindow(TsCommonData* skinData) {
  if (!skinData || skinData->OwnerIsLoading() || skinData->OwnerIsDestroying() ||
      skinData->OwnerIsDesigning())
    return nullptr;
  TWinControl* control = skinData->OwnerWindowed();
  return control && control->HandleAllocated() ? control->Handle() : nullptr;
}

void UpdateScrollHandler(TsCommonData* skinData, TOwned<TskScrollWnd>& handler) {
  const HWND wnd = KeptHandlerWindow(skinData);
  // Without a usable window the handler is left as it is, neither made nor freed.
  if (!wnd) return;
  if (skinData->IsSkinned()) {
    if (const auto uninitialize = SkinBindings().UninitializeFlatSB) uninitialize(wnd);
    // A detached handler only passes messages on, yet its pointer would keep the test below from
    // making a new one.
    if (handler && handler->Detached)
      DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
    if (!handler)
      handler.reset(
          Create<TskScrollWnd>(wnd, skinData, skinData->GetSkinManager(), skinData->SkinSection(), true));
  } else {
    // The handler goes first, so the flat bars are set up on a window it no longer handles. With
    // no handler this call does nothing.
    DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/true, handler);
    if (const auto initialize = SkinBindings().InitializeFlatSB) initialize(wnd);
  }
}

}  // namespace tk
