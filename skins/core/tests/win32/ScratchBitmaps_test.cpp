// Scratch bitmaps lent to painting steps: one given back on the main thread is lent again for its size, as
// blank as a new one.
#include "skins/core/win32/ScratchBitmaps.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {
namespace {

// The bitmap's pixels, row after row.
std::vector<Cardinal> PixelsOf(TBitmap* bmp) {
  GdiFlush();
  std::vector<Cardinal> pixels;
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) pixels.push_back(ReadPixel32(bmp, x, y));
  return pixels;
}

TEST(ScratchBitmaps, GivenBackBitmapIsLentAgainBlank) {
  FreeScratchBitmaps();
  TBitmap* first = nullptr;
  {
    TScratchBmp32 bmp(7, 5);
    first = bmp.get();
    ASSERT_EQ(bmp->PixelFormat(), pf32bit);
    EXPECT_EQ(PixelsOf(bmp.get()), PixelsOf(CreateBmp32(7, 5).get())) << "as a new bitmap";
    FillRectSolid(bmp->Canvas()->Handle(), TRect{0, 0, 7, 5}, clRed);
    WritePixel32(bmp.get(), 6, 4, 0xFF123456u);
  }
  {
    TScratchBmp32 again(7, 5);
    EXPECT_EQ(again.get(), first) << "the bitmap of that size is lent again";
    EXPECT_EQ(PixelsOf(again.get()), PixelsOf(CreateBmp32(7, 5).get())) << "as blank as a new one";
    TScratchBmp32 nested(7, 5);
    EXPECT_NE(nested.get(), again.get()) << "a bitmap lent out is not lent twice";
    TScratchBmp32 other(5, 7);
    EXPECT_EQ(other->Width(), 5);
    EXPECT_EQ(other->Height(), 7);
  }
  // Another thread is not lent the main thread's, and keeps none.
  std::thread([&] {
    TScratchBmp32 bmp(7, 5);
    EXPECT_NE(bmp.get(), first);
    EXPECT_EQ(PixelsOf(bmp.get()), PixelsOf(CreateBmp32(7, 5).get()));
  }).join();
  TScratchBmp32 afterThread(7, 5);
  EXPECT_EQ(afterThread.get(), first) << "the main thread's store kept its bitmap";
  FreeScratchBitmaps();
}

}  // namespace
}  // namespace tk
