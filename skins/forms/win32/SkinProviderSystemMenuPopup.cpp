// The system menu at a point: the skinned one where the manager skins popup menus, otherwise the window's
// own, its items enabled by the same rules the skinned one follows. Either way the chosen command reaches
// the form as WM_SYSCOMMAND.
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"

namespace tk {

namespace {

void EnableSystemCommand(HMENU menu, UINT command, bool enabled) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void TsSkinProvider::ShowSystemMenu(int x, int y) {
  if (!SysMenu) PrepareSkinning();
  if (!SysMenu || !FormWnd()) return;
  TsSkinManager* manager = Manager();
  if (!manager || !manager->SkinnedPopups()) return ShowNativeSystemMenu(x, y);
  SysMenu->UpdateItems(SysMenu->Items()->Count() > 0);
  TMenuItem* items = SysMenu->Items();
  if (MakeSkinMenu() && items->Count() > 0 && items->Items(0)->Name() == "SkinSelectItem")
    SysMenu->AddSkinSelectItems();
  manager->SkinableMenus()->HookMenuItems(SysMenu, true);
  SysMenu->Popup(x, y);
}

void TsSkinProvider::ShowNativeSystemMenu(int x, int y) {
  HWND wnd = FormWnd();
  SysMenu->UpdateItems(false);
  // Without WS_VISIBLE the system leaves its own caption alone while the menu's items change.
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  SetWindowLongPtrW(wnd, GWL_STYLE, style & ~LONG_PTR(WS_VISIBLE));
  HMENU menu = GetSystemMenu(wnd, FALSE);
  const bool iconic = FormIconic();
  EnableSystemCommand(menu, SC_RESTORE, SysMenu->RestoreVisible() && SysMenu->EnabledRestore());
  EnableSystemCommand(menu, SC_MOVE, SysMenu->MoveEnabled() && !iconic);
  EnableSystemCommand(menu, SC_SIZE, SysMenu->SizeEnabled() && OwnerForm->WindowState() == wsNormal);
  EnableSystemCommand(menu, SC_MINIMIZE, SysMenu->VisibleMin() && SysMenu->EnabledMin());
  EnableSystemCommand(menu, SC_MAXIMIZE, SysMenu->VisibleMax() && SysMenu->EnabledMax());
  EnableSystemCommand(menu, SC_CLOSE, SysMenu->VisibleClose());
  SetWindowLongPtrW(wnd, GWL_STYLE, style);
  const UINT command = UINT(
      InteractionBindings().TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, wnd, nullptr));
  if (command) PostMessageW(wnd, WM_SYSCOMMAND, command, 0);
}

}  // namespace tk
