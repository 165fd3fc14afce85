// The skin engine's PNG pictures among the program's resources (type RCDATA), decoded by the second PNG
// reader.
#pragma once

#include "codecs/png/win32/PNGGraphic.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// The picture of RCDATA resource `name` of the program's module; EResNotFound "Resource <name> not found"
// when the program lacks it.
TOwned<TPNGGraphic> LoadPngResource(const char* name);

}  // namespace tk
