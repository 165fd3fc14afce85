// TskToolBarTkWnd: the skin handler of the toolkit's tool bar. The bar draws through its two custom-draw
// events, which the handler takes over while skinned: the bar's face is its section over what lies
// behind it, each button "TOOLBUTTON" in its state with its image, caption and drop-down arrow. The
// handler follows the mouse itself where the bar does not report hot buttons (a bar that is not Flat).
//   Create<TskToolBarTkWnd>(toolBar->Handle(), skinData, manager, AnsiString(), false);  // "TOOLBAR"
#pragma once

#include "skins/controls/win32/MainWnd.h"
#include "toolkit/controls/ToolBar.h"

namespace tk {

class TBitmap;

class TskToolBarTkWnd : public TskMainWnd {
 public:
  TK_CLASS(TskToolBarTkWnd)
  TskToolBarTkWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                  bool Repaint);
  ~TskToolBarTkWnd() override;

  void WndProc(TMessage& Message) override;
  void RestoreNativeLook() override;
  // Draws one button again at once, in the state the bar gives it now.
  virtual void RepaintButton(TToolButton* Button);

  TToolBar* ToolBarCtrl = nullptr;       // borrowed
  TToolButton* DroppedButton = nullptr;  // borrowed: the button whose drop-down menu is open
  int HotIndex = -1;

 private:
  void TakeOverEvents();
  void GiveBackEvents();
  void ToolBarCustomDraw(TToolBar* Sender, const TRect& ARect, bool& DefaultDraw);
  void ToolBarCustomDrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                               bool& DefaultDraw);
  // Button `button` in the system's custom-draw item state into `dc` (client coordinates).
  void DrawButton(TToolButton* button, Word itemState, HDC dc);
  void DrawDropDownArrow(TBitmap* face, int contentWidth, int state);
  void DrawCaption(TToolButton* button, TBitmap* face, int contentWidth, int state);
  void RenderBackground();
  void PaintFrame(HDC dc);
  void TrackHotButton(TPoint at);
  bool TracksHotButtons() const;
  TPoint ClientOffset();
};

}  // namespace tk
