// Palette construction and reading.
#include "toolkit/graphics/Palette.h"

#include <algorithm>

#include "toolkit/base/Types.h"
#include "toolkit/graphics/GdiObjects.h"

namespace tk {

// Converts between GDI logical palettes and colour tables, and makes the standard palettes.
// CreatePaletteFromColors does the building for the copied, 16-colour and grey palettes, while the
// halftone palette comes straight from GDI. PaletteColors is the way back. A table entry has blue
// first and a PALETTEENTRY red first, so each conversion swaps the order.
std::span<const TDibColor, 16> SystemPalette16Colors() {
  // Blue comes first, so entry 1, {0, 0, 128, 0}, is dark red.
  static constexpr TDibColor kColors[16] = {
      {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
      {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
      {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
      {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};
  return std::span<const TDibColor, 16>(kColors);
}

HPALETTE CreatePaletteFromColors(std::span<const TDibColor> colors, BYTE flags) {
  if (colors.empty()) return nullptr;
  // Colours past the 256th are dropped.
  const size_t n = std::min<size_t>(colors.size(), 256);
  // LOGPALETTE already contains one entry, so the buffer has one to spare.
  std::vector<Byte> memory(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(memory.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (size_t i = 0; i < n; ++i)
    lp->palPalEntry[i] = {colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, flags};
  return CreatePalette(lp);
}

std::vector<TDibColor> PaletteColors(HPALETTE palette) {
  if (!palette) return {};
  WORD count = 0;
  // For a palette, GetObjectA yields just a WORD, the number of entries.
  if (!GetObjectA(palette, sizeof(count), &count) || count == 0) return {};
  std::vector<PALETTEENTRY> entries(count);
  // The count becomes the number really read, so a failed read gives an empty table.
  count = static_cast<WORD>(GetPaletteEntries(palette, 0, count, entries.data()));
  std::vector<TDibColor> colors(count);
  for (WORD i = 0; i < count; ++i) colors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return colors;
}

HPALETTE CopyPalette(HPALETTE palette) {
  if (!palette) return nullptr;
  // Entry flags are not carried over: the colour table has no place for them, so the copy's are 0.
  return CreatePaletteFromColors(PaletteColors(palette));
}

HPALETTE CreateSystemPalette16() { return CreatePaletteFromColors(SystemPalette16Colors()); }

HPALETTE CreateScreenHalftonePalette() {
  TWindowDC screen;
  return CreateHalftonePalette(screen.Get());
}

HPALETTE CreateGreyPalette() {
  std::vector<TDibColor> colors(256);
  for (int i = 0; i < 256; ++i) colors[i] = {Byte(i), Byte(i), Byte(i), 0};
  return CreatePaletteFromColors(colors);
}

std::vector<TDibColor> SystemPaletteColors() {
  TWindowDC screen;
  if (GetDeviceCaps(screen.Get(), RASTERCAPS) & RC_PALETTE) {
    std::vector<PALETTEENTRY> entries(256);
    const UINT n = GetSystemPaletteEntries(screen.Get(), 0, 256, entries.data());
    std::vector<TDibColor> colors(n);
    for (UINT i = 0; i < n; ++i) colors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return colors;
  }
  // A stock object is not owned, so it is read and not deleted.
  return PaletteColors(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
}

}  // namespace tk
