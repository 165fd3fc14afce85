// TskStatusBarWnd: the skin handler of status bars ("msctls_statusbar32" windows and the toolkit's
// TStatusBar). The bar is its section over what lies behind it; each panel is the section's panel mask,
// or without one a divider at its right edge, with its text cut to its width. Only a toolkit status bar
// says which font and alignment its texts take: a foreign bar shows its skinned panels without text.
//   Create<TskStatusBarWnd>(bar, nullptr, manager, AnsiString(), false);   // section "STATUSBAR"
#pragma once

#include <vector>

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TCustomStatusBar;

class TskStatusBarWnd : public TskMainWnd {
 public:
  TK_CLASS(TskStatusBarWnd)
  TskStatusBarWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                  bool Repaint);

  void WndProc(TMessage& Message) override;
  // The rectangles of the panels in window coordinates: one of (0, 1, width - 1, height - 1) in simple
  // mode, else each part's shrunk by one.
  std::vector<TRect> PanelRects();

  TCustomStatusBar* StatusBarCtrl = nullptr;  // borrowed: the toolkit status bar, else nil

 private:
  // The whole bar into `dc`, whose origin lies at `origin` in the window (wParam's DC, else the window's).
  void Paint(HDC dc, TPoint origin);
  void PaintFrame(HDC dc);
  void Render();
  void DrawPanel(int index, const TRect& r, bool last, bool simple);
  void DrawPanelText(int index, const TRect& r, bool simple);
  // The text of the bar in simple mode.
  WideString SimplePanelText();
};

}  // namespace tk
