// Logical palettes: made from colour tables, read back, copied, and the toolkit's standard ones.
#pragma once

#include <span>
#include <vector>

#include "toolkit/imaging/DibFormat.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The 16 colours of the default palette for 4-bit images (the VGA colours in their usual order).
std::span<const TDibColor, 16> SystemPalette16Colors();

// A palette (LOGPALETTE version 0x300, no flags) of the given colours, or nil for none; the caller owns it.
HPALETTE CreatePaletteFromColors(std::span<const TDibColor> colors, BYTE flags = 0);
// The palette's entries as a colour table; empty for nil.
std::vector<TDibColor> PaletteColors(HPALETTE palette);
// A new palette with the same entries, or nil for nil; the caller owns it.
HPALETTE CopyPalette(HPALETTE palette);
// The default 16-colour palette; the caller owns it.
HPALETTE CreateSystemPalette16();
// The screen's halftone palette (CreateHalftonePalette on the screen DC); the caller owns it.
HPALETTE CreateScreenHalftonePalette();
// 256 grey levels, black first; the caller owns it.
HPALETTE CreateGreyPalette();
// The colours of the system palette in use (GetSystemPaletteEntries on the screen DC); on a screen
// without a palette, the stock default palette's 20 colours.
std::vector<TDibColor> SystemPaletteColors();

}  // namespace tk
