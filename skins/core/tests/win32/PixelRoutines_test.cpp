// The pixel routines on bitmaps: that they reach the bitmaps' scan lines top row first and a background
// cache's bitmap, and the stretched copies' three paths (GDI, the resampler, one centre pixel) with their
// refusals.
#include "skins/core/win32/PixelRoutines.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ResampleBitmap.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Color.h"

namespace tk {
namespace {

constexpr Cardinal S = 0xFFC08040u, K = 0x00FF00FFu, D = 0x10204080u;

// A 32-bit bitmap of rows of pixels, top first.
TOwned<TBitmap> BitmapOfRows(std::initializer_list<std::initializer_list<Cardinal>> rows) {
  auto bmp = CreateBmp32(int(rows.begin()->size()), int(rows.size()));
  int y = 0;
  for (const auto& row : rows) {
    int x = 0;
    for (Cardinal pixel : row) WritePixel32(bmp.get(), x++, y, pixel);
    ++y;
  }
  return bmp;
}

TOwned<TBitmap> BitmapOf(int width, int height, Cardinal pixel) {
  auto bmp = CreateBmp32(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) WritePixel32(bmp.get(), x, y, pixel);
  return bmp;
}

TEST(PixelRoutines, CopiesReachTheBitmapsTopRowFirstAndTheCacheBitmap) {
  auto src = BitmapOfRows({{S, K}, {0x808080, 0}});
  auto dst = BitmapOf(2, 2, D);
  auto behind = BitmapOfRows({{0xFF010101, 0xFF020202}, {0xFF030303, 0xFF040404}});
  CopyMaskedRect(TRect{0, 1, 2, 2}, TRect{0, 0, 2, 1}, dst.get(), src.get(),
                 MakeBackgroundCache(behind.get(), 0, -1), true, 1);
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 1), 0xFF706060u);
  EXPECT_EQ(ReadPixel32(dst.get(), 1, 1), 0xFF020202u);  // the key shows the cache's top row
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 0), D);
  // A bitmap that is not 32-bit is left alone.
  auto narrow = Own(Create<TBitmap>());
  narrow->SetPixelFormat(pf24bit);
  narrow->SetSize(2, 2);
  CopyRectSkipColor(narrow.get(), src.get(), 0, 0, TRect{0, 0, 1, 1}, clFuchsia);
  CopyRectSkipColor(dst.get(), narrow.get(), 0, 0, TRect{0, 0, 1, 1}, clFuchsia);
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 0), D);
}

TEST(PixelRoutines, ColoursAreMadePlainFirst) {
  auto bmp = BitmapOf(2, 1, 0x80112030);
  BlendRectWithColor(bmp.get(), TRect{0, 0, 0, 0}, 0, clBtnFace);
  EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0), 0x80000000u | SwapRB(Cardinal(ColorToRGB(clBtnFace))));
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), 0x80112030u);
}

TEST(PixelRoutines, DisabledLookFadesTowardsWhatLiesBehind) {
  struct Row {
    const char* name;
    int flags;
    bool ready;
    TColor color;
    Cardinal after;  // pixel (1, 0) of 0xFF102030
  };
  const Row rows[] = {
      // 0x50 - (0x50 - 0x10) * 0.4 = 54.4 for red, from the cache pixel (1 + 1 + 1, 0 + 1 + 0)
      {"60 percent of the cache's pixels", 1, true, clFuchsia, 0xFF36333A},
      {"half way to the cache's colour", 1, false, TColor(0x00F0E0D0), 0xFF708090},
      {"half way to the control's own colour in place of fuchsia", 1, false, clFuchsia, 0xFF081018},
      {"grey only", 2, false, clFuchsia, 0xFF202020},
      {"grey, then faded", 3, false, TColor(0x00F0E0D0), 0xFF788088},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    auto bmp = BitmapOf(2, 1, 0xFF102030);
    auto behind = BitmapOfRows({{0, 0, 0, 0}, {0, 0, 0, 0xFF504040}});
    TsBackgroundCache cache = MakeBackgroundCache(behind.get(), 1, 1);
    cache.Ready = row.ready;
    cache.Color = row.color;
    FadeToParentBackground(bmp.get(), row.flags, cache, TPoint{1, 0}, clBlack);
    EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), row.after);
  });
}

// An image row over its mask row: two pixels shown, then two kept, then the one-pixel centre's parts.
TOwned<TBitmap> StretchSource() { return BitmapOfRows({{S, S, S}, {0, 0xFFFFFF, 0x808080}}); }

TEST(PixelRoutines, StretchedPartsBlendByTheirScaledMask) {
  auto src = StretchSource();
  auto dst = BitmapOf(6, 2, D);
  StretchMaskedRect(0, 0, 4, 2, 0, 0, 2, 1, dst.get(), src.get(), 1, /*isCentre=*/false);
  // Grown both ways: GDI's stretch doubles each pixel.
  const Cardinal row[] = {S, S, 0xFF20407F, 0xFF20407F, D, D};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(ReadPixel32(dst.get(), x, y), row[x]) << x << "," << y;
  // One centre pixel: its mask red of 0x80 over the whole rectangle.
  StretchMaskedRect(1, 0, 3, 2, 2, 0, 1, 1, dst.get(), src.get(), 1, /*isCentre=*/true);
  EXPECT_EQ(ReadPixel32(dst.get(), 3, 1), 0xFF70605Fu);  // over the kept 0xFF20407F
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 1), S);
  // Without mask rows the part is stretched as it is.
  StretchMaskedRect(4, 0, 2, 2, 1, 1, 1, 1, dst.get(), src.get(), 0, /*isCentre=*/false);
  EXPECT_EQ(ReadPixel32(dst.get(), 5, 1) & 0xFFFFFF, 0xFFFFFFu);
}

// The resampler's picture of a uniform image of S from one size to another (its fixed-point weights may
// lose a unit).
Cardinal ResampledS(int srcWidth, int srcHeight, int width, int height) {
  auto uniform = BitmapOf(srcWidth, srcHeight, S);
  auto out = CreateBmp32(1, 1);
  ResampleBitmap(uniform.get(), out.get(), width, TResampleFilter::Mitchell, height);
  return ReadPixel32(out.get(), width - 1, height - 1) | 0xFF000000u;
}

TEST(PixelRoutines, ShrunkOneWayOrCentreIsResampled) {
  // A uniform image under a black mask shows the resampled image alone.
  auto src = BitmapOfRows({{S, S, S, S}, {S, S, S, S}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  auto dst = BitmapOf(5, 5, D);
  StretchMaskedRect(0, 0, 2, 2, 0, 0, 4, 2, dst.get(), src.get(), 2, /*isCentre=*/false);
  StretchMaskedRect(0, 2, 5, 3, 0, 0, 1, 2, dst.get(), src.get(), 2, /*isCentre=*/true);
  EXPECT_EQ(ReadPixel32(dst.get(), 1, 1), ResampledS(4, 2, 2, 2));
  EXPECT_EQ(ReadPixel32(dst.get(), 4, 4), ResampledS(2, 2, 5, 3));  // a column doubled
  EXPECT_EQ(ReadPixel32(dst.get(), 3, 1), D);
}

TEST(PixelRoutines, StretchesThatCannotBeDoneDrawNothing) {
  struct Row {
    const char* name;
    int x, w, h, srcX, srcW, dstWidth;
  };
  const Row rows[] = {
      {"a negative position", -1, 2, 2, 0, 2, 4},
      {"no width", 0, 0, 2, 0, 2, 4},
      {"a destination one pixel wide", 0, 1, 1, 0, 2, 1},
      {"a part beyond the source", 0, 2, 2, 2, 2, 4},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    auto src = StretchSource();
    auto dst = BitmapOf(row.dstWidth, 2, D);
    StretchMaskedRect(row.x, 0, row.w, row.h, row.srcX, 0, row.srcW, 1, dst.get(), src.get(), 1, false);
    StretchMaskedRectAlpha(row.x, 0, row.w, row.h, row.srcX, 0, row.srcW, 1, dst.get(), src.get(), 1, false);
    for (int x = 0; x < row.dstWidth; ++x) EXPECT_EQ(ReadPixel32(dst.get(), x, 0), D) << x;
  });
}

}  // namespace
}  // namespace tk
