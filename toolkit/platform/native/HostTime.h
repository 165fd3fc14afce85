// What the host's clock and the platform's file times share.
#pragma once

#include "toolkit/base/Types.h"

namespace tk::platform::host {

// Seconds from 1601-01-01, where file times count from in 100-nanosecond units, to 1970-01-01, where the
// host's seconds count from.
inline constexpr Int64 kFileTimeUnixDelta = 11644473600;

}  // namespace tk::platform::host
