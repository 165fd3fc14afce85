// The start of a zlib inflation stream.
#include "skins/core/ZlibStream.h"

namespace tk {

int InitInflateStream(z_stream& z) { return inflateInit(&z); }

}  // namespace tk
