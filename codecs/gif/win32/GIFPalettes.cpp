// Colour tables and system palettes.
#include "codecs/gif/win32/GIFPalettes.h"

#include <algorithm>
#include <vector>

namespace tk {

HPALETTE MakePaletteHandle(std::span<const TGIFColor> colors, BYTE flags) {
  const size_t n = std::min<size_t>(colors.size(), 256);
  if (n == 0) return nullptr;
  std::vector<Byte> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(n);
  for (size_t i = 0; i < n; ++i)
    palette->palPalEntry[i] = {colors[i].Red, colors[i].Green, colors[i].Blue, flags};
  return CreatePalette(palette);
}

HPALETTE MakePalette(const TGIFColorMap& map) {
  return MakePaletteHandle(std::span(map.Entries).first(static_cast<size_t>(map.Count)), PC_NOCOLLAPSE);
}

void LoadFromPalette(TGIFColorMap& map, HPALETTE palette) {
  map.Clear();
  PALETTEENTRY entries[256];
  const UINT n = palette ? GetPaletteEntries(palette, 0, 256, entries) : 0;
  map.Reserve(static_cast<int>(n));
  for (UINT i = 0; i < n; ++i) map.Entries[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
  map.Count = static_cast<int>(n);
  map.ColorsChanged();
}

void LoadFromDC(TGIFColorMap& map, HDC dc) {
  RGBQUAD table[256];
  const UINT n = dc ? GetDIBColorTable(dc, 0, 256, table) : 0;
  map.LoadFromDIBTable(reinterpret_cast<const Byte*>(table), static_cast<int>(n));
}

}  // namespace tk
