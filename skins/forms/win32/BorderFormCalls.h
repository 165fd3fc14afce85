// What the title-button fades and the minimise animation ask of a form's border window, filled by the
// border window's unit at start-up; an empty slot means a form without that window's help.
//   if (auto window = BorderFormCalls().Window) wnd = window(border);
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TBitmap;
class TskBorderForm;
class TsSkinProvider;

struct TBorderFormCalls {
  // The layered window the border form shows; nil while it has none.
  HWND (*Window)(TskBorderForm* border) = nullptr;
  // A frozen border window keeps the picture it shows.
  void (*SetFrozen)(TskBorderForm* border, bool frozen) = nullptr;
  void (*UpdatePosition)(TskBorderForm* border, bool repaint, Byte alpha) = nullptr;
  // Frees the provider's border window.
  void (*Free)(TsSkinProvider* provider) = nullptr;
};
TBorderFormCalls& BorderFormCalls();

// The border form's window, or nil.
HWND BorderFormWindow(TskBorderForm* border);

}  // namespace tk
