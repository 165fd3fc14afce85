// The image sizes a loader or a caller may ask for. Every reader checks the sizes a file announces
// against them before it allocates, so that no file can ask for an absurd allocation.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

constexpr int MaxImageSide = 16384;
constexpr Int64 MaxImagePixels = Int64{64} * 1024 * 1024;

// Raises EInvalidGraphic unless 0 <= width, height <= MaxImageSide and width x height <= MaxImagePixels.
void CheckImageSize(Int64 width, Int64 height);

}  // namespace tk
