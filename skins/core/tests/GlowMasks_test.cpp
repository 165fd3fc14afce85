// The glow masks' arithmetic on planes in memory: the Gaussian kernel's shape, an impulse blurred into the
// kernel's own bell, flat and stepped masks that must keep their levels, and the colour laid through a
// mask, byte by byte, cut at the destination's edges.
#include "skins/core/GlowMasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/Table.h"

namespace tk {
namespace {

struct TMask8 {
  int Width, Height;
  std::vector<Byte> Bytes;
  TMask8(int width, int height, Byte fill)
      : Width(width), Height(height), Bytes(size_t(width) * height, fill) {}
  TPixelPlane Plane() { return {Bytes.data(), Width, Height, std::ptrdiff_t(Width), 1}; }
  Byte& At(int x, int y) { return Bytes[size_t(y) * Width + x]; }
  long Sum() const {
    long sum = 0;
    for (Byte b : Bytes) sum += b;
    return sum;
  }
};

TEST(GaussianKernel, IsSymmetricSumsToOneAndWidensWithTheRadius) {
  int previous = 0;
  for (double radius : {0.1, 0.5, 1.0, 2.0, 4.0, 9.0, 30.0}) {
    SCOPED_TRACE(radius);
    const TGaussianKernel kernel = MakeGaussianKernel(radius);
    ASSERT_EQ(kernel.Weights.size(), size_t(2 * kernel.Size + 1));
    EXPECT_GE(kernel.Size, 1);
    EXPECT_LE(kernel.Size, 100);
    EXPECT_GE(kernel.Size, previous);
    previous = kernel.Size;
    double sum = 0;
    for (int i = 0; i <= 2 * kernel.Size; ++i) {
      sum += kernel.Weights[size_t(i)];
      EXPECT_DOUBLE_EQ(kernel.Weights[size_t(i)], kernel.Weights[size_t(2 * kernel.Size - i)]);
      if (i > 0 && i <= kernel.Size) {
        EXPECT_LT(kernel.Weights[size_t(i - 1)], kernel.Weights[size_t(i)]);
      }
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
  // A radius too small to reach a neighbour keeps the smallest kernel; one too wide to cut keeps all taps.
  EXPECT_EQ(MakeGaussianKernel(0.1).Size, 1);
  EXPECT_EQ(MakeGaussianKernel(1000).Size, 100);
  // Radius 1: exp(-j² / 2) falls below the limit after 3 (the taps beyond 3 weigh about 2.7e-4 together).
  EXPECT_EQ(MakeGaussianKernel(1).Size, 3);
}

TEST(BlurPlane8, AnImpulseSpreadsIntoTheKernelsBellKeepingItsSum) {
  for (double radius : {1.0, 2.0, 3.5}) {
    SCOPED_TRACE(radius);
    constexpr int kSide = 41, kCentre = 20;
    TMask8 mask(kSide, kSide, 0);
    mask.At(kCentre, kCentre) = 255;
    BlurPlane8(mask.Plane(), radius);
    const TGaussianKernel kernel = MakeGaussianKernel(radius);
    auto weight = [&](int d) {
      return std::abs(d) > kernel.Size ? 0.0 : kernel.Weights[size_t(d + kernel.Size)];
    };
    int spread = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int dx = x - kCentre, dy = y - kCentre;
        const Byte v = mask.At(x, y);
        // Rounded twice (rows, then columns): within one step of the exact bell.
        ASSERT_NEAR(v, 255 * weight(dx) * weight(dy), 1.0) << dx << "," << dy;
        ASSERT_EQ(v, mask.At(kCentre - dx, y)) << dx << "," << dy;
        ASSERT_EQ(v, mask.At(x, kCentre - dy)) << dx << "," << dy;
        ASSERT_EQ(v, mask.At(kCentre + dy, kCentre + dx)) << dx << "," << dy;
        if (v) ++spread;
      }
    EXPECT_LT(mask.At(kCentre, kCentre), 255);
    EXPECT_GT(mask.At(kCentre + 1, kCentre), 0);
    EXPECT_GT(spread, 9);
    // The bell's bytes add up to the impulse but for what rounding took from each: the tails' shares
    // below half a step are lost, so at most half a step per byte under the kernel.
    const int footprint = (2 * kernel.Size + 1) * (2 * kernel.Size + 1);
    EXPECT_NEAR(double(mask.Sum()), 255.0, footprint / 2.0);
  }
}

TEST(BlurPlane8, LevelsAndEdgesStayAndNoRadiusChangesNothing) {
  struct TRow {
    const char* name;
    double radius;
    Byte left, right;  // the plane's halves
    bool blurred;
  };
  const TRow rows[] = {
      {"flat white stays white (no truncation to 254)", 3, 255, 255, false},
      {"flat black stays black", 3, 0, 0, false},
      {"a flat middle grey stays", 7, 128, 128, false},
      {"a step softens, its far ends kept", 2, 0, 255, true},
      {"radius 0 leaves a step", 0, 0, 255, false},
      {"a negative radius leaves a step", -3, 0, 255, false},
  };
  testsupport::ForEachRow(rows, [](const TRow& row) {
    TMask8 mask(30, 7, row.left);
    for (int y = 0; y < 7; ++y)
      for (int x = 15; x < 30; ++x) mask.At(x, y) = row.right;
    const std::vector<Byte> before = mask.Bytes;
    BlurPlane8(mask.Plane(), row.radius);
    if (!row.blurred) {
      EXPECT_EQ(mask.Bytes, before);
      return;
    }
    for (int y = 0; y < 7; ++y) {
      EXPECT_EQ(mask.At(0, y), row.left);
      EXPECT_EQ(mask.At(29, y), row.right);
      EXPECT_GT(mask.At(15, y), row.left);
      EXPECT_LT(mask.At(14, y), row.right);
      for (int x = 1; x < 30; ++x) EXPECT_LE(mask.At(x - 1, y), mask.At(x, y)) << x;
    }
  });
}

TEST(BlendColorThroughMask8, EachByteWeighsTheDestinationAgainstTheColour) {
  struct TRow {
    const char* name;
    Cardinal pixel;
    TColor color;
    Byte v;
    Cardinal expected;
  };
  const TRow rows[] = {
      {"255 leaves the pixel, alpha too", 0x12345678u, 0x0000FF, 255, 0x12345678u},
      {"0 writes the colour opaque", 0x00FFFFFFu, 0x0000FF, 0, 0xFFFF0000u},
      {"half way, alpha half raised", 0x00FFFFFFu, 0x0000FF, 128, 0x7FFF8080u},
      // 200 + (10 - 200) * 100 / 255 = 200 - 74 (towards zero, not 75); 128 + 155 * 127 / 255 = 205.
      {"a darker pixel rounds towards zero", 0x800A0A0Au, 0xC8C8C8, 100, 0xCD7E7E7Eu},
      {"an opaque pixel stays opaque", 0xFF000000u, 0xFFFFFF, 200, 0xFF373737u},
  };
  testsupport::ForEachRow(rows, [](const TRow& row) {
    Cardinal pixel = row.pixel;
    const TPixelPlane dst{reinterpret_cast<Byte*>(&pixel), 1, 1, 4, 4};
    TMask8 mask(1, 1, row.v);
    BlendColorThroughMask8(dst, 0, 0, mask.Plane(), row.color);
    EXPECT_EQ(pixel, row.expected) << std::hex << pixel;
  });
}

TEST(BlendColorThroughMask8, AMaskPastTheEdgesIsCutAndKeepsItsPlace) {
  std::vector<Cardinal> pixels(4 * 3, 0xFFFFFFFFu);
  const TPixelPlane dst{reinterpret_cast<Byte*>(pixels.data()), 4, 3, 16, 4};
  // Mask byte (i, j) = 10 i + j lands on (i - 2, j - 1); all but those on the plane fall away.
  TMask8 mask(7, 5, 255);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 7; ++i) mask.At(i, j) = Byte(10 * i + j);
  BlendColorThroughMask8(dst, -2, -1, mask.Plane(), 0x000000);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const int v = 10 * (x + 2) + (y + 1);
      const Cardinal c = Cardinal(255 * v / 255);
      EXPECT_EQ(pixels[size_t(y) * 4 + x], 0xFF000000u | c << 16 | c << 8 | c) << x << "," << y;
    }
}

}  // namespace
}  // namespace tk
