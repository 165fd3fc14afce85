// The error that ends a skin load when the skin's data breaks a rule the loader relies on.
#pragma once

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Raised for a packed skin that is truncated or whose counts, names or sizes are out of bounds, and for
// skin text whose image values would divide by zero. Whoever runs the load treats it as any exception of
// a load: the load ends with no partial skin.
TK_DECLARE_EXCEPTION(ESkinLoadError, Exception)

}  // namespace tk
