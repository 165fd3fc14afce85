// TsSkinableMenus: the skinned drawing of the application's menus, which the manager owns. The menu
// painter comes with the skinned menus; until then the object keeps what the manager's activation sets
// and answers the calls it makes by leaving the menus as the system draws them.
//   manager->SkinableMenus()->SkinBorderWidth = -1;            // a skin was applied: measure again
//   manager->SkinableMenus()->PaintMenuBackground(menuWnd);    // a popup of ours asks for its background
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TBitmap;
class TMenuItem;
class TsSkinManager;

// The cached background of one open popup, painted whole by the skinned menus.
struct TsMenuBackground {
  TMenuItem* FirstItem = nullptr;  // borrowed: the popup's first item, the key
  TBitmap* Bitmap = nullptr;       // borrowed from the cache
  HWND MenuWnd = nullptr;          // the popup's window, when known
  bool ShowExtraLine = false;
};

// Set while a skinned popup menu is open (its items are measured by the skinned menus); the handlers of
// popup-menu windows paint them only then, and clear it when the last one closes.
inline bool SkinnedPopupOpen = false;

class TsSkinableMenus {
 public:
  explicit TsSkinableMenus(TsSkinManager* manager) : Manager(manager) {}
  virtual ~TsSkinableMenus() = default;
  TsSkinableMenus(const TsSkinableMenus&) = delete;
  TsSkinableMenus& operator=(const TsSkinableMenus&) = delete;

  // Makes the application's menus skinned (owner-drawn) while `active`, and native again otherwise.
  virtual void UpdateActive(bool active) { (void)active; }
  // Paints the background of the popup menu window `menuWnd`, a "#32768" window of this thread.
  virtual void PaintMenuBackground(HWND menuWnd) { (void)menuWnd; }
  // The cached background of the popup of `item` (built when missing and `width` is not 0), or without an
  // item the one of window `menuWnd`; an empty record when there is none.
  virtual TsMenuBackground FindMenuBackground(TMenuItem* item, int width, int height, HWND menuWnd) {
    (void)item, (void)width, (void)height, (void)menuWnd;
    return {};
  }
  // Frees every cached popup background: a skinned popup window is gone.
  virtual void ClearMenuBackgrounds() {}

  TsSkinManager* const Manager;  // the owner
  // The popup border's width in the skin; -1 until it is measured for the applied skin.
  int SkinBorderWidth = 0;
};

}  // namespace tk
