// What the skin's thread hook does with the windows it sees made and activated: system dialogs, popup
// menus and toolkit forms without a provider of their own are skinned when the default manager's rules
// allow it, each through a TskProvider kept in DialogProviders until its window goes.
//   RegisterDialogSkinning();              // the forms' start-up: the hook's events come to DialogHookEvent
//   AttachSkinToWindow(newMdiChild, nullptr);
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TCustomForm;
class TskMainWnd;
class TskProvider;

// More visible skinned dialogs than this leave a new one in the system's look, unless it holds a toolbar.
inline constexpr int MaxSkinnedDialogs = 2;

// A CBT event, after the next hook saw it: skins a window made (HCBT_CREATEWND) or activated
// (HCBT_ACTIVATE); sweeps the providers whose dialog went (HCBT_DESTROYWND).
void DialogHookEvent(int code, WPARAM wParam, LPARAM lParam);
// Skins the top-level window `wnd` when the default manager's rules allow it; true when it was taken (or
// an OnSysDlgInit veto or a loading form put it off). The class name comes from `createStruct` when it
// names one.
bool AttachSkinToWindow(HWND wnd, const CREATESTRUCTW* createStruct);

// The window's class name, read wide.
WideString GetWindowClassName(HWND wnd);
// Sends the message to every direct child of `wnd`.
void BroadcastToChildWindows(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The providers whose dialog handler's window is visible.
int CountVisibleDialogs();
// Some descendant of `wnd` has the class `lowerName` (lower case).
bool HasChildOfClass(HWND wnd, std::u16string_view lowerName);
// The provider of dialog `wnd`; nil without one, without the list, or while the program ends.
TskProvider* FindDialogProvider(HWND wnd);
// The live form whose window is `wnd`, MDI children included; nil for none.
TCustomForm* FindFormByHandle(HWND wnd);

// `handler` becomes the handler of the dialog window `wnd` for `provider` while the default manager is
// active (a detached one replaced); otherwise it is freed.
void AttachDialogHandler(HWND wnd, TOwned<TskMainWnd>& handler, TskProvider* provider);
// Frees the providers whose dialog is gone, and closes up the list.
void SweepDetachedProviders();

// Makes the hook's events, the MDI client's new children and the broadcast's dialog windows come here.
void RegisterDialogSkinning();

}  // namespace tk
