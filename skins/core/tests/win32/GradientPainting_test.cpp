// Gradients painted on bitmaps: the bands top row first, and the triangle fill through the system's
// GradientFill: the real one filling with a single stop's colour, a recording one for the corners' colours.
#include "skins/core/win32/GradientPainting.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// Each test parses a semicolon-separated gradient text into a TsGradArray, paints it on a bitmap
// whose pixels were all set to 0, and reads back either pixels or recorded GradientFill arguments.
// Starting from 0 lets a leftover 0 prove that nothing was painted there. SkinBindings and the
// recorded variables are global, so the test that swaps the binding must put it back.
TOwned<TBitmap> Cleared(int width, int height) {
  auto bmp = CreateBmp32(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) WritePixel32(bmp.get(), x, y, 0);
  return bmp;
}

TEST(GradientPainting, VerticalBandsRunFromTheTopRow) {
  TsGradArray grad;
  ParseGradientData("255;16711680;100;0;0", grad);
  auto bmp = Cleared(3, 4);
  PaintGradient(bmp.get(), TRect{0, 0, 3, 4}, grad, 0);
  // Stop colours keep red in the low byte while pixels keep it in the third, so 255 reads back as
  // 0xFFFF0000.
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), 0xFFFF0000u);
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 3), 0xFF0000FFu);
}

TEST(GradientPainting, OneStopOfTrianglesFillsWithItsColour) {
  TsGradArray grad;
  ParseGradientData("3381759;0;100;2;0", grad);  // 0x3399FF: red FF, green 99, blue 33
  auto bmp = Cleared(8, 6);
  PaintGradient(bmp.get(), TRect{1, 1, 7, 5}, grad, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // Right and bottom are exclusive: columns 1 to 6 and rows 1 to 4 are filled.
      const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
      EXPECT_EQ(ReadPixel32(bmp.get(), x, y) & 0xFFFFFF, inside ? 0xFF9933u : 0u) << x << "," << y;
    }
}

std::vector<TRIVERTEX> recordedVertices;
ULONG recordedTriangles = 0;

// Copies the vertices, since the pointer need not outlive the call, and leaves the triangle count
// at 0 for any other mode, so expecting 4 also checks the mode.
BOOL WINAPI RecordGradientFill(HDC, PTRIVERTEX vertices, ULONG count, PVOID, ULONG meshCount, ULONG mode) {
  recordedVertices.assign(vertices, vertices + count);
  recordedTriangles = mode == GRADIENT_FILL_TRIANGLE ? meshCount : 0;
  return TRUE;
}

TEST(GradientPainting, TriangleCornersTakeTheirStopsOrTheColourBefore) {
  const TSkinBindings saved = SkinBindings();
  // Runs even when a failed ASSERT leaves the test early.
  ScopeGuard restore([&] { SkinBindings() = saved; });
  SkinBindings().GradientFill = &RecordGradientFill;
  TsGradArray grad;
  ParseGradientData("255;0;0;2;0;65280;0;0;0;0", grad);  // red, then green
  auto bmp = Cleared(10, 6);
  PaintGradient(bmp.get(), TRect{0, 0, 20, 6}, grad, 0);  // cut to the bitmap
  ASSERT_EQ(recordedVertices.size(), 5u);
  EXPECT_EQ(recordedTriangles, 4u);
  // Top left, centre, then the other corners clockwise; the centre (5, 3) is half of the cut 10 x
  // 6, and 0xFF widens to 0xFF00. With two stops, the last three corners repeat green.
  const struct {
    LONG x, y;
    COLOR16 red, green;
  } corners[] = {
      {0, 0, 0xFF00, 0}, {5, 3, 0, 0xFF00}, {10, 0, 0, 0xFF00}, {10, 6, 0, 0xFF00}, {0, 6, 0, 0xFF00}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(recordedVertices[i].x, corners[i].x) << i;
    EXPECT_EQ(recordedVertices[i].y, corners[i].y) << i;
    EXPECT_EQ(recordedVertices[i].Red, corners[i].red) << i;
    EXPECT_EQ(recordedVertices[i].Green, corners[i].green) << i;
    EXPECT_EQ(recordedVertices[i].Alpha, 0xFF00) << i;
  }
  SkinBindings().GradientFill = nullptr;  // a system without it: nothing painted
  PaintGradient(bmp.get(), TRect{0, 0, 10, 6}, grad, 0);
  EXPECT_EQ(ReadPixel32(bmp.get(), 5, 3), 0u);
}

TEST(GradientPainting, TexturedBandsReadTheImageBitmap) {
  TsGradArray grad;
  ParseGradientData("0;0;100;1;0", grad);
  auto image = Cleared(1, 2);
  WritePixel32(image.get(), 0, 0, 0x00FF0000);
  auto bmp = Cleared(2, 2);
  PaintGradientTextured(bmp.get(), TRect{0, 0, 2, 2}, grad, image.get(), TRect(), 255, 0xFF);
  // Column 1 lies beyond the one-pixel-wide image, so this also checks that the tile repeats.
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), 0xFFFE0000u);  // (255 * 255) >> 8 of the tile's top row
  EXPECT_EQ(ReadPixel32(bmp.get(), 1, 1), 0xFF000000u);
}

}  // namespace
}  // namespace tk
