// The edit buttons' glyphs: the program's PNG resources "SF", "SR", "SD", "SE" and "SC", in that order,
// each 48 x 16 pixels with alpha (three 16-pixel states side by side), loaded at start-up so that a
// program without them fails to start rather than at its first edit button.
#pragma once

#include <array>
#include <vector>

#include "codecs/png/win32/PNGGraphic.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

inline constexpr std::array<const char*, 5> kEditButtonGlyphNames = {"SF", "SR", "SD", "SE", "SC"};

// The glyphs as start-up loaded them, in the order of kEditButtonGlyphNames; empty before start-up and
// after shut-down. They are the items the alpha image list `EditButtonGlyphs` is to be built from: once
// that list exists, LoadEditButtonGlyphs hands them to it here and the list owns them.
const std::vector<TOwned<TPNGGraphic>>& EditButtonGlyphPictures();

// Start-up; a missing resource raises EResNotFound and leaves nothing loaded.
void LoadEditButtonGlyphs();
void FreeEditButtonGlyphs();

}  // namespace tk
