// Layout arithmetic on positions and sizes that come from documents and styles: computed in 64 bits and
// brought back into 32 bits by saturating, never by wrapping.
#pragma once

#include "richtext/model/SaturatingMath.h"
#include "toolkit/base/Types.h"

namespace tk {

// Positions accumulate down a document: sums saturate.
inline Longint Sum(Longint a, Int64 b) { return Clamp32(a + b); }

}  // namespace tk
