// The control under the mouse, as the manager tracks it: the windowed one (a window handle) and the graphic
// one, each told when it gains or loses the mouse so that it repaints its hot look.
//   SetHotControl(DefaultManager, wnd);            // wnd gets "mouse entered", the previous one "left"
//   SetHotGraphicControl(DefaultManager, button);  // the windowed hot control is forgotten, untold
//   RegisterHotControl();                          // once: the skin links reach SetHotControl through it
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TGraphicControl;
class TsSkinManager;

// Makes `wnd` (nil: none) `manager`'s hot control: the previous hot window gets the mouse-leave
// sub-command and `wnd` the mouse-enter one, each with the manager. A hot graphic control that still has
// the mouse keeps it from changing.
void SetHotControl(TsSkinManager* manager, HWND wnd);
// Makes `control` (borrowed; nil: none) `manager`'s hot graphic control: a new one clears the hot windowed
// control without telling it, the previous graphic control gets the mouse-leave sub-command. Clearing it
// does nothing while that control's skin data says the mouse is still inside.
void SetHotGraphicControl(TsSkinManager* manager, TGraphicControl* control);
// Makes SetHotControl the managers' service.
void RegisterHotControl();

}  // namespace tk
