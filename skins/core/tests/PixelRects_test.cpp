// Fills and blends over rectangles of 32-bit pixels, on hand-worked values: which pixels a rectangle
// covers (inclusive or not, clipped), the rounding to even, and what is kept of the alpha.
#include "skins/core/PixelRects.h"

#include <gtest/gtest.h>

#include <string>

#include "skins/core/tests/TestPlanes.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using testplanes::TTestPlane;

constexpr TColor kPale = TColor(0x00F0E0D0);  // red D0, green E0, blue F0

TEST(PixelRects, BlendRectWithColorWeighsThePixelsByPercent) {
  struct Row {
    const char* name;
    int percent;
    TRect r;
    Cardinal changed;
  };
  const Row rows[] = {
      {"100 leaves the pixels", 100, TRect{1, 0, 1, 0}, 0x80112030},
      {"0 writes the colour, alpha kept", 0, TRect{1, 0, 1, 0}, 0x80D0E0F0},
      // Red: 0.5 * 0x11 + 0.5 * 0xD0 = 112.5, to even 112.
      {"halves round to even", 50, TRect{1, 0, 1, 0}, 0x80708090},
      {"clipped on every side", 50, TRect{-5, -5, 10, 10}, 0x80708090},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TTestPlane p(3, 2, 0x80112030);
    BlendRectWithColor(p.Plane(), row.r, row.percent, kPale);
    EXPECT_EQ(p.At(1, 0), row.changed);
    // Right and Bottom are the rectangle's last pixels: (1, 0) alone unless it is clipped.
    const bool all = row.r.Left < 0;
    EXPECT_EQ(p.At(2, 1), all ? row.changed : 0x80112030u);
  });
}

TEST(PixelRects, BlendRectWithColorAlphaSetsTheAlpha) {
  TTestPlane p(3, 1, 0x80102030);
  BlendRectWithColorAlpha(p.Plane(), TRect{1, 0, 3, 1}, kPale, 25, 0x33);
  EXPECT_EQ(p.At(0, 0), 0x80102030u);
  EXPECT_EQ(p.At(1, 0), 0x33405060u);  // 0x10 - 25 * (0x10 - 0xD0) / 100 = 0x40
  EXPECT_EQ(p.At(2, 0), 0x33405060u);
}

// '#' where the frame was filled, '.' where the pixel was left.
std::string Drawn(const TTestPlane& p, Cardinal fill) {
  std::string s;
  for (int y = 0; y < p.Height; ++y, s += '/')
    for (int x = 0; x < p.Width; ++x) s += p.At(x, y) == fill ? '#' : '.';
  return s;
}

TEST(PixelRects, FillsCoverTheirRectangleAndFrame) {
  TTestPlane p(3, 2);
  FillRectWithAlpha(p.Plane(), TRect{1, -1, 5, 1}, TColor(0x40336699), 0x80);
  EXPECT_EQ(Drawn(p, 0x80996633), ".##/.../");
  TTestPlane frame(6, 5);
  FillFrameWithAlpha(frame.Plane(), TRect{0, 0, 5, 4}, 1, 1, 2, 1, TColor(0x336699));
  EXPECT_EQ(Drawn(frame, 0xFF996633), "#####./#..##./#..##./#####./....../");
  Cardinal words[4] = {1, 2, 3, 4};
  FillDWords(words, 2, 9);
  FillDWords(words + 3, -1, 9);
  EXPECT_EQ(words[1], 9u);
  EXPECT_EQ(words[2], 3u);
  EXPECT_EQ(words[3], 4u);
}

TEST(PixelRects, BlendBitmapsByWeightOrPerChannelWeights) {
  TTestPlane first(2, 1, 0x00FF8000), second(2, 1, 0x00000080), result(2, 1, 0xAB000000);
  BlendBitmaps(result.Plane(), first.Plane(), second.Plane(), nullptr, 128);
  EXPECT_EQ(result.At(1, 0), 0xAB7F4040u);
  TTestPlane weights(2, 1, 0x00FF0000);  // red all first, green and blue all second
  auto w = weights.Plane();
  BlendBitmaps(result.Plane(), first.Plane(), second.Plane(), &w, 128);
  EXPECT_EQ(result.At(0, 0), 0xABFE0080u);
  TTestPlane wider(3, 1, 0x00FFFFFF);
  BlendBitmaps(result.Plane(), first.Plane(), wider.Plane(), nullptr, 0);
  EXPECT_EQ(result.At(0, 0), 0xABFE0080u);  // sizes differ: nothing
}

}  // namespace
}  // namespace tk
