// Positions and sizes that come from documents and styles are computed in 64 bits and brought back into
// 32 bits by saturating, never by wrapping.
#pragma once

#include <algorithm>
#include <cstdint>

#include "toolkit/base/Types.h"

namespace tk {

inline Longint Clamp32(Int64 v) { return static_cast<Longint>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace tk
