// Colour tables and system palettes: a GIF colour table made into a logical palette and loaded from
// one, or from the colour table of the DIB a device context holds.
#pragma once

#include <span>
#include <vector>

#include "codecs/gif/GIFColorMap.h"
#include "codecs/gif/GIFSubImage.h"
#include "toolkit/graphics/GdiObjects.h"

namespace tk {

// A logical palette (version 0x300) of the colours with the given entry flags; the caller owns it.
// None for no colours.
HPALETTE MakePaletteHandle(std::span<const TGIFColor> colors, BYTE flags);
// The palette's entries as colours; empty for none.
std::vector<TGIFColor> PaletteGIFColors(HPALETTE palette);
// The table's `Count` entries with PC_NOCOLLAPSE; none for an empty table.
HPALETTE MakePalette(const TGIFColorMap& map);
// The table becomes up to 256 entries of the palette (their flags dropped); empty for none.
void LoadFromPalette(TGIFColorMap& map, HPALETTE palette);
// The table becomes the colour table of the DIB selected into `dc` (up to 256 entries); empty when the
// context holds no DIB with a colour table.
void LoadFromDC(TGIFColorMap& map, HDC dc);

// The frame's palette, kept by the frame: its rendered bitmap's palette when that has one, else the one
// made before, else a new one: the 216-colour cube when the picture dithers, the picture's palette
// (not kept) when the frame has no colour table of its own, else its colour table's.
HPALETTE GetFramePalette(TGIFSubImage* frame);
// The frame takes `palette` (owning it; none drops the kept one). A rendered bitmap with another palette
// is freed, and the picture learns that its palette changed.
void SetFramePalette(TGIFSubImage* frame, HPALETTE palette);

}  // namespace tk
