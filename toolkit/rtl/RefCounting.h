// What the reference-counted objects share, TInterfacedObject and the values that count their own
// references for speed: the message of a count that went wrong, and the count an object holds while its
// last release frees it (far from zero, so that a reference the destructor takes and drops again cannot
// free the object a second time).
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

extern const char* const SInvalidPointer;
inline constexpr Longint kDestroyingRefCount = Longint(1) << 30;

}  // namespace tk
