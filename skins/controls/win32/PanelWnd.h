// TskPanelWnd and TskTransPanelWnd: the skin handlers of containers. A toolkit panel (or another control
// that holds controls) is painted on erase from its cache: the section's item over what lies behind it,
// with its caption; its frame is the cache's border. A child dialog or a folder-browse pane shows its
// section over the parent's background and leaves its children alone.
//   Create<TskPanelWnd>(panel->Handle(), skinData, manager, AnsiString(), false);   // section by bevels
//   Create<TskTransPanelWnd>(childDialog, nullptr, manager, AnsiString("CHECKBOX"), false);
#pragma once

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TCustomPanel;
class TWinControl;

class TskPanelWnd : public TskMainWnd {
 public:
  TK_CLASS(TskPanelWnd)
  // Without `Section`, a panel's skin data takes the section its bevels and border suggest.
  TskPanelWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);

  void WndProc(TMessage& Message) override;
  // Renders the panel with its caption into the cache.
  virtual void RenderToCache();
  // Paints the client part into `DC` (client coordinates), or into the panel's DC when it is 0.
  virtual void PaintToDC(HDC DC);

  TCustomPanel* PanelCtrl = nullptr;  // borrowed: the panel the window belongs to; nil for any other owner

 private:
  // The border strips of the cache into `dc` (window coordinates), or the window DC when it is 0.
  void PaintFrame(HDC dc);
  void HandlePanelCommand(TMessage& Message);
  TWinControl* Owner() const;
};

// The section a control's bevels suggest: "GROUPBOX" for two opposite bevels, else "PANEL_LOW" or "PANEL"
// after the outer one, and "CHECKBOX" (no look of its own) without bevels or border.
AnsiString PanelSectionFromBevels(TWinControl* control);

class TskTransPanelWnd : public TskMainWnd {
 public:
  TK_CLASS(TskTransPanelWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;
  // Paints the window into the message's DC (wParam), else its window DC.
  virtual void PaintWindow(TMessage& Message);
};

}  // namespace tk
