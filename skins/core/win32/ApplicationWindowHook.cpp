// The manager's hook on the application window.
#include "skins/core/win32/ApplicationWindowHook.h"

#include <cwchar>
#include <iterator>
#include <memory>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/PostedMenuItems.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/Screen.h"

namespace tk {

namespace {

// At the program's end the main form fades out; the application window waits for it, so that the form is
// not destroyed under its own animation.
void AnimateMainFormHide(TsSkinManager* manager) {
  const TskFormHide* hide = manager->AnimEffects()->FormHide();
  if (!hide->Active || hide->Time == 0 || !Application->Terminated() || IsIconic(Application->Handle()))
    return;
  TForm* main = Application->MainForm();
  if (!main || !main->Visible() || !main->HandleAllocated()) return;
  auto* provider = reinterpret_cast<TObject*>(SendSkinCommand(main->Handle(), CmdGetProvider, 0));
  const auto start = SkinManagerServices().StartHideAnimation;
  if (!provider || !start || !start(provider)) return;
  WaitForAnimationEnd(hide->Time + kAnimationEndMargin);
}

// The minimize and restore animations of the main form join here with the forms' animations; until then
// the system shows its own.
void RecordShowCommand(TsSkinManager* manager, WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      manager->LastShowCommand = 2;
      break;
    case SC_RESTORE:
      manager->LastShowCommand = 1;
      break;
    default:
      manager->LastShowCommand = 0;
  }
}

// A popup menu window that this thread shows: posted requests name only those.
bool IsOwnMenuWindow(HWND wnd) {
  wchar_t name[16];
  return wnd && IsWindow(wnd) && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId() &&
         GetClassNameW(wnd, name, int(std::size(name))) && std::wcscmp(name, L"#32768") == 0;
}

void PaintMenuWindow(TsSkinManager* manager, HWND wnd) {
  if (IsOwnMenuWindow(wnd)) manager->SkinableMenus()->PaintMenuBackground(wnd);
}

// The popup that shows the item's menu is the window under the centre of its first item.
bool PaintItemsMenu(TsSkinManager* manager, LPARAM lParam) {
  TMenuItem* item = TakePostedMenuItem(lParam);
  if (!item) return false;
  TMenuItem* menu = item->Parent();
  if (!menu || menu->Count() == 0) return true;
  RECT r;
  if (!GetMenuItemRect(nullptr, menu->Handle(), 0, &r) &&
      !GetMenuItemRect(PopupList()->Window(), menu->Handle(), 0, &r))
    return true;
  PaintMenuWindow(manager, WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
  return true;
}

// One manager hooks the application window at a time: the first one made.
struct THookedManager {
  TsSkinManager* manager;  // borrowed: it takes the hook away before it goes
  bool Hook(TMessage& message) { return MainWindowHook(manager, message); }
};
std::unique_ptr<THookedManager> hooked;

}  // namespace

bool MainWindowHook(TsSkinManager* manager, TMessage& message) {
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags & SWP_HIDEWINDOW) &&
          LayeredWindowsAvailable())
        AnimateMainFormHide(manager);
      return false;
    case WM_SYSCOMMAND:
      if (manager->CommonSkinData().Active) RecordShowCommand(manager, message.WParam);
      return false;
    case WM_THEMECHANGED:
      // The skinned windows keep their look whatever the system's theme.
      return true;
    case CM_ACTIVATE:
      for (int i = Screen->FormCount() - 1; i >= 0; --i)
        SendSkinCommandToControl(Screen->Forms(i), CmdRepaintFrame, 0);
      return false;
    case kMenuItemBackgroundMessage:
      return manager->SkinnedPopups() && PaintItemsMenu(manager, message.LParam);
    case kMenuWindowBackgroundMessage:
      if (!manager->SkinnedPopups() || !IsOwnMenuWindow(reinterpret_cast<HWND>(message.LParam))) return false;
      PaintMenuWindow(manager, reinterpret_cast<HWND>(message.LParam));
      return true;
    default:
      return false;
  }
}

void HookMainWindowFor(TsSkinManager* manager, bool hook) {
  if (!Application) return;
  if (hook) {
    if (hooked) return;
    hooked = std::make_unique<THookedManager>(THookedManager{manager});
    Application->HookMainWindow(TWindowHook(hooked.get(), &THookedManager::Hook));
    return;
  }
  if (!hooked || hooked->manager != manager) return;
  Application->UnhookMainWindow(TWindowHook(hooked.get(), &THookedManager::Hook));
  hooked.reset();
}

void EnableIconicThumbnail(HWND, bool) {}

}  // namespace tk
