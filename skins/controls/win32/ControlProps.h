// Published properties of controls of other libraries, set and read by name where they have them: the
// handlers of their grids and trees give them the skin's values without knowing their classes.
#pragma once

#include <string_view>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

class TControl;

// Sets the ordinal property when the control is there and has one of that name.
void SetOrdPropIfPresent(TControl* control, std::string_view name, Int64 value);
// The colour property as RGB; 0 when the control is nil or has no ordinal property of that name.
TColor GetColorPropRGB(TControl* control, std::string_view name);

}  // namespace tk
