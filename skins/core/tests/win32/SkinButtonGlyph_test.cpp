// A button's glyph: which image of a strip each state draws, with each image's bottom-left colour left out,
// and a disabled single image greyed and faded without its key pixels.
#include "skins/core/win32/SkinButtonGlyph.h"

#include <gtest/gtest.h>

#include "skins/core/win32/SkinGraphics.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::buttonglyph {
namespace {

constexpr Cardinal kBeneath = 0xFF404040u;
// Image k of a strip in TColor, and as a pixel.
constexpr TColor ImageColor(int k) { return TColor(0x000020 + 0x300000 * (k + 1)); }
constexpr Cardinal ImagePixel(int k) { return 0x200000u + 0x30u * Cardinal(k + 1); }

// A 24-bit strip of `count` images of 4 x 4, each of its own colour with a fuchsia bottom-left pixel.
TOwned<TBitmap> Strip(int count) {
  auto glyph = Own(Create<TBitmap>());
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(4 * count, 4);
  for (int k = 0; k < count; ++k)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        glyph->Canvas()->SetPixel(4 * k + x, y, x == 0 && y == 3 ? clFuchsia : ImageColor(k));
  return glyph;
}

TOwned<TBitmap> Beneath() {
  auto bmp = CreateBmp32(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) WritePixel32(bmp.get(), x, y, kBeneath);
  return bmp;
}

TEST(SkinButtonGlyph, EachStateDrawsItsImageOfTheStrip) {
  struct Row {
    const char* name;
    int images, state;
    bool down, enabled, single;
    int drawn;  // -1: nothing
  };
  const Row rows[] = {
      {"normal: the first", 4, 0, false, true, false, 0},
      {"hot: the second", 4, 1, false, true, false, 1},
      {"pressed: the third", 4, 2, false, true, false, 2},
      {"pressed and down: the fourth", 4, 2, true, true, false, 3},
      {"held: the fourth", 4, 3, false, true, false, 3},
      {"disabled: the first whatever the state", 4, 2, false, false, false, 0},
      {"an unknown state: nothing", 4, 5, false, true, false, -1},
      {"a strip of three held: the first, having no fourth", 3, 3, false, true, false, 0},
      {"a strip of two pressed and down: the second", 2, 2, true, true, false, 1},
      {"single disabled images: hot takes the first", 4, 1, false, true, true, 0},
      {"single disabled images: a missing down image the first", 3, 2, true, true, true, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    SingleDisabledGlyph = row.single;
    ScopeGuard reset([] { SingleDisabledGlyph = false; });
    auto glyph = Strip(row.images);
    auto bmp = Beneath();
    DrawButtonGlyph(glyph.get(), bmp.get(), TRect{1, 1, 5, 5}, row.down, 0, row.state, 0, row.enabled,
                    row.images);
    EXPECT_EQ(ReadPixel32(bmp.get(), 3, 2) & 0xFFFFFF,
              row.drawn < 0 ? kBeneath & 0xFFFFFF : ImagePixel(row.drawn));
    EXPECT_EQ(ReadPixel32(bmp.get(), 1, 4), kBeneath) << "the key pixel is left out";
  });
}

TEST(SkinButtonGlyph, ADisabledSingleImageTurnsGreyAndPaleWithoutItsKeyPixels) {
  auto glyph = Strip(1);
  auto bmp = Beneath();
  DrawButtonGlyph(glyph.get(), bmp.get(), TRect{1, 1, 5, 5}, false, 0, 0, 2 | 1, false, 1);
  const Cardinal drawn = ReadPixel32(bmp.get(), 3, 2);
  EXPECT_EQ(drawn & 0xFF, drawn >> 8 & 0xFF) << "grey";
  EXPECT_EQ(drawn & 0xFF, drawn >> 16 & 0xFF) << "grey";
  EXPECT_NE(drawn & 0xFFFFFF, kBeneath & 0xFFFFFF) << "half way between the glyph and what lies beneath";
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 4), kBeneath) << "the key pixel, grey now, is still left out";
}

}  // namespace
}  // namespace tk::buttonglyph
