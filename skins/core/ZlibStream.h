// The start of a zlib inflation stream, shared by packed skins and the PNG reader.
#pragma once

#include <zlib.h>

namespace tk {

// inflateInit on a zeroed (or caller-prepared) stream record: a zlib-wrapped stream with a 32 KiB
// window. Returns zlib's result unchanged; the caller checks it.
int InitInflateStream(z_stream& z);

}  // namespace tk
