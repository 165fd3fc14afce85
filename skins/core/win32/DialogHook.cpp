// The dialog hook and its providers.
#include "skins/core/win32/DialogHook.h"

#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Window.h"

namespace tk {

// Hooks the current thread's window events for the default skin manager and owns the providers
// made for dialogs. InstallHook sets up the list and then the hook, DialogHookProc hands events to
// a manager service, and RemoveHook takes both down. The handle and the list are global, while
// HookInstalled marks the manager that has to remove them.
HHOOK DialogHook = nullptr;
bool DestroyingGlowWindows = false;
Longint DialogStyle = 0;

namespace {

std::unique_ptr<TDialogProviderList>& Providers() {
  static std::unique_ptr<TDialogProviderList> providers;
  return providers;
}

bool HookOwner(const TsSkinManager* manager) {
  return manager->IsDefault() && !manager->ComponentState().Contains(csDesigning);
}

}  // namespace

TDialogProviderList* DialogProviders() { return Providers().get(); }

void FreeDialogProviders() {
  // A provider's destructor may look for its own slot: the list stays while they go.
  if (Providers())
    for (TOwned<TObject>& provider : *Providers()) provider.reset();
  Providers().reset();
}

std::vector<HWND> VisibleDialogWindows() {
  std::vector<HWND> windows;
  // A copy of the service pointer; without that service no provider can be asked for its window,
  // and the answer is empty.
  const auto windowOf = SkinManagerServices().DialogWindow;
  if (!Providers() || !windowOf) return windows;
  for (const TOwned<TObject>& provider : *Providers()) {
    const HWND wnd = provider ? windowOf(provider.get()) : nullptr;
    if (wnd && IsWindowVisible(wnd)) windows.push_back(wnd);
  }
  return windows;
}

LRESULT CALLBACK DialogHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // Whatever skinning does or raises, the window is made as the next hook decides.
  const LRESULT next = SkinBindings().CallNextHookEx(DialogHook, code, wParam, lParam);
  if (auto event = SkinManagerServices().DialogHookEvent)
    GuardedCall(nullptr, [&] { event(code, wParam, lParam); });
  return next;
}

void InstallHook(TsSkinManager* manager) {
  if (!HookOwner(manager) || manager->HookInstalled) return;
  manager->HookInstalled = true;
  if (!Providers()) Providers() = std::make_unique<TDialogProviderList>();
  // No module handle is needed, since the procedure lies in this process and the hook covers only
  // the calling thread.
  DialogHook = SkinBindings().SetWindowsHookExW(WH_CBT, &DialogHookProc, nullptr, GetCurrentThreadId());
}

void RemoveHook(TsSkinManager* manager) {
  if (!manager->HookInstalled) return;
  if (auto freeHandlers = SkinManagerServices().FreePopupMenuHandlers) freeHandlers();
  // The handle is null when setting the hook failed, though HookInstalled is set; the list still
  // has to go.
  if (DialogHook) SkinBindings().UnhookWindowsHookEx(DialogHook);
  // Follows the unhooking, so that no window event reaches the hook's service while the providers
  // are being freed.
  FreeDialogProviders();
  manager->HookInstalled = false;
  DialogHook = nullptr;
}

}  // namespace tk
