// The shadow templates of skins that bring none: the program's PNG resources "skSHDA" (active windows)
// and "skSHDI" (inactive ones), 33 x 33 pixels with alpha, loaded at start-up.
#pragma once

#include "codecs/png/win32/PNGGraphic.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// nullptr before start-up and after shut-down.
extern TOwned<TPNGGraphic> DefaultActiveShadow;
extern TOwned<TPNGGraphic> DefaultInactiveShadow;

// Start-up; a missing resource raises EResNotFound and leaves neither loaded.
void LoadDefaultShadows();
void FreeDefaultShadows();

}  // namespace tk
