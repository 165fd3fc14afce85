// The Boolean of one control class of another library whose window is rebuilt whenever it changes: the
// skin's grid handler switches it off and on again when the skin goes, so that the control builds its
// window anew in its native look. The library names the class and its published Boolean once.
//   RegisterRecreateFlag(TSomeGrid::ClassType(), "Flat");
//   const bool flag = GetRecreateFlag(grid);
//   SetRecreateFlag(grid, false);   // the window is made again
//   SetRecreateFlag(grid, flag);
#pragma once

#include <string_view>

#include "toolkit/rtl/Object.h"

namespace tk {

class TControl;

// The class (and its descendants) whose published Boolean `property` is the flag; nil forgets it.
void RegisterRecreateFlag(TClass cls, std::string_view property);
// The control is of the registered class.
bool HasRecreateFlag(TControl* control);
// The flag's value; false for a control without it.
bool GetRecreateFlag(TControl* control);
// Stores `value` in the flag and, when that changed it, recreates the control's window. Nothing for a
// control without the flag.
void SetRecreateFlag(TControl* control, bool value);

}  // namespace tk
