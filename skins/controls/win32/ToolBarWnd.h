// TskToolBarWnd: the skin handler of tool bars of foreign dialogs ("ToolbarWindow32" windows no toolkit
// control owns). The bar's face comes from its section over what lies behind it; each button is drawn
// by the skin from what the tool bar answers about it: "TOOLBUTTON" in the button's state, its image
// and drop-down arrow, its text on one or two lines, and separators as the skin's divider.
//   Create<TskToolBarWnd>(toolBar, nullptr, manager, AnsiString("BAR"), false);
#pragma once

#include <vector>

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TBitmap;

class TskToolBarWnd : public TskMainWnd {
 public:
  TK_CLASS(TskToolBarWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;

  TRect ClientArea{};  // the client rectangle when the face was last rendered
  int FrameWidth = 0;  // (window height - client height) div 2, likewise

 private:
  // The face into the cache when the background changed.
  void Render();
  // The client part into wParam's DC (client coordinates), else the window's.
  void PaintClient(TMessage& Message);
  // The border strips of a bar with a client edge into `dc` (window coordinates), else the window DC.
  void PaintFrame(HDC dc);
  bool Updating();
  void DrawButton(TBitmap* target, int index);
  void DrawSeparator(TBitmap* target, const TRect& r);
  // The button's image, its drop-down arrow and its text into `button`; answers the image's height, 0
  // without image.
  int DrawButtonImage(TBitmap* button, int image, bool pressed, bool wholeDropDown);
  void DrawButtonText(TBitmap* button, int command, int top, int state);
};

// A tool-button text as the skin writes it: one line of up to two words, else all but the last two
// words on the first line and those two on the second.
std::vector<WideString> ToolButtonTextLines(const WideString& text);

}  // namespace tk
