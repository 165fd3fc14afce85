// The system colours' current RGB values: GetSysColor on Windows, the classic Windows scheme on the host, so
// that portable code (style comparisons, HTML colours) resolves clWindowText and its kind in every build.
#pragma once

#include "toolkit/base/ColorValues.h"

namespace tk::platform {

// The RGB value of system colour `index` (COLOR_WINDOW, ...); black for an index the system lacks.
TColor GetSysColorRGB(int index);

// A system colour becomes the current RGB value of its index; every other value is returned unchanged.
inline TColor ColorToRGB(TColor color) { return IsSystemColor(color) ? GetSysColorRGB(color & 0xFF) : color; }

}  // namespace tk::platform
