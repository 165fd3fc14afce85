// The skin library's program-wide switches.
#include "skins/core/SkinSwitches.h"

namespace tk {

bool GraphicControlsPaintedApart = false;
bool OpaqueIcons = false;

}  // namespace tk
