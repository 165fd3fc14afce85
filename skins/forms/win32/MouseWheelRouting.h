// Where a wheel turn the form did not use goes: the deepest enabled windowed control under the cursor,
// which the system would not have picked (it sends the wheel to the focused window).
//   if (TWinControl* target = WinControlAtPoint(form, cursor)) target->DoMouseWheel(...);
#pragma once

#include "toolkit/rtl/Rect.h"

namespace tk {

class TWinControl;

// The deepest enabled, showing windowed control of `control` at `screenPoint`, going down through windowed
// children; `control` itself when no child lies there, nil when the point is outside it.
TWinControl* WinControlAtPoint(TWinControl* control, const TPoint& screenPoint);

}  // namespace tk
