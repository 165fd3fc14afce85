// Section backgrounds and items on a model built by hand: what lies behind shows through by the
// transparency, the gradient and a tiled pattern mix in one pass as they would in two, a state beyond the
// last paints the last, and a pattern drawn along an edge leaves the rest to the colour.
#include "skins/core/win32/SectionBackgrounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/core/win32/GradientPainting.h"
#include "skins/core/win32/PatternPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Canvas.h"

namespace tk::sectionbackgrounds {
namespace {

// Three different channel values that no expected result here shares, so a pixel painted by
// mistake is told from one left alone.
constexpr Cardinal kUntouched = 0xFF0A0B0Cu;
// A TColor keeps red in its low byte and a pixel keeps it in bits 16 to 23, so the same colour is
// written in both orders. Its channels all differ, which makes a missed swap show.
constexpr TColor kSectionColor = 0x00336699;  // pixel 0x996633
constexpr Cardinal kSectionPixel = 0x996633u;

using skintests::Rgb;

// Right and bottom are exclusive, as in GDI: {2, 2, 10, 8} holds columns 2 to 9 and rows 2 to 7.
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// The largest difference of one colour channel between two pixels.
int ChannelDistance(Cardinal a, Cardinal b) {
  int most = 0;
  // The channels are cast to int before subtracting so that a negative difference cannot wrap.
  // Alpha is not compared.
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(ChannelOf(a, c)) - int(ChannelOf(b, c))));
  return most;
}

// A manager whose model is built section by section and item by item.
struct TModelFixture {
  TOwned<TsSkinManager> Manager = Own(Create<TsSkinManager>(nullptr));
  // The fixture's own copy of the sections, which AddSection extends and hands over whole. A
  // change made through Section() does not reach this copy, so the next AddSection would drop it.
  TsGeneralDataArray Sections;

  // A section of `states` states: `normal` and `hot` values (the hot ones only with two states or more).
  // Adding one sets the model's sections anew: change them through Section() once all are added.
  int AddSection(const char* name, const TsGenState& normal, const TsGenState& hot, int states = 3) {
    TsGeneralData d;
    d.SectionName = name;
    d.States = states;
    // Both entries are always filled. A section of one state gets its normal values twice, and the
    // `hot` argument is ignored.
    d.Props = {normal, states > 1 ? hot : normal};
    d.TextureIndex = normal.TextureIndex;
    Sections.push_back(d);
    Manager->Model().SetGeneralData(Sections);
    // The position in the array is the index the painting functions take.
    return static_cast<int>(Sections.size()) - 1;
  }
  TsGeneralData& Section(int index) { return Manager->Model().Section(index); }
  // An item of its own `states` x w x h image, pixel(state, x, y) painting each state image.
  int AddItem(const char* item, int states, int w, int h, Word drawMode, Byte imageKind,
              const std::function<Cardinal(int, int, int)>& pixel) {
    // The state images lie side by side in one strip: with w = 6, state 2 starts at column 12.
    auto image = CreateBmp32(states * w, h);
    for (int s = 0; s < states; ++s)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) WritePixel32(image.get(), s * w + x, y, pixel(s, x, y));
    TsMaskData m;
    // The manager takes the image over, so the bitmap lives as long as the fixture's manager and
    // the item can go on referring to it.
    m.Bitmap = Manager->KeepItemBitmap(std::move(image));
    m.SectionName = "ANY";
    m.ItemName = item;
    m.SrcRect = TRect{0, 0, states * w, h};
    m.StateCount = std::int16_t(states);
    m.DrawMode = drawMode;
    m.ImageKind = imageKind;
    m.SkinManager = Manager.get();
    // The returned index is what a section's TextureIndex or BordersMaskIndex refers to.
    return Manager->Model().AddMask(m);
  }
};

TsGenState Values(TColor color, int transparency, int imagePercent = 0, int gradientPercent = 0) {
  TsGenState s;
  s.Color = color;
  s.Transparency = transparency;
  s.ImagePercent = imagePercent;
  s.GradientPercent = gradientPercent;
  return s;
}

// The parent's cache: every pixel tells where it lies.
constexpr Cardinal ParentPixel(int x, int y) {
  // Red holds the column and green the row, so (4, 3) gives 0xFF040355 and a wrong offset shows in
  // the value. This holds for coordinates below 256.
  return 0xFF000000u | Cardinal(x) << 16 | Cardinal(y) << 8 | 0x55u;
}
TOwned<TBitmap> ParentBitmap(int w, int h) {
  auto bmp = CreateBmp32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel32(bmp.get(), x, y, ParentPixel(x, y));
  return bmp;
}

// Each channel as BlendRectConstAlpha mixes what lies behind (weight `w`) with the layer.
Cardinal Blended(Cardinal behind, Cardinal layer, int w) {
  Cardinal c = 0;
  for (int n = 0; n < 3; ++n) {
    const int s = ChannelOf(layer, n);
    // With w = 8, a red of 4 behind and 153 in the layer: (8 * (4 - 153) + 153 * 256) >> 8 = 37976
    // >> 8 = 148. The sum stays non-negative for weights from 0 to 256. The result has no alpha,
    // so it is compared with colour bits only.
    c |= Cardinal((w * (ChannelOf(behind, n) - s) + s * 256) >> 8) << (8 * n);
  }
  return c;
}

// Each row paints the same inner rectangle and compares every pixel with a formula for the mix, so
// the weight, the cache offset and the margin around the rectangle are checked together.
TEST(SectionBackgrounds, TheTransparencyLetsWhatLiesBehindShowThrough) {
  TModelFixture f;
  auto parent = ParentBitmap(24, 20);
  const TsBackgroundCache ready{parent.get(), 3, 2, clFuchsia, true};
  // Without a bitmap and not ready, so only its colour can stand for what lies behind.
  const TsBackgroundCache grey{nullptr, 0, 0, TColor(0x00404040), false};
  const TPoint offset{1, 1};
  // Bitmap pixel (x, y) lies over the parent's (x + 4, y + 3).
  const auto behind = [&](int x, int y) { return ParentPixel(x + 4, y + 3) & 0xFFFFFF; };
  struct Row {
    const char* name;
    int transparency;
    TsBackgroundCache cache;
    bool ex;  // PaintSectionBackgroundEx
    std::function<Cardinal(int, int)> expected;
  };
  // The two forms turn percent into a weight differently: Round(7.65) is 8, while 765 div 100 is
  // 7. The rows at 3 percent pin both, and a shared conversion would break one of them. MixColors
  // returns a TColor, hence the swap to pixel order in the last row.
  const Row rows[] = {
      {"100 over a ready cache shows exactly the parent's pixels", 100, ready, false, behind},
      {"the same through the hot-flag form", 100, ready, true, behind},
      {"0 paints the colour alone", 0, ready, false, [](int, int) { return kSectionPixel; }},
      {"100 without a ready cache shows its colour", 100, grey, false, [](int, int) { return 0x404040u; }},
      {"3 over a ready cache weighs it by Round(3 * 2.55)", 3, ready, false,
       [&](int x, int y) { return Blended(behind(x, y), kSectionPixel, 8); }},
      {"the hot-flag form weighs it by 3 * 255 div 100", 3, ready, true,
       [&](int x, int y) { return Blended(behind(x, y), kSectionPixel, 7); }},
      {"40 over a colour mixes 40 percent of it in", 40, grey, false,
       [](int, int) { return SwapRB(Cardinal(MixColors(0x404040, kSectionColor, 0.4))) & 0xFFFFFF; }},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    // The hot values are opaque red, so painting state 0 with the wrong state's values would show
    // at once. Each row adds another section of the same name and paints it by its index.
    const int index = f.AddSection("PANEL", Values(kSectionColor, row.transparency), Values(clRed, 0));
    auto bmp = skintests::FilledBitmap(12, 10, kUntouched);
    const TRect r{2, 2, 10, 8};
    if (row.ex)
      PaintSectionBackgroundEx(index, -1, -1, f.Manager.get(), bmp.get(), offset, r, 0, row.cache, "");
    else
      PaintSectionBackground(index, "", row.cache, clFuchsia, -1, -1, f.Manager.get(), bmp.get(), offset, r,
                             0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(Rgb(bmp.get(), x, y), Inside(r, x, y) ? row.expected(x, y) : (kUntouched & 0xFFFFFF))
            << x << "," << y;
  });
}

// A 3 x 2 tile whose pixels all differ.
Cardinal TilePixel(int, int x, int y) {
  // Red is 40, 120 or 200 by column and green 30 or 180 by row, so all six pixels differ and a
  // tile that starts at the wrong place is seen.
  return 0xFF000000u | Cardinal(40 + 80 * x) << 16 | Cardinal(30 + 150 * y) << 8 | 0x20u;
}

// Image 30 and gradient 70 percent add up to 100 at transparency 0, so neither the section's
// colour nor the background has a share. The result is compared with the same mix made by separate
// painters.
TEST(SectionBackgrounds, ATiledPatternAndAGradientThatMakeTheWholeMixInOnePassAsInTwo) {
  TModelFixture f;
  const int tile = f.AddItem("PATTERN", 1, 3, 2, 0, 1, TilePixel);
  TsGenState normal = Values(kSectionColor, 0, 30, 70);
  TsGradArray stops;
  ParseGradientData("255;16711680;100;0;0", stops);
  normal.GradientArray = stops;
  normal.TextureIndex = tile;
  const int index = f.AddSection("BUTTON", normal, normal);
  const TsBackgroundCache none{nullptr, 0, 0, clFuchsia, false};
  auto one = skintests::FilledBitmap(9, 8, kUntouched);
  PaintSectionBackground(index, "", none, clFuchsia, -1, -1, f.Manager.get(), one.get(), TPoint{},
                         TRect{0, 0, 9, 8}, 0);
  // The two passes by hand: the tiles, then the gradient laid over them with the pattern's weight.
  auto two = skintests::FilledBitmap(9, 8, kUntouched);
  TRect rest{0, 0, 9, 8};
  PaintPattern(two->Canvas(), rest, nullptr, 0, &f.Manager->Model().Masks()[size_t(tile)]);
  auto gradient = skintests::FilledBitmap(9, 8, 0);
  PaintGradient(gradient.get(), TRect{0, 0, 9, 8}, normal.GradientArray, 0);
  // The pattern already in `two` keeps a weight of 30 * 255 / 100 = 76 out of 256, and the
  // gradient takes the rest.
  BlendRectConstAlpha(two.get(), gradient.get(), 30 * 255 / 100, TRect{0, 0, 9, 8}, TPoint{});
  // One unit per channel is allowed, since one pass and two passes may round differently.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_LE(ChannelDistance(ReadPixel32(one.get(), x, y), ReadPixel32(two.get(), x, y)), 1)
          << x << "," << y;
  // One pass repeats the tile from the bitmap's origin, where the pattern painter starts at the rectangle:
  // a rectangle from column 1 shows the tile's column 1 there.
  auto shifted = skintests::FilledBitmap(9, 8, kUntouched);
  PaintSectionBackground(index, "", none, clFuchsia, -1, -1, f.Manager.get(), shifted.get(), TPoint{},
                         TRect{1, 0, 9, 8}, 0);
  // The gradient's top row is pure red. Tile pixel (1, 0) is 120, 30, 32, which at weight 76 gives
  // 214, 8, 9. Starting the tile at the rectangle would bring in the red of 40 from tile column 0
  // instead.
  EXPECT_EQ(Rgb(shifted.get(), 1, 0), Blended(TilePixel(0, 1, 0), 0xFF0000, 30 * 255 / 100) & 0xFFFFFF);
}

TEST(SectionBackgrounds, AStateBeyondTheLastPaintsTheLast) {
  TModelFixture f;
  // A border of three states, each its own colour, and distinct normal and hot colours.
  const int border = f.AddItem("BORDERSMASK", 3, 6, 6, 4, 0, [](int s, int, int) {
    return 0xFF000000u | Cardinal(0x40 * (s + 1)) << 16 | 0x1020u;
  });
  const int index = f.AddSection("BUTTON", Values(kSectionColor, 0), Values(clRed, 0));
  const int single = f.AddSection("ONESTATE", Values(kSectionColor, 0), Values(clRed, 0), 1);
  // Set only after both sections are added, because adding the second one replaces the model's
  // sections.
  f.Section(index).BordersMaskIndex = border;
  const TsBackgroundCache none{nullptr, 0, 0, clFuchsia, false};
  // Paints one state through either entry point onto a fresh bitmap and returns all its pixels,
  // alpha included, so that whole pictures can be compared.
  const auto paint = [&](int section, int state, bool viaMask) {
    auto bmp = skintests::FilledBitmap(16, 12, kUntouched);
    if (viaMask)
      PaintSectionItemMask(section, border, -1, f.Manager.get(), bmp.get(), TPoint{}, TRect{0, 0, 16, 12},
                           state, none, "", -1);
    else
      PaintSectionItem(section, "", none, -1, -1, f.Manager.get(), bmp.get(), TPoint{}, TRect{0, 0, 16, 12},
                       state);
    std::vector<Cardinal> pixels;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) pixels.push_back(ReadPixel32(bmp.get(), x, y));
    return pixels;
  };
  for (bool viaMask : {false, true}) {
    SCOPED_TRACE(viaMask ? "PaintSectionItemMask" : "PaintSectionItem");
    // Three states make 2 the last index, so 9 has to look like 2.
    EXPECT_EQ(paint(index, 9, viaMask), paint(index, 2, viaMask));
    // Without this the equality above would also hold if the state had no effect on the picture.
    EXPECT_NE(paint(index, 9, viaMask), paint(index, 1, viaMask)) << "the border's states differ";
    // The mask given to PaintSectionItemMask still has three images here, so the pictures agree
    // only if the section's own count of one state limits the state used for the border.
    EXPECT_EQ(paint(single, 1, viaMask), paint(single, 0, viaMask)) << "one state: the normal one";
  }
  auto bmp = skintests::FilledBitmap(16, 12, kUntouched);
  PaintSectionItem(index, "", none, -1, -1, f.Manager.get(), bmp.get(), TPoint{}, TRect{0, 0, 16, 12}, 9);
  // State 2 has a red of 0x40 * 3 = 0xC0.
  EXPECT_EQ(Rgb(bmp.get(), 0, 0), 0xC01020u) << "the border's last state image";
  // The section's colour would give 0x996633 here, so the border image covers the middle as well.
  EXPECT_EQ(Rgb(bmp.get(), 8, 6), 0xC01020u) << "its centre, filled";
}

// The image is one flat colour, so the rows check which area each mode covers, not whether it
// tiles or stretches there.
TEST(SectionBackgrounds, APatternAlongAnEdgeLeavesTheRestToTheColour) {
  constexpr Cardinal kPattern = 0x11AA33u;
  struct Row {
    const char* name;
    Word mode;
    TRect covered;  // of the 10 x 8 rectangle; the rest shows the section's colour
  };
  // The image is 4 x 3. In the 10 x 8 rectangle a bottom row therefore starts at 8 - 3 = 5 and a
  // right column at 10 - 4 = 6.
  const Row rows[] = {
      {"0 tiles the whole", 0, {0, 0, 10, 8}},
      {"1 stretches over the whole", 1, {0, 0, 10, 8}},
      {"2 tiles a row along the top", 2, {0, 0, 10, 3}},
      {"3 tiles a column down the left", 3, {0, 0, 4, 8}},
      {"4 stretches a row of the image's height along the top", 4, {0, 0, 10, 3}},
      {"5 stretches a column of the image's width down the left", 5, {0, 0, 4, 8}},
      {"6 tiles a row along the bottom", 6, {0, 5, 10, 8}},
      {"7 tiles a column down the right", 7, {6, 0, 10, 8}},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    TModelFixture f;
    const int item =
        f.AddItem("PATTERN", 1, 4, 3, row.mode, 1, [](int, int, int) { return 0xFF000000u | kPattern; });
    // An image share of 100 percent at transparency 0 hides the section's colour wherever the
    // pattern reaches; elsewhere the colour has to fill in.
    TsGenState normal = Values(kSectionColor, 0, 100, 0);
    normal.TextureIndex = item;
    const int index = f.AddSection("PANEL", normal, normal);
    auto bmp = skintests::FilledBitmap(10, 8, kUntouched);
    PaintSectionBackground(index, "", TsBackgroundCache{nullptr, 0, 0, clFuchsia, false}, clFuchsia, -1, -1,
                           f.Manager.get(), bmp.get(), TPoint{}, TRect{0, 0, 10, 8}, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(Rgb(bmp.get(), x, y), Inside(row.covered, x, y) ? kPattern : kSectionPixel)
            << x << "," << y;
  });
}

// A rectangle that sticks out of the bitmap is refused whole, not clipped: the part of it that
// lies inside stays unpainted too.
TEST(SectionBackgrounds, NothingIsPaintedOutsideTheBitmapOrForAnInvalidSection) {
  TModelFixture f;
  const int index = f.AddSection("PANEL", Values(kSectionColor, 0), Values(clRed, 0));
  // The bitmap is 12 x 12, so a bottom of 13 is one row too far. The model holds a single section,
  // which makes index + 1 the first invalid index.
  const struct {
    const char* name;
    int section;
    TRect r;
  } rows[] = {
      {"a rectangle reaching left of the bitmap", index, {-1, 0, 4, 4}},
      {"one reaching below it", index, {0, 0, 4, 13}},
      {"an empty one", index, {3, 3, 3, 6}},
      {"a section index past the last", index + 1, {0, 0, 4, 4}},
      {"a negative section index", -1, {0, 0, 4, 4}},
  };
  testsupport::ForEachRow(rows, [&](const auto& row) {
    auto bmp = skintests::FilledBitmap(12, 12, kUntouched);
    // Both entry points paint onto the same bitmap, so a stray pixel from either one fails the
    // row.
    PaintSectionItem(row.section, "", TsBackgroundCache{}, -1, -1, f.Manager.get(), bmp.get(), TPoint{},
                     row.r, 0);
    PaintSectionItemMask(row.section, -1, -1, f.Manager.get(), bmp.get(), TPoint{}, row.r, 0,
                         TsBackgroundCache{}, "", -1);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(ReadPixel32(bmp.get(), x, y), kUntouched) << x << "," << y;
  });
}

TEST(SectionBackgrounds, SkinsDrawnWithAlphaPutTheTransparencyIntoThePixelsAlpha) {
  const Cardinal color = 0xFF996633u;
  // Each channel as BlendRectWithColorAlpha moves `p` 60 percent of the way to the section's colour.
  const auto sixtyPercent = [](Cardinal p) {
    Cardinal c = 0xFF000000u;
    for (int n = 0; n < 3; ++n) {
      // For 0xFF102030, red goes from 16 towards 153: 16 + 0.6 * 137 = 98.2, rounded to 98. Green
      // becomes 74 and blue 49.8, rounded to 50. Dividing by 100.0 keeps the fraction until the
      // rounding.
      const int v = ChannelOf(p, n), target = ChannelOf(kSectionPixel, n);
      c |= Cardinal(RoundHalfEven(v - 60 * (v - target) / 100.0)) << (8 * n);
    }
    return c;
  };
  struct Row {
    const char* name;
    int transparency;
    Cardinal before;
    TRect r;
    Cardinal expected;
  };
  // At transparency 40 the opacity is 60 percent, and 0.6 * 255 = 153 = 0x99 is the alpha over
  // empty pixels; the colour is stored unscaled beside it. At 100 the rectangle matters: covering
  // the whole bitmap clears it to 0, while a part takes the colour and keeps its alpha of 0x40.
  const Row rows[] = {
      {"wholly transparent over the whole bitmap clears it", 100, 0xFF102030u, {0, 0, 12, 10}, 0},
      {"opaque: the colour, opaque", 0, 0xFF102030u, {2, 2, 10, 8}, color},
      {"over nothing: the colour with the opacity as alpha", 40, 0, {2, 2, 10, 8}, 0x99996633u},
      {"over pixels: 60 percent of the way to the colour, opaque",
       40,
       0xFF102030u,
       {2, 2, 10, 8},
       sixtyPercent(0xFF102030u)},
      {"wholly transparent over a part keeps the pixels' alpha",
       100,
       0x40102030u,
       {2, 2, 10, 8},
       0x40996633u},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    TModelFixture f;
    const int index = f.AddSection("PANEL", Values(kSectionColor, row.transparency), Values(clRed, 0));
    auto bmp = skintests::FilledBitmap(12, 10, row.before);
    PaintSectionBackgroundAlpha(index, 0, row.r, clFuchsia, f.Manager.get(), bmp.get());
    // Whole pixels are compared, since alpha is what this function adds.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(ReadPixel32(bmp.get(), x, y), Inside(row.r, x, y) ? row.expected : row.before)
            << x << "," << y;
  });
}

TEST(SectionBackgrounds, WholeMaskedTilesLeaveTheirRightColumnAndBottomRowToWhatLiesBehind) {
  TModelFixture f;
  // One state image of 3 x 2 over mask rows of 0, which show the image.
  const int item =
      f.AddItem("PATTERN", 1, 3, 4, 10, 1, [](int, int, int y) { return y < 2 ? 0xFF11AA33u : 0xFF000000u; });
  // The bitmap has four rows, and this kind makes the lower two the mask of the upper two, leaving
  // a tile 3 pixels wide and 2 high.
  f.Manager->Model().Mask(item).MaskKind = 1;
  const TsMaskData& mask = f.Manager->Model().Masks()[size_t(item)];
  auto parent = ParentBitmap(20, 20);
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "a ready cache" : "a colour");
    const TsBackgroundCache cache{ready ? parent.get() : nullptr, 2, 1, TColor(0x00404040), ready};
    auto bmp = skintests::FilledBitmap(10, 8, kUntouched);
    const TRect r{1, 1, 9, 6};  // two whole tiles across, two down; a column of 2 and a row of 1 left
    // The rectangle is 8 x 5: 8 = 2 * 3 + 2 and 5 = 2 * 2 + 1, so the tiles end at column 7 and
    // row 5. The strips beyond them are filled from the cache or its colour, not with cut tiles.
    PaintPatternMasked(bmp.get(), r, cache, 10, mask);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        Cardinal expected = kUntouched & 0xFFFFFF;
        if (Inside(TRect{1, 1, 7, 5}, x, y))
          expected = 0x11AA33u;
        else if (Inside(r, x, y))
          expected = ready ? ParentPixel(x + 2, y + 1) & 0xFFFFFF : 0x404040u;
        ASSERT_EQ(Rgb(bmp.get(), x, y), expected) << x << "," << y;
      }
  }
  // An item without a state image (no state, or a mask kind that leaves no image row) tiles nothing.
  for (auto spoil : {+[](TsMaskData& m) { m.StateCount = 0; }, +[](TsMaskData& m) { m.MaskKind = -1; }}) {
    // Spoiling a copy leaves the model's item intact, so each case differs from a working item in
    // one field only.
    TsMaskData stateless = mask;
    spoil(stateless);
    auto bmp = skintests::FilledBitmap(10, 8, kUntouched);
    // The cache is ready, yet not even its pixels may be copied: the refusal comes before the
    // background is laid down.
    PaintPatternMasked(bmp.get(), TRect{1, 1, 9, 6}, TsBackgroundCache{parent.get(), 2, 1, 0, true}, 10,
                       stateless);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(ReadPixel32(bmp.get(), x, y), kUntouched) << x << "," << y;
  }
}

TEST(SectionBackgrounds, ANamedSectionFallsBackToItsSecondNameAndStandsOverTheContext) {
  TModelFixture f;
  // At transparency 100 the section adds nothing of its own, so the bitmap shows just what was
  // fetched from the context.
  const int index = f.AddSection("PANEL", Values(kSectionColor, 100), Values(clRed, 0));
  auto source = ParentBitmap(20, 20);
  auto bmp = skintests::FilledBitmap(8, 6, kUntouched);
  // The first name is not in the model, so the second decides the index returned. The rectangle is
  // in the context's coordinates and matches the bitmap's 8 x 6, so bitmap pixel (0, 0) shows the
  // source's (3, 2).
  EXPECT_EQ(PaintNamedSectionItem(bmp.get(), "NOSUCH", "PANEL", source->Canvas()->Handle(), nullptr,
                                  TRect{3, 2, 11, 8}, f.Manager.get(), 0),
            index);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(Rgb(bmp.get(), x, y), ParentPixel(x + 3, y + 2) & 0xFFFFFF)
          << "wholly transparent: the context";
  auto untouched = skintests::FilledBitmap(8, 6, kUntouched);
  // When neither name is found the result is -1 and nothing is painted.
  EXPECT_EQ(PaintNamedSectionItem(untouched.get(), "NOSUCH", "NEITHER", nullptr, nullptr, TRect{0, 0, 8, 6},
                                  f.Manager.get(), 0),
            -1);
  EXPECT_EQ(ReadPixel32(untouched.get(), 4, 3), kUntouched);
}

TEST(SectionBackgrounds, AnItemPaintedOntoAContextCoversItsRectangleOnly) {
  TModelFixture f;
  const int index = f.AddSection("PANEL", Values(kSectionColor, 0), Values(clRed, 0));
  auto target = skintests::FilledBitmap(12, 10, kUntouched);
  HDC dc = target->Canvas()->Handle();
  const int level = SaveDC(dc);
  PaintSectionItemToDC(index, "", TsBackgroundCache{}, f.Manager.get(), dc, TPoint{}, TRect{3, 2, 9, 7}, 0);
  // SaveDC returns the depth of the saved states, so level + 1 shows that the painter restored as
  // many states as it saved. The two restores below then undo this save and the first one.
  EXPECT_EQ(SaveDC(dc), level + 1) << "the context is left as it was";
  RestoreDC(dc, -1);
  RestoreDC(dc, level);
  // GDI may still hold batched drawing; it has to be flushed before the bitmap's pixels are read
  // directly.
  GdiFlush();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(Rgb(target.get(), x, y),
                Inside(TRect{3, 2, 9, 7}, x, y) ? kSectionPixel : kUntouched & 0xFFFFFF)
          << x << "," << y;
}

}  // namespace
}  // namespace tk::sectionbackgrounds
