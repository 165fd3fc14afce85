// Colour reduction: the lookups against a brute-force search, every ditherer's indices inside its
// palette, the octree exact for images with few colours, and the fixed mappings the palettes promise.
#include "codecs/gif/ColorReduction.h"

#include <gtest/gtest.h>

#include <random>

using namespace tk;

namespace {

// Checks that colours are turned into the right palette indices, at three levels. The lookups are
// called directly and compared with a search over the whole palette, for which SumDistance adds up
// the three channel differences, or with fixed expected indices. ReduceToIndices is then run on
// seeded noise and on a flat grey to check index ranges and average colour. Last come the palettes
// built by QuantizedPalette and the index picked by DitherFillIndex.
int SumDistance(const TGIFColor& a, int r, int g, int b) {
  return std::abs(a.Red - r) + std::abs(a.Green - g) + std::abs(a.Blue - b);
}

TImageBuffer Noise(int w, int h, unsigned seed, int levels = 256) {
  TImageBuffer image;
  image.SetSize(w, h);
  std::mt19937 random(seed);
  for (size_t i = 0; i < image.Pixels.size(); i += 4) {
    // The levels are spread evenly from 0 upwards: 2 levels give 0 or 255, 4 give steps of 85, and
    // 256 give each byte value. The max avoids a division by zero for a single level.
    for (int c = 0; c < 3; ++c)
      image.Pixels[i + static_cast<size_t>(c)] =
          static_cast<Byte>(random() % levels * (255 / std::max(levels - 1, 1)));
    image.Pixels[i + 3] = 255;
  }
  return image;
}

}  // namespace

TEST(ColorReduction, FastLookupFindsTheNearestEntryOfItsCell) {
  // Each 5-5-5 cell is searched once, for its first colour: that colour gets the brute-force nearest.
  std::mt19937 random(11);
  std::vector<TGIFColor> palette;
  for (int i = 0; i < 40; ++i) palette.push_back({Byte(random()), Byte(random()), Byte(random())});
  TFastColorLookup lookup(palette);
  for (int i = 0; i < 2000; ++i) {
    const int r = random() % 256, g = random() % 256, b = random() % 256;
    // A new lookup for each colour makes that colour the first of its cell; a reused one could
    // answer with the entry found for an earlier neighbour.
    TFastColorLookup fresh(palette);
    TGIFColor chosen;
    const int index = fresh.MapColor(Byte(r), Byte(g), Byte(b), chosen);
    int best = 0;
    // The strict comparison keeps the lowest index among equally near entries, so the lookup has
    // to settle ties the same way.
    for (int k = 1; k < 40; ++k)
      if (SumDistance(palette[static_cast<size_t>(k)], r, g, b) <
          SumDistance(palette[static_cast<size_t>(best)], r, g, b))
        best = k;
    ASSERT_EQ(index, best) << r << "," << g << "," << b;
    EXPECT_EQ(chosen, palette[static_cast<size_t>(best)]);
    // The shared lookup may answer from a cell filled by an earlier colour, so only the index
    // range can be checked here.
    EXPECT_LT(lookup.MapColor(Byte(r), Byte(g), Byte(b), chosen), 40);
  }
}

TEST(ColorReduction, FixedLookups) {
  TGIFColor chosen;
  TNetscapeColorLookup netscape;
  // Red counts 36, green 6 and blue 1 in the colour cube: levels 0, 2 and 5 give 2 * 6 + 5 = 17.
  // The next lines pin the step from red level 0 to 1 between 47 and 48.
  EXPECT_EQ(netscape.MapColor(24, 100, 255, chosen), 17);
  EXPECT_EQ(chosen, (TGIFColor{0, 102, 255}));
  EXPECT_EQ(netscape.MapColor(48, 0, 0, chosen), 36);
  EXPECT_EQ(netscape.MapColor(47, 0, 0, chosen), 0);
  TMonochromeLookup mono;
  EXPECT_EQ(mono.MapColor(128, 128, 128, chosen), 1);
  EXPECT_EQ(mono.MapColor(127, 127, 127, chosen), 0);
  TGrayScaleLookup gray;
  EXPECT_EQ(gray.MapColor(255, 255, 255, chosen), 255);
  EXPECT_EQ(NetscapePalette()[17], (TGIFColor{0, 102, 255}));
}

TEST(ColorReduction, EveryDithererGivesIndicesOfItsPalette) {
  const TImageBuffer image = Noise(37, 23, 5);
  for (TReductionMethod method :
       {rdWindows20, rdWindowsGray, rdMonochrome, rdGrayScale, rdNetscape, rdQuantize, rdQuantizeWindows}) {
    for (int d = 0; d <= 6; ++d) {
      std::vector<TGIFColor> palette;
      std::vector<Byte> indices;
      ASSERT_TRUE(ReduceToIndices(image, method, TDitherMethod(d), 4, {}, palette, indices))
          << int(method) << "/" << d;
      // Exactly one index per pixel, with no row padding even at the odd width of 37.
      ASSERT_EQ(indices.size(), 37u * 23u);
      // The limit is the size of the palette actually returned, which differs between methods, so
      // an index below 256 is not enough.
      for (Byte i : indices) ASSERT_LT(i, palette.size()) << int(method) << "/" << d;
    }
  }
  std::vector<TGIFColor> palette;
  std::vector<Byte> indices;
  EXPECT_FALSE(ReduceToIndices(image, rdPalette, dtNearest, 8, {}, palette, indices));
  EXPECT_FALSE(ReduceToIndices(image, rdNetscape, TDitherMethod(7), 8, {}, palette, indices));
}

TEST(ColorReduction, DitheringKeepsTheAverageColour) {
  // A flat grey between two palette levels dithers to a mix whose average is the grey.
  TImageBuffer image;
  image.SetSize(64, 64);
  for (size_t i = 0; i < image.Pixels.size(); i += 4)
    image.Pixels[i] = image.Pixels[i + 1] = image.Pixels[i + 2] = 100, image.Pixels[i + 3] = 255;
  for (TDitherMethod d : {dtFloydSteinberg, dtStucki, dtSierra, dtJarvis, dtStevensonArce, dtBurkes}) {
    std::vector<TGIFColor> palette;
    std::vector<Byte> indices;
    ASSERT_TRUE(ReduceToIndices(image, rdNetscape, d, 8, {}, palette, indices));
    double sum = 0;
    // Red alone is enough because the image is grey. A mix of 49 pixels at 102 and 2 at 51, for
    // example, averages 100.
    for (Byte i : indices) sum += palette[i].Red;
    EXPECT_NEAR(sum / static_cast<double>(indices.size()), 100.0, 3.0) << int(d);
  }
}

TEST(ColorReduction, OctreeIsExactForFewColours) {
  for (int bits : {1, 3, 8}) {
    const TImageBuffer image = Noise(50, 40, static_cast<unsigned>(bits), 2);  // at most 8 colours
    const int colors = 1 << bits;
    std::vector<TGIFColor> distinct;
    for (size_t i = 0; i < image.Pixels.size(); i += 4) {
      const TGIFColor c{image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2]};
      if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    }
    const auto palette = QuantizedPalette(image, colors, 8, false);
    ASSERT_EQ(palette.size(), static_cast<size_t>(colors));
    // With one bit there is room for only 2 of up to 8 colours, so an image with more gets just
    // the size check above. With 3 or 8 bits the colours fit and must all come back unchanged.
    if (static_cast<int>(distinct.size()) <= colors) {
      for (const TGIFColor& c : distinct)
        EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end()) << bits;
      // Entries the image does not need stay at the default colour instead of being left out.
      for (size_t i = distinct.size(); i < palette.size(); ++i) EXPECT_EQ(palette[i], (TGIFColor{})) << bits;
    }
  }
  // With the system colours: 256 entries, the first and last ten the system's.
  const auto windows = QuantizedPalette(Noise(20, 20, 1), 256, 8, true);
  const auto system = Windows20Palette();
  ASSERT_EQ(windows.size(), 256u);
  EXPECT_TRUE(std::equal(system.begin(), system.begin() + 10, windows.begin()));
  EXPECT_TRUE(std::equal(system.begin() + 10, system.end(), windows.begin() + 246));
}

TEST(ColorReduction, DitherFillIndexStaysInTheCube) {
  // White is the last cube entry, 5 * 36 + 5 * 6 + 5 = 215. Black is expected at 1, not 0.
  EXPECT_EQ(DitherFillIndex({255, 255, 255}), 215);
  EXPECT_EQ(DitherFillIndex({0, 0, 0}), 1);
  for (int v = 0; v < 256; v += 5) EXPECT_LE(DitherFillIndex({Byte(v), Byte(255 - v), Byte(v)}), 215);
}
