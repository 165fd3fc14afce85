// Resampling real bitmaps: bottom-up rows, 24-bit conversion, alpha kept, equal sizes copied, nothing for
// an empty size, and the small-source error.
#include "skins/core/win32/ResampleBitmap.h"

#include <gtest/gtest.h>

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Source alpha is 0x40 in rows 0 and 1 and 0x80 in rows 2 and 3, while blue is 0x10 in the left
// half and 0x30 in the right, so each axis is checked through a channel of its own.
TEST(ResampleBitmap, HalvesA32BitBitmapWithItsAlpha) {
  auto src = CreateBmp32(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      WritePixel32(src.get(), x, y, Cardinal(0x40 * (y / 2 + 1)) << 24 | (x < 2 ? 0x10 : 0x30));
  auto dst = Own(Create<TBitmap>());
  ResampleBitmap(src.get(), dst.get(), 2, TResampleFilter::Box, 2);
  ASSERT_EQ(dst->PixelFormat(), pf32bit);
  ASSERT_EQ(dst->Width(), 2);
  // Box halving takes source pixels 2i - 1 and 2i: the first column pairs 1 and 0, the second 1 and 2.
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 0), 0x40000010u);
  // Source columns 1 and 2 mix across the edge: (0x10 + 0x30) / 2 = 0x20.
  EXPECT_EQ(ReadPixel32(dst.get(), 1, 0), 0x40000020u);
  // Output row 1 pairs source rows 1 and 2, so its alpha is (0x40 + 0x80) / 2 = 0x60.
  EXPECT_EQ(ReadPixel32(dst.get(), 0, 1), 0x60000010u);
}

TEST(ResampleBitmap, OtherFormatsBecome24Bit) {
  auto src = Own(Create<TBitmap>());
  src->SetPixelFormat(pf8bit);
  src->SetSize(3, 3);
  auto dst = Own(Create<TBitmap>());
  ResampleBitmap(src.get(), dst.get(), 7, TResampleFilter::Mitchell, 5);
  // The source bitmap itself is converted, so a caller's 8-bit bitmap does not keep its format.
  EXPECT_EQ(src->PixelFormat(), pf24bit);
  EXPECT_EQ(dst->PixelFormat(), pf24bit);
  EXPECT_EQ(dst->Width(), 7);
  EXPECT_EQ(dst->Height(), 5);
}

TEST(ResampleBitmap, EqualSizesCopyAndEmptySizesMakeNothing) {
  auto src = CreateBmp32(3, 2);
  WritePixel32(src.get(), 2, 1, 0x12345678);
  auto dst = Own(Create<TBitmap>());
  ResampleBitmap(src.get(), dst.get(), 3, TResampleFilter::Bell, 2);
  EXPECT_EQ(ReadPixel32(dst.get(), 2, 1), 0x12345678u);
  // Source and destination may be one bitmap when the size stays the same; the pixel has to
  // survive.
  ResampleBitmap(src.get(), src.get(), 3, TResampleFilter::Bell, 2);
  EXPECT_EQ(ReadPixel32(src.get(), 2, 1), 0x12345678u);
  auto untouched = CreateBmp32(5, 5);
  // A zero width or a negative height returns before the destination is resized, so it stays 5
  // wide.
  ResampleBitmap(src.get(), untouched.get(), 0, TResampleFilter::Bell, 4);
  ResampleBitmap(src.get(), untouched.get(), 4, TResampleFilter::Bell, -1);
  EXPECT_EQ(untouched->Width(), 5);
}

// One short side is enough to raise: the height of 100 does not make up for the width of 1.
TEST(ResampleBitmap, ASourceOfOnePixelRaises) {
  auto thin = CreateBmp32(1, 100);
  auto dst = Own(Create<TBitmap>());
  try {
    ResampleBitmap(thin.get(), dst.get(), 10, TResampleFilter::Box, 10);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Source bitmap is too small");
  }
}

}  // namespace
}  // namespace tk
