// The border window's slots.
#include "skins/forms/win32/BorderFormCalls.h"

namespace tk {

TBorderFormCalls& BorderFormCalls() {
  // Made on the first call, so units can fill their slots during start-up in whatever order they
  // run.
  static TBorderFormCalls calls;
  return calls;
}

HWND BorderFormWindow(TskBorderForm* border) {
  auto window = BorderFormCalls().Window;
  return border && window ? window(border) : nullptr;
}

}  // namespace tk
