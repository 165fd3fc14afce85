// Colour tables and system palettes.
#include "codecs/gif/win32/GIFPalettes.h"

#include <vector>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/win32/GIFFrameBitmap.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/graphics/Palette.h"

namespace tk {

HPALETTE MakePaletteHandle(std::span<const TGIFColor> colors, BYTE flags) {
  std::vector<TDibColor> table;
  // DIB entries run blue, green, red, reserved: red 255, green 128, blue 0 is stored as 0, 128,
  // 255, 0.
  for (const TGIFColor& c : colors) table.push_back({c.Blue, c.Green, c.Red, 0});
  return CreatePaletteFromColors(table, flags);
}

std::vector<TGIFColor> PaletteGIFColors(HPALETTE palette) {
  std::vector<TGIFColor> colors;
  for (const TDibColor& q : PaletteColors(palette)) colors.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue});
  return colors;
}

HPALETTE MakePalette(const TGIFColorMap& map) {
  // Only the first `Count` entries go into the palette; what lies beyond them in `Entries` is not
  // part of the table.
  return MakePaletteHandle(std::span(map.Entries).first(static_cast<size_t>(map.Count)), PC_NOCOLLAPSE);
}

void LoadFromPalette(TGIFColorMap& map, HPALETTE palette) {
  const std::vector<TDibColor> table = PaletteColors(palette);
  map.LoadFromDIBTable(reinterpret_cast<const Byte*>(table.data()), static_cast<int>(table.size()));
}

void LoadFromDC(TGIFColorMap& map, HDC dc) {
  RGBQUAD table[256];
  // Without a context the count is 0, so the uninitialised `table` is passed on but none of its
  // entries count.
  const UINT n = dc ? GetDIBColorTable(dc, 0, 256, table) : 0;
  map.LoadFromDIBTable(reinterpret_cast<const Byte*>(table), static_cast<int>(n));
}

namespace {

class TGIFFramePalette : public TGIFFrameCache {
 public:
  explicit TGIFFramePalette(HPALETTE palette) : Handle(palette) {}
  TPaletteHandle Handle;
};

HPALETTE KeptPalette(const TGIFSubImage* frame) {
  const auto* kept = dynamic_cast<const TGIFFramePalette*>(frame->PaletteCache.get());
  return kept ? kept->Handle.Get() : nullptr;
}

TBitmap* RenderedBitmapOf(const TGIFSubImage* frame) {
  const auto* cache = dynamic_cast<const TGIFFrameBitmaps*>(frame->RenderCache.get());
  return cache ? cache->RenderedBitmap.get() : nullptr;
}

}  // namespace

HPALETTE GetFramePalette(TGIFSubImage* frame) {
  // A palette found here still belongs to the rendered bitmap; it is returned without being put in
  // PaletteCache, and goes when that bitmap does.
  if (TBitmap* bitmap = RenderedBitmapOf(frame); bitmap && bitmap->Palette()) return bitmap->Palette();
  if (HPALETTE kept = KeptPalette(frame)) return kept;
  HPALETTE made = nullptr;
  if (frame->Picture && frame->Picture->DoDither()) {
    made = MakePaletteHandle(NetscapePalette(), 0);
  } else if (frame->ColorTable->Count == 0) {
    auto* graphic = dynamic_cast<TGraphic*>(frame->Picture);
    // This palette belongs to the picture. Wrapping it in a TGIFFramePalette would give the handle
    // a second owner, so it is asked for anew on each call.
    return graphic ? graphic->Palette() : nullptr;
  } else {
    made = MakePalette(*frame->ColorTable);
  }
  // The frame now owns the handle and the caller only borrows it. The next call finds it through
  // KeptPalette.
  frame->PaletteCache = std::make_unique<TGIFFramePalette>(made);
  return made;
}

void SetFramePalette(TGIFSubImage* frame, HPALETTE palette) {
  // This test must precede the reset, which would otherwise free the very handle being set.
  // Passing none when none is kept also ends here, leaving a rendered bitmap in place.
  if (palette == KeptPalette(frame)) return;
  frame->PaletteCache.reset();
  auto* cache = dynamic_cast<TGIFFrameBitmaps*>(frame->RenderCache.get());
  if (cache && cache->RenderedBitmap && cache->RenderedBitmap->Palette() != palette) {
    cache->RenderedBitmap.reset();
    if (auto* graphic = dynamic_cast<TGraphic*>(frame->Picture)) {
      // The flag is set before Changed, so whoever is notified already sees the palette as
      // modified.
      graphic->SetPaletteModified(true);
      graphic->Changed(frame);
    }
  }
  if (palette) frame->PaletteCache = std::make_unique<TGIFFramePalette>(palette);
}

}  // namespace tk
