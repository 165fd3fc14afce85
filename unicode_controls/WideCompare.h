// The wide locale comparison of the Unicode layer.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Compares in the user's default locale (CompareStringW), or, where the system lacks the wide calls,
// both texts converted to 8-bit (CompareStringA): below, at or above zero.
int WideLocaleCompare(std::u16string_view a, std::u16string_view b, bool ignoreCase);

}  // namespace tk
