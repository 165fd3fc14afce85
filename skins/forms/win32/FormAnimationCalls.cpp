// The animations' slots.
#include "skins/forms/win32/FormAnimationCalls.h"

#include "toolkit/controls/Form.h"

namespace tk {

// Keeps one table of function slots, built on first use, and reads it through helpers that give
// nil for a nil border, an empty slot or an unallocated handle.
TFormAnimationCalls& FormAnimationCalls() {
  static TFormAnimationCalls calls;
  return calls;
}

TForm* BorderFormWindow(TskBorderForm* border) {
  auto window = FormAnimationCalls().BorderWindow;
  return border && window ? window(border) : nullptr;
}

HWND BorderFormHandle(TskBorderForm* border) {
  TForm* window = BorderFormWindow(border);
  return window && window->HandleAllocated() ? window->Handle() : nullptr;
}

}  // namespace tk
