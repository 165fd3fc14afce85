// Colour tables and system palettes.
#include "codecs/gif/win32/GIFPalettes.h"

#include <vector>

#include "toolkit/graphics/Palette.h"

namespace tk {

HPALETTE MakePaletteHandle(std::span<const TGIFColor> colors, BYTE flags) {
  std::vector<RGBQUAD> table;
  for (const TGIFColor& c : colors) table.push_back({c.Blue, c.Green, c.Red, 0});
  return CreatePaletteFromColors(table, flags);
}

HPALETTE MakePalette(const TGIFColorMap& map) {
  return MakePaletteHandle(std::span(map.Entries).first(static_cast<size_t>(map.Count)), PC_NOCOLLAPSE);
}

void LoadFromPalette(TGIFColorMap& map, HPALETTE palette) {
  const std::vector<RGBQUAD> table = PaletteColors(palette);
  map.LoadFromDIBTable(reinterpret_cast<const Byte*>(table.data()), static_cast<int>(table.size()));
}

void LoadFromDC(TGIFColorMap& map, HDC dc) {
  RGBQUAD table[256];
  const UINT n = dc ? GetDIBColorTable(dc, 0, 256, table) : 0;
  map.LoadFromDIBTable(reinterpret_cast<const Byte*>(table), static_cast<int>(n));
}

}  // namespace tk
