// What the title-button fades and the move and minimise animations ask of the parts beside them (the
// border window, the form pictures), filled by those parts' units at start-up; an empty slot means going
// on without that part's help.
//   if (TForm* window = BorderFormWindow(border)) ...
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TBitmap;
class TForm;
class TskBorderForm;

struct TFormAnimationCalls {
  // The layered window the border form shows; nil while it has none.
  TForm* (*BorderWindow)(TskBorderForm* border) = nullptr;
  // The picture the border window shows.
  TBitmap* (*BorderCache)(TskBorderForm* border) = nullptr;
  // A frozen border window keeps the picture it shows.
  void (*SetBorderFrozen)(TskBorderForm* border, bool frozen) = nullptr;
  void (*UpdatePosition)(TskBorderForm* border, bool repaint, Byte alpha) = nullptr;
  // Frees the border form's window; its next position update makes a new one.
  void (*FreeBorderWindow)(TskBorderForm* border) = nullptr;
};
TFormAnimationCalls& FormAnimationCalls();

// The border form's window, or nil.
TForm* BorderFormWindow(TskBorderForm* border);
// Its handle, or nil while it has none.
HWND BorderFormHandle(TskBorderForm* border);

}  // namespace tk
