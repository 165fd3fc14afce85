// Colour reduction: palettes, lookups, ditherers, the octree quantizer and the reduction itself.
#include "codecs/gif/ColorReduction.h"

#include <algorithm>
#include <climits>

#include "toolkit/rtl/Math.h"

namespace tk {

// Turns a picture of four-byte pixels into palette indices. ReduceToIndices fixes the palette,
// pairs it with a colour lookup and runs the pixels through a dither engine, which asks the lookup
// for an entry and, in the diffusing engines, carries the error on to later pixels. Lookups that
// compute an index instead of searching depend on the entry order of their palette function. The
// engine holds the column and direction, so pixels must be fed in its order, with NextRow after
// each full row. For palettes made from the picture, an octree gathers the colours first.
std::vector<TGIFColor> NetscapePalette() {
  std::vector<TGIFColor> p;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back({Byte(r * 51), Byte(g * 51), Byte(b * 51)});
  return p;
}

// Entry i is grey level i, which lets TGrayScaleLookup return the level itself as the index.
std::vector<TGIFColor> GrayPalette() {
  std::vector<TGIFColor> p;
  for (int i = 0; i < 256; ++i) p.push_back({Byte(i), Byte(i), Byte(i)});
  return p;
}

std::vector<TGIFColor> BlackWhitePalette() { return {{0, 0, 0}, {255, 255, 255}}; }

std::vector<TGIFColor> SystemGrayPalette() {
  return {{0, 0, 0}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}};
}

// The order matters: QuantizedPalette puts the first ten at the bottom of a 256-entry palette and
// the last ten at its top.
std::vector<TGIFColor> Windows20Palette() {
  return {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
          {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
          {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
          {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
}

// Keeps at most 256 entries, so an index fits a byte. The inverse table has a cell for each
// combination of the channels' top five bits, 32 * 32 * 32 = 32768, with -1 for unknown. Cells
// that hold a palette colour are seeded here, the first entry winning; MapColor fills others on
// demand.
TFastColorLookup::TFastColorLookup(std::span<const TGIFColor> palette)
    : TColorLookup(static_cast<int>(std::min<size_t>(palette.size(), 256))),
      FEntries(palette.begin(), palette.begin() + ColorCount),
      FInverse(32768, -1) {
  for (int i = 0; i < ColorCount; ++i) {
    const TGIFColor& c = FEntries[static_cast<size_t>(i)];
    short& cell = FInverse[static_cast<size_t>((c.Red >> 3) + (c.Green >> 3) * 32 + (c.Blue >> 3) * 1024)];
    if (cell < 0) cell = static_cast<short>(i);
  }
}

// The first colour asked for in an unknown cell is searched by the sum of channel differences, and
// the result then answers for all 512 colours of that cell, so an answer can depend on earlier
// calls. For (200, 100, 50) the cell is 25 + 12 * 32 + 6 * 1024 = 6553.
Byte TFastColorLookup::MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  short& cell = FInverse[static_cast<size_t>((r >> 3) + (g >> 3) * 32 + (b >> 3) * 1024)];
  if (cell < 0) {
    int best = 196608, index = 0;
    for (int i = 0; i < ColorCount; ++i) {
      const TGIFColor& c = FEntries[static_cast<size_t>(i)];
      const int d = std::abs(c.Red - r) + std::abs(c.Green - g) + std::abs(c.Blue - b);
      if (d < best) {
        best = d;
        index = i;
      }
    }
    cell = static_cast<short>(index);
  }
  chosen = ColorCount > 0 ? FEntries[static_cast<size_t>(cell)] : TGIFColor{};
  return static_cast<Byte>(cell);
}

TSlowColorLookup::TSlowColorLookup(std::span<const TGIFColor> palette)
    : TColorLookup(static_cast<int>(std::min<size_t>(palette.size(), 256))),
      FEntries(palette.begin(), palette.begin() + ColorCount) {}

// Searches the whole palette by squared distance on each call and remembers nothing, so earlier
// calls have no influence. On a tie the lower index wins, because only a smaller distance replaces
// the best.
Byte TSlowColorLookup::MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  int best = INT_MAX, index = 0;
  for (int i = 0; i < ColorCount; ++i) {
    const TGIFColor& c = FEntries[static_cast<size_t>(i)];
    const int d = (c.Red - r) * (c.Red - r) + (c.Green - g) * (c.Green - g) + (c.Blue - b) * (c.Blue - b);
    if (d < best) {
      best = d;
      index = i;
    }
  }
  chosen = ColorCount > 0 ? FEntries[static_cast<size_t>(index)] : TGIFColor{};
  return static_cast<Byte>(index);
}

// Computes the index in NetscapePalette's order, red changing slowest. Adding 3 starts each step
// three below a multiple of 51: 47 gives 0, 48 gives 1, and 255 gives 258 / 51 = 5. So (255, 48,
// 0) becomes 5 * 36 + 1 * 6 + 0 = 186.
Byte TNetscapeColorLookup::MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  const int ri = (r + 3) / 51, gi = (g + 3) / 51, bi = (b + 3) / 51;
  chosen = {Byte(ri * 51), Byte(gi * 51), Byte(bi * 51)};
  return static_cast<Byte>(ri * 36 + gi * 6 + bi);
}

Byte TGrayScaleLookup::MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  // The weights add up to 256, so white stays 255 after the shift; pure red gives 19635 >> 8 = 76.
  const Byte y = static_cast<Byte>((r * 77 + g * 150 + b * 29) >> 8);
  chosen = {y, y, y};
  return y;
}

Byte TMonochromeLookup::MapColor(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  // 32512 is 127 * 256: a grey of 127 is still black, 128 is white.
  const bool white = r * 77 + g * 150 + b * 29 > 32512;
  chosen = white ? TGIFColor{255, 255, 255} : TGIFColor{0, 0, 0};
  return white ? 1 : 0;
}

Byte TDitherEngine::DitherPixel(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  const Byte index = ColorMapper->MapColor(r, g, b, chosen);
  Position += Step;
  return index;
}

// Rows run in alternating directions. After a row of width 4 walked to the right, Position is 4
// and the next row starts at 3, going left.
void TDitherEngine::NextRow() {
  Step = -Step;
  Position = Step > 0 ? 0 : RowWidth - 1;
}

// Sizes the error rows from the weights: one row more than the deepest weight reaches down, and on
// both sides as many spare columns as the widest reaches. The padding takes errors that fall off
// the picture's edges without a range test.
TErrorDiffusionDitherer::TErrorDiffusionDitherer(int rowWidth, TColorLookup* lookup, int divisor,
                                                 std::vector<TWeight> weights)
    : TDitherEngine(rowWidth, lookup), FDivisor(divisor), FWeights(std::move(weights)) {
  int rows = 1;
  for (const TWeight& w : FWeights) {
    rows = std::max(rows, w.Row + 1);
    FPad = std::max(FPad, std::abs(w.Column));
  }
  FRows.resize(static_cast<size_t>(rows));
  for (auto& row : FRows)
    for (auto& channel : row) channel.assign(static_cast<size_t>(rowWidth + 2 * FPad), 0);
}

// Errors are stored multiplied by their weights and divided only when a pixel takes them up. With
// Floyd-Steinberg, a grey of 100 mapped to black leaves 100 * 7 = 700 for the next pixel, which is
// raised by (700 + 8) / 16 = 44.
Byte TErrorDiffusionDitherer::DitherPixel(Byte r, Byte g, Byte b, TGIFColor& chosen) {
  const size_t at = static_cast<size_t>(Position + FPad);
  const Byte in[3] = {r, g, b};
  int v[3];
  for (int c = 0; c < 3; ++c) {
    // Signed division truncating toward zero, after rounding by half the divisor.
    v[c] = std::clamp(in[c] + (FRows[0][static_cast<size_t>(c)][at] + FDivisor / 2) / FDivisor, 0, 255);
  }
  const Byte index = ColorMapper->MapColor(Byte(v[0]), Byte(v[1]), Byte(v[2]), chosen);
  // Measured from the clamped value, so whatever went beyond 0 to 255 is dropped instead of piling
  // up along the row.
  const int e[3] = {v[0] - chosen.Red, v[1] - chosen.Green, v[2] - chosen.Blue};
  for (const TWeight& w : FWeights) {
    // Step mirrors the weights on rows walked leftwards, so a weight ahead falls on a pixel still
    // to come.
    const long column = static_cast<long>(at) + static_cast<long>(w.Column) * Step;
    for (int c = 0; c < 3; ++c)
      if (e[c] != 0)
        FRows[static_cast<size_t>(w.Row)][static_cast<size_t>(c)][static_cast<size_t>(column)] +=
            e[c] * w.Weight;
  }
  Position += Step;
  return index;
}

void TErrorDiffusionDitherer::NextRow() {
  // The current row's errors are spent: it is cleared and comes back as the last row below.
  for (auto& channel : FRows.front()) std::fill(channel.begin(), channel.end(), 0);
  std::rotate(FRows.begin(), FRows.begin() + 1, FRows.end());
  TDitherEngine::NextRow();
}

// Each triple is rows down, columns ahead and weight. Here and in the ditherers below the weights
// add up to the divisor, so the whole error is handed on: 7 + 3 + 5 + 1 = 16.
TFloydSteinbergDitherer::TFloydSteinbergDitherer(int w, TColorLookup* l)
    : TErrorDiffusionDitherer(w, l, 16, {{0, 1, 7}, {1, -1, 3}, {1, 0, 5}, {1, 1, 1}}) {}
TStuckiDitherer::TStuckiDitherer(int w, TColorLookup* l)
    : TErrorDiffusionDitherer(w, l, 42,
                              {{0, 1, 8},
                               {0, 2, 4},
                               {1, -2, 2},
                               {1, -1, 4},
                               {1, 0, 8},
                               {1, 1, 4},
                               {1, 2, 2},
                               {2, -2, 1},
                               {2, -1, 2},
                               {2, 0, 4},
                               {2, 1, 2},
                               {2, 2, 1}}) {}
TSierraDitherer::TSierraDitherer(int w, TColorLookup* l)
    : TErrorDiffusionDitherer(w, l, 32,
                              {{0, 1, 5},
                               {0, 2, 3},
                               {1, -2, 2},
                               {1, -1, 4},
                               {1, 0, 5},
                               {1, 1, 4},
                               {1, 2, 2},
                               {2, -1, 2},
                               {2, 0, 3},
                               {2, 1, 2}}) {}
TJaJuNiDitherer::TJaJuNiDitherer(int w, TColorLookup* l)
    : TErrorDiffusionDitherer(w, l, 48,
                              {{0, 1, 7},
                               {0, 2, 5},
                               {1, -2, 3},
                               {1, -1, 5},
                               {1, 0, 7},
                               {1, 1, 5},
                               {1, 2, 3},
                               {2, -2, 1},
                               {2, -1, 3},
                               {2, 0, 5},
                               {2, 1, 3},
                               {2, 2, 1}}) {}
TSteveArcheDitherer::TSteveArcheDitherer(int w, TColorLookup* l)
    : TErrorDiffusionDitherer(w, l, 200,
                              {{0, 2, 32},
                               {1, -3, 12},
                               {1, -1, 26},
                               {1, 1, 30},
                               {1, 3, 16},
                               {2, -2, 12},
                               {2, 0, 26},
                               {2, 2, 12},
                               {3, -3, 5},
                               {3, -1, 12},
                               {3, 1, 12},
                               {3, 3, 5}}) {}
TBurkesDitherer::TBurkesDitherer(int w, TColorLookup* l)
    : TErrorDiffusionDitherer(
          w, l, 32, {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2}}) {}

// The engine gets the lookup as a bare pointer, so the caller must keep it alive. A method outside
// the list gives null.
std::unique_ptr<TDitherEngine> MakeDitherer(TDitherMethod method, int w, TColorLookup* l) {
  switch (method) {
    case dtNearest:
      return std::make_unique<TDitherEngine>(w, l);
    case dtFloydSteinberg:
      return std::make_unique<TFloydSteinbergDitherer>(w, l);
    case dtStucki:
      return std::make_unique<TStuckiDitherer>(w, l);
    case dtSierra:
      return std::make_unique<TSierraDitherer>(w, l);
    case dtJarvis:
      return std::make_unique<TJaJuNiDitherer>(w, l);
    case dtStevensonArce:
      return std::make_unique<TSteveArcheDitherer>(w, l);
    case dtBurkes:
      return std::make_unique<TBurkesDitherer>(w, l);
  }
  return nullptr;
}

// Count and sums are gathered in leaves, whose colour is the average. A parent owns its children;
// NextReducible owns nothing and chains the inner nodes of one level for MergeDeepest.
struct TColorQuantizer::TOctreeNode {
  bool Leaf = false;
  Cardinal HitCount = 0, SumRed = 0, SumGreen = 0, SumBlue = 0;
  std::array<std::unique_ptr<TOctreeNode>, 8> ChildNodes;
  TOctreeNode* NextReducible = nullptr;
};

TColorQuantizer::TColorQuantizer(int maxColors, int colorBits)
    : FTargetColors(std::max(maxColors, 1)), FTreeDepth(std::clamp(colorBits, 1, 8)) {}

TColorQuantizer::~TColorQuantizer() = default;

// Goes down by one bit of each channel per level, top bit first, creating nodes on the way. (200,
// 100, 50) has top bits 1, 0, 0 and takes child 4; the next bits 1, 1, 0 lead to child 6. A leaf
// ends the walk even above FTreeDepth, since merging may have turned an inner node into one.
void TColorQuantizer::Insert(std::unique_ptr<TOctreeNode>& slot, Byte r, Byte g, Byte b, int level) {
  if (!slot) {
    slot = std::make_unique<TOctreeNode>();
    if (level == FTreeDepth) {
      slot->Leaf = true;
      ++FLeaves;
    } else {
      slot->NextReducible = FReducible[static_cast<size_t>(level)];
      FReducible[static_cast<size_t>(level)] = slot.get();
    }
  }
  TOctreeNode* node = slot.get();
  if (node->Leaf) {
    ++node->HitCount;
    node->SumRed += r;
    node->SumGreen += g;
    node->SumBlue += b;
    return;
  }
  const int bit = 7 - level;
  const int index = 4 * ((r >> bit) & 1) + 2 * ((g >> bit) & 1) + ((b >> bit) & 1);
  Insert(node->ChildNodes[static_cast<size_t>(index)], r, g, b, level + 1);
}

// Folds the children of one inner node into it. Taking the deepest level that still has inner
// nodes ensures that the children are leaves, so no node still chained in a list is freed.
void TColorQuantizer::MergeDeepest() {
  int level = FTreeDepth - 1;
  while (level > 0 && !FReducible[static_cast<size_t>(level)]) --level;
  TOctreeNode* node = FReducible[static_cast<size_t>(level)];
  if (!node) return;
  FReducible[static_cast<size_t>(level)] = node->NextReducible;
  int children = 0;
  for (auto& child : node->ChildNodes) {
    if (!child) continue;
    node->HitCount += child->HitCount;
    node->SumRed += child->SumRed;
    node->SumGreen += child->SumGreen;
    node->SumBlue += child->SumBlue;
    child.reset();
    ++children;
  }
  node->Leaf = true;
  // The children go and the node becomes a leaf: three children lower the count by two, a single
  // one by none, which is why AddColor repeats the merge.
  FLeaves -= children - 1;
}

void TColorQuantizer::AddColor(Byte r, Byte g, Byte b) {
  Insert(FRoot, r, g, b, 0);
  while (FLeaves > FTargetColors) MergeDeepest();
}

// The fourth byte of each pixel is ignored.
void TColorQuantizer::AddImage(const TImageBuffer& image) {
  for (size_t i = 0; i + 3 < image.Pixels.size(); i += 4)
    AddColor(image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2]);
}

// Returns the number of leaves even when the table is shorter. Leaves beyond its end are not
// stored, and entries beyond the last leaf keep what they held.
int TColorQuantizer::FillColorTable(std::vector<TGIFColor>& table) const {
  int count = 0;
  auto walk = [&](auto& self, const TOctreeNode* node) -> void {
    if (!node) return;
    if (node->Leaf) {
      const Cardinal n = node->HitCount;
      const TGIFColor c =
          n ? TGIFColor{Byte(node->SumRed / n), Byte(node->SumGreen / n), Byte(node->SumBlue / n)}
            : TGIFColor{};
      if (static_cast<size_t>(count) < table.size()) table[static_cast<size_t>(count)] = c;
      ++count;
      return;
    }
    for (const auto& child : node->ChildNodes) self(self, child.get());
  };
  walk(walk, FRoot.get());
  return count;
}

// With system colours the palette has 256 entries: 0 to 9 and 246 to 255 are fixed, and the
// quantizer fills up to 236 between them. Entries it does not need keep their default colour, so
// the palette does not shrink for a picture with few colours.
std::vector<TGIFColor> QuantizedPalette(const TImageBuffer& image, int colors, int colorBits,
                                        bool withSystemColors) {
  std::vector<TGIFColor> palette(static_cast<size_t>(withSystemColors ? 256 : std::clamp(colors, 1, 256)));
  int first = 0;
  if (withSystemColors) {
    const auto system = Windows20Palette();
    std::copy(system.begin(), system.begin() + 10, palette.begin());
    std::copy(system.begin() + 10, system.end(), palette.begin() + 246);
    colors = 236;
    first = 10;
  }
  TColorQuantizer quantizer(colors, colorBits);
  quantizer.AddImage(image);
  std::vector<TGIFColor> table(static_cast<size_t>(colors));
  quantizer.FillColorTable(table);
  std::copy(table.begin(), table.end(), palette.begin() + first);
  return palette;
}

// False comes back for rdNone, an unknown method or ditherer, and an empty palette. The palette
// may already be replaced by then, but the indices are untouched until both lookup and engine
// exist.
bool ReduceToIndices(const TImageBuffer& image, TReductionMethod method, TDitherMethod dither,
                     int quantizeBits, std::span<const TGIFColor> given, std::vector<TGIFColor>& palette,
                     std::vector<Byte>& indices) {
  std::unique_ptr<TColorLookup> lookup;
  switch (method) {
    case rdNone:
      return false;
    case rdWindows20:
      palette = Windows20Palette();
      break;
    case rdWindowsHalftone:
    case rdPalette:
      palette.assign(given.begin(), given.end());
      break;
    case rdWindowsGray:
      palette = SystemGrayPalette();
      break;
    case rdMonochrome:
      palette = BlackWhitePalette(), lookup = std::make_unique<TMonochromeLookup>();
      break;
    case rdGrayScale:
      palette = GrayPalette(), lookup = std::make_unique<TGrayScaleLookup>();
      break;
    case rdNetscape:
      palette = NetscapePalette(), lookup = std::make_unique<TNetscapeColorLookup>();
      break;
    case rdQuantize:
      palette = QuantizedPalette(image, 1 << std::clamp(quantizeBits, 1, 8), 8, false);
      lookup = std::make_unique<TFastColorLookup>(palette);
      break;
    case rdQuantizeWindows:
      palette = QuantizedPalette(image, 256, 8, true);
      break;
    default:
      return false;
  }
  if (!lookup) lookup = std::make_unique<TSlowColorLookup>(palette);
  if (lookup->ColorCount == 0) return false;
  auto engine = MakeDitherer(dither, image.Width, lookup.get());
  if (!engine) return false;
  indices.assign(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height), 0);
  TGIFColor chosen;
  for (int y = 0; y < image.Height; ++y) {
    for (int n = 0; n < image.Width; ++n) {
      // Read before DitherPixel moves it on. On rows walked leftwards x falls while n rises, so n
      // only counts pixels.
      const int x = engine->Position;
      const Byte* p = image.Pixel(x, y);
      indices[static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)] =
          engine->DitherPixel(p[0], p[1], p[2], chosen);
    }
    engine->NextRow();
  }
  return true;
}

// White adds up to 5 + 30 + 180 + 1 = 216 and is capped at 215; black gives 1.
Byte DitherFillIndex(const TGIFColor& c) {
  const int index = c.Blue / 51 + MulDiv(6, c.Green, 51) + MulDiv(36, c.Red, 51) + 1;
  return static_cast<Byte>(std::min(index, 215));
}

}  // namespace tk
