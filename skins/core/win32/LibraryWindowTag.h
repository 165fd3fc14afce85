// The Tag of the skin library's own windows (border windows, fades, cover and glow windows) and of any
// control the application wants left alone: nothing skins a window that carries it.
//   if (control->Tag() == kLibraryWindowTag) return;
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr Longint kLibraryWindowTag = -98;

}  // namespace tk
