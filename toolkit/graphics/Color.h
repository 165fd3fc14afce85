// TColor: the named and system colours, their conversion to RGB, and (through ColorNames.h) their names.
#pragma once

#include "toolkit/base/ColorValues.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/rtl/ColorNames.h"

namespace tk {

// Resolving a system colour is the platform's.
using platform::ColorToRGB;

// The image-list API's own "none" and "default" (CLR_NONE, CLR_DEFAULT).
constexpr Cardinal clrImageListNone = 0xFFFFFFFFu;
constexpr Cardinal clrImageListDefault = 0xFF000000u;

// CLR_NONE becomes clNone and CLR_DEFAULT clDefault; other values are RGB colours already.
TColor ImageListColorToColor(Cardinal color);
// The reverse, for handing a colour to the image-list API (system colours resolved).
Cardinal ColorToImageListColor(TColor color);

}  // namespace tk
