// The deepest windowed control under a point, which a wheel turn the form left unanswered goes to.
#include "skins/forms/win32/MouseWheelRouting.h"

#include "toolkit/controls/WinControl.h"

namespace tk {

TWinControl* WinControlAtPoint(TWinControl* control, const TPoint& screenPoint) {
  if (!control || !control->HandleAllocated()) return nullptr;
  TWinControl* found = nullptr;
  for (TWinControl* at = control; at;) {
    RECT r{};
    GetWindowRect(at->Handle(), &r);
    if (!PtInRect(&r, POINT{screenPoint.X, screenPoint.Y})) break;
    found = at;
    const TPoint client = at->ScreenToClient(screenPoint);
    at = dynamic_cast<TWinControl*>(
        at->ControlAtPos(client, /*allowDisabled=*/false, /*allowWinControls=*/true));
    if (at && !at->HandleAllocated()) break;
  }
  return found;
}

}  // namespace tk
