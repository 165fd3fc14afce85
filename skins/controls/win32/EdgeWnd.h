// TskEdgeWnd: the skin handler of an icon or bitmap static with a static edge. The static paints its
// picture itself; the handler puts only the skin's 2-pixel frame around it, in place of the system's edge.
//   Create<TskEdgeWnd>(staticWnd, nullptr, nullptr, AnsiString("EDIT"), false);
#pragma once

#include "skins/controls/win32/StaticWnd.h"

namespace tk {

class TskEdgeWnd : public TskStaticWnd {
 public:
  TK_CLASS(TskEdgeWnd)
  using TskStaticWnd::TskStaticWnd;

  void WndProc(TMessage& Message) override;
  // The frame strips of the skinned face into wParam's DC, else the window DC.
  void PaintWindow(TMessage& Message) override;
};

}  // namespace tk
