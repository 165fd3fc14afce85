// Freed 24- and 32-bit DIB sections kept a while for the next image of the same size: under Wine the
// first write to each page of a new section's memory costs more than painting it, and a form made again
// makes its images at the sizes it freed them.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

struct TDibInfo;

// A kept DIB section of `info`'s size and kind (24 or 32 bits, uncompressed), its pixel memory in *bits;
// nil when none is kept. Its pixels are whatever its last image left.
HBITMAP TakeKeptDib(const TDibInfo& info, void** bits);

// Keeps `bitmap`, a DIB section no device context holds, for TakeKeptDib when it is of such a kind and
// there is room; else deletes it.
void KeepOrDeleteDib(HBITMAP bitmap);

}  // namespace tk
