// The program's own icons as the shell shows its executable, small and large, for the title bars of
// skinned forms. Nothing sees them before a title asks, so each is taken on its first use rather than
// when the program starts; shut-down destroys what was taken.
#pragma once

#include "toolkit/graphics/Icon.h"

namespace tk {

// nullptr when the shell gives no icon for the executable.
TIcon* AppSmallIcon();
TIcon* AppLargeIcon();

void FreeApplicationIcons();

}  // namespace tk
