// TskGroupBoxWnd: the skin handler of group boxes (toolkit or foreign "BUTTON" windows with
// BS_GROUPBOX): the section's frame from half the caption's height down, the caption on the parent's
// background above it; child windows keep painting themselves.
//   Create<TskGroupBoxWnd>(box->Handle(), skinData, nullptr, AnsiString("GROUPBOX"), false);
#pragma once

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TskGroupBoxWnd : public TskMainWnd {
 public:
  TK_CLASS(TskGroupBoxWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;
  // The caption's band, in the cache's font; empty without caption.
  TRect CaptionRect();
  void RenderToCache();

 private:
  // The box without its section answers a child's background question for what lies behind it.
  void AnswerParentBackground(TMessage& Message);
  void PaintBox(TMessage& Message);
  void Invalidate();
};

}  // namespace tk
