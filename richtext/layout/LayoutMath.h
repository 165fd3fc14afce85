// Layout arithmetic on positions and sizes that come from documents and styles: computed in 64 bits and
// brought back into 32 bits by saturating, never by wrapping.
#pragma once

#include <algorithm>
#include <cstdint>

#include "toolkit/base/Types.h"

namespace tk {

inline Longint Clamp32(Int64 v) { return static_cast<Longint>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX)); }
// Positions accumulate down a document: sums saturate.
inline Longint Sum(Longint a, Int64 b) { return Clamp32(a + b); }

}  // namespace tk
