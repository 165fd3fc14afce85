// TScrollingWinControl: the base of forms and frames, a windowed control that may scroll its children
// into view.
#pragma once

#include "toolkit/controls/WinControl.h"

namespace tk {

class TScrollingWinControl : public TWinControl {
  TK_CLASS(TScrollingWinControl)
  TK_PUBLISHED_PROPERTIES

  explicit TScrollingWinControl(TComponent* owner) : TWinControl(owner) {}

  // Scroll bars appear when the children reach beyond the client area (kept for the definitions; the
  // windows of this program are laid out to fit).
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  // Brings `control` into the visible part of the client area.
  virtual void ScrollInView(TControl* control) {}

 private:
  bool FAutoScroll = false;
};

}  // namespace tk
