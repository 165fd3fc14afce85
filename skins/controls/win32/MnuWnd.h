// TskMnuWnd: the skin handler of the windows of skinned popup menus ("#32768"). While a skinned popup is
// open it frames the window with the menu section's border, fills its client area from the cache, keeps
// the window fully transparent from its showing until its first frame is painted, and then gives it the
// manager's menu opacity. The handlers made for popup windows are kept in one list and freed with it when
// the last skinned popup closes.
//   PopupMenuHandlers().push_back(Create<TskMnuWnd>(menuWnd, nullptr, manager, AnsiString("MAINMENU"),
//   false));
#pragma once

#include <vector>

#include "skins/controls/win32/ScrollWnd.h"

namespace tk {

class TskMnuWnd : public TskScrollWnd {
 public:
  TK_CLASS(TskMnuWnd)
  TskMnuWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);

  void WndProc(TMessage& Message) override;
  // A popup menu's window keeps its visual style under the skin.
  bool KeepsVisualStyle() const override;
  // Renders the menu section into the cache when the background changed.
  virtual void RenderToCache();

  INT_PTR RepaintPending = 0;  // the skinned menus asked for a repaint that has not come yet
  Byte WasShown = 0;           // the first frame was painted

 private:
  void HandleMenuDestroy(TMessage& Message);
  void HandleMenuCommand(TMessage& Message);
  void PaintFrame();
  void EraseFromCache(TMessage& Message);
  // A window about to show stays invisible until its frame is painted.
  void HideUntilPainted(const WINDOWPOS& pos);

  bool FMakingLayered = false;  // the window's layering is being changed here
};

using TskMnuArray = std::vector<TskMnuWnd*>;
// The handlers of skinned popup-menu windows, owned; an entry is nil once freed.
TskMnuArray& PopupMenuHandlers();
// Frees every handler of the list and empties it.
void FreePopupMenuHandlers();
// Makes FreePopupMenuHandlers the managers' service.
void RegisterPopupMenuHandlers();

}  // namespace tk
