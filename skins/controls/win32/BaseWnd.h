// TskBaseWnd: the scroll handler of windows whose client area the control paints itself (edits, list
// boxes, combo boxes, MDI clients): it keeps the frame's face in step with size, enable and scroll
// changes, and leaves the inside to the control.
#pragma once

#include "skins/controls/win32/ScrollWnd.h"

namespace tk {

class TskBaseWnd : public TskScrollWnd {
 public:
  TK_CLASS(TskBaseWnd)
  using TskScrollWnd::TskScrollWnd;

  void WndProc(TMessage& Message) override;

 protected:
  // The handler's manager has a skin active and the window is served: else messages only pass through.
  bool Skinned() const;
  // WM_NCPAINT sent to the window when it is visible, so that its frame shows a new state at once.
  void RepaintFrame();
};

}  // namespace tk
