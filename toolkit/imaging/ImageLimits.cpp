// The image size limits.
#include "toolkit/imaging/ImageLimits.h"

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
// Rejects negative or oversized dimensions by exception, letting zero pass.
const char* const SImageTooLarge = "Image of %d x %d pixels is too large";
const char* const SInvalidImageSize = "Invalid image size";
}  // namespace

void CheckImageSize(Int64 width, Int64 height) {
  if (width < 0 || height < 0) throw EInvalidGraphic(SInvalidImageSize);
  // Sides go first, keeping the product small; 16384 x 4096 is exactly the pixel limit and passes.
  if (width > MaxImageSide || height > MaxImageSide || width * height > MaxImagePixels)
    throw EInvalidGraphic(SImageTooLarge, {width, height});
}

}  // namespace tk
