// The codecs' image buffer lives in the toolkit's imaging layer; this name is kept for the includes that
// still use it.
#pragma once

#include "toolkit/imaging/ImageBuffer.h"
