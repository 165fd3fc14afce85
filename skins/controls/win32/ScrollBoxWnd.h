// TskScrollBoxWnd: the skin handler of containers with scroll bars (controls that accept child controls):
// the bars drawn as every scroll handler draws them, the client background painted from the skin with
// the children left out, and a two-pixel frame copied from the face in the cache. A control that accepts
// no children is served as any scrolling window.
//   Create<TskScrollBoxWnd>(box->Handle(), skinData, nullptr, AnsiString("PANEL_LOW"), true);
#pragma once

#include "skins/controls/win32/ScrollWnd.h"

namespace tk {

class TskScrollBoxWnd : public TskScrollWnd {
 public:
  TK_CLASS(TskScrollBoxWnd)
  using TskScrollWnd::TskScrollWnd;

  void WndProc(TMessage& Message) override;

  // The face without its frame into the client area of `DC` (nil: the window's), children left out.
  void PaintBoxBackground(HDC DC);
  // The whole face into the skin data's cache.
  void PaintBoxFace();
  // The bars and the frame strips into `DC` (nil: the window DC), in window coordinates.
  void PaintBoxFrame(HDC DC);

 private:
  bool AcceptsChildren() const;
  // The skin command message; true when it is answered here.
  bool HandleBoxCommand(TMessage& Message);
  // The messages of a skinned box; false for those the scroll handler takes as they are.
  bool HandleBoxMessage(TMessage& Message);
  void PaintNonClientBox(TMessage& Message);
  void PrintBox(TMessage& Message);
  // Command `command` of the box's manager passed down to the children.
  void TellChildren(int Command);
};

}  // namespace tk
