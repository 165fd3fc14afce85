// TskSizerWnd: the skin handler of size-grip scroll bars (SBS_SIZEBOX): the skin's grip glyph at the
// bottom-right corner over what lies behind the window, and the hit test of a grip that sizes its form.
//   Create<TskSizerWnd>(sizeBox, nullptr, manager, AnsiString("CHECKBOX"), false);
#pragma once

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TskSizerWnd : public TskMainWnd {
 public:
  TK_CLASS(TskSizerWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;

 private:
  void PaintGrip(TMessage& Message);
};

}  // namespace tk
