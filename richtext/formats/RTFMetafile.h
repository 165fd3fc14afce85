// The one bitmap of a Windows metafile that does nothing but draw it, found by a checked walk of the
// metafile's records.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// The device-independent bitmap (header, colours and bits) of a metafile whose records only set up the
// drawing and draw exactly one bitmap; empty for any other metafile, and for one whose header or record
// sizes do not fit its data (the walk stops at the first bad record).
std::string_view FindRTFMetafileBitmap(std::string_view metafile);

}  // namespace tk
