// TskSpinWnd: the skin handler of up-down controls, and of the scroll arrows of tab controls: two halves
// painted as the section's item over what lies behind the window, each in its own state (hot under the
// mouse, pressed while the button is down) with the skin's arrow glyph in its middle.
//   auto* spin = Create<TskSpinWnd>(upDown, nullptr, manager, AnsiString("UPDOWNBTN"), false);
//   spin->LeftOffset = 2;   // a dialog's up-down leaves its two left columns to the buddy edit
#pragma once

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TskSpinWnd : public TskMainWnd {
 public:
  TK_CLASS(TskSpinWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;
  // True unless the window has UDS_HORZ.
  virtual bool IsVertical();
  // The two halves in window coordinates: top and bottom, or left and right. They overlap by one pixel
  // where the size is odd.
  TRect FirstPartRect();
  TRect SecondPartRect();

  int LeftOffset = 0;  // columns at the left the handler leaves unpainted
  Byte MousePressed = 0;
  int FirstArrowState = 0;  // 0 normal, 1 hot, 2 pressed
  int SecondArrowState = 0;

 private:
  void PaintSpin(TMessage& Message);
  void RenderToCache();
  void UpdateArrowStates();
  void Redraw();
  void TrackHot();
};

}  // namespace tk
