// TskTreeViewWnd: the skin handler of tree views (toolkit or foreign "SysTreeView32" windows). The tree
// paints its items itself on the skin section's colour; the handler draws its frame and bars.
//   Create<TskTreeViewWnd>(tree->Handle(), skinData, nullptr, AnsiString("EDIT"), false);
#pragma once

#include "skins/controls/win32/EditWnd.h"

namespace tk {

class TskTreeViewWnd : public TskEditWnd {
 public:
  TK_CLASS(TskTreeViewWnd)
  using TskEditWnd::TskEditWnd;

  void RestoreNativeLook() override;
  void ApplySkinLook() override;
  void WndProc(TMessage& Message) override;

 private:
  // The colour the tree shows under its items: the section's, hot or normal, or the window colour in a
  // dialog.
  TColor SkinBackground();
  void EraseBackground(TMessage& Message);
};

}  // namespace tk
