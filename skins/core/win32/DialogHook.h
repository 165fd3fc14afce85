// The thread hook through which the skin reaches windows the program does not make itself (the system's
// dialogs), and the providers it gives them. The default manager installs it once it has applied a skin
// and removes it with the skin:
//   InstallHook(manager);   // after the first skin is applied
//   RemoveHook(manager);    // when the skin goes: the hook's providers go with it
#pragma once

#include <memory>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TObject;
class TsSkinManager;

// The providers the hook made for dialogs, owned; a slot is empty once its provider has left.
using TDialogProviderList = std::vector<TOwned<TObject>>;
// Nil until the hook is first installed, and again once it is removed.
TDialogProviderList* DialogProviders();
// Frees every provider, then the list (DialogProviders is nil again); the hook stays as it is.
void FreeDialogProviders();
// The window of each provider's dialog handler that is visible, in the list's order.
std::vector<HWND> VisibleDialogWindows();

// The hook while it is installed; nil otherwise.
extern HHOOK DialogHook;
// Raised while the glow routines destroy their windows: the hook does not sweep its providers then.
extern bool DestroyingGlowWindows;
// The style of the system dialog the hook is setting up, for the control handlers that look at it.
extern Longint DialogStyle;
// The hook's procedure (WH_CBT): passes every event on to the next hook, then to the managers' service
// DialogHookEvent (an exception it raises is reported, never passed to the system); always answers what
// the next hook answered.
LRESULT CALLBACK DialogHookProc(int code, WPARAM wParam, LPARAM lParam);

// For the default manager, when not designed and not installed yet: installs the hook on this thread and
// makes the provider list. Nothing for any other manager.
void InstallHook(TsSkinManager* manager);
// For the manager that installed the hook, default or no longer: frees the skinned popup menus' handlers,
// removes the hook, and frees every provider with the list.
void RemoveHook(TsSkinManager* manager);

}  // namespace tk
