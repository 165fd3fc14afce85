// The pixels an image file of a skin declares in its header, read before it is decoded: a budget that
// counted decoded images let a run-length bitmap of 153 bytes decode to 64 Mi pixels first.
#pragma once

#include <span>

#include "toolkit/base/Types.h"

namespace tk {

// Width times height as the header of a BMP, PNG or JPEG file says, and for a JPEG of several scans the
// coefficients its decoder holds beside the image, counted as 4-byte pixels; 0 for bytes of any other kind
// (their decoder refuses them). A header the decoder would refuse raises EInvalidGraphic as the decoder does.
Int64 DeclaredImagePixels(std::span<const Byte> file);

}  // namespace tk
