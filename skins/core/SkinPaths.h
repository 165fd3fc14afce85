// Skin folder paths as the skin settings give them: with or without their last backslash.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// The path ending in one backslash: a trailing '/' becomes '\', a lone drive letter gets ":\", an empty
// path stays empty.
WideString NormalizeDirPath(const WideString& path);

}  // namespace tk
