// The edit buttons' glyphs: the program's PNG resources "SF", "SR", "SD", "SE" and "SC", in that order,
// each 48 x 16 pixels with alpha (three 16-pixel states side by side), as one alpha image list. Start-up
// finds the five resources, so that a program without them fails to start rather than at its first edit
// button; the list and its system list are made from them on the first use, since nothing draws an edit
// button before (making the system list at start-up cost more than the rest of the skins' start-up
// together, and loaded the common controls before the program's window showed).
#pragma once

#include <array>

#include "skins/core/win32/AlphaImageList.h"

namespace tk {

inline constexpr std::array<const char*, 5> kEditButtonGlyphNames = {"SF", "SR", "SD", "SE", "SC"};

// The glyphs in the order of kEditButtonGlyphNames, the system list made (on the first call after
// start-up); nullptr before start-up and after shut-down.
TsAlphaImageList* EditButtonGlyphs();

// Start-up; a missing resource raises EResNotFound and leaves nothing made.
void LoadEditButtonGlyphs();
void FreeEditButtonGlyphs();

}  // namespace tk
