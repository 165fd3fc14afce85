// The resampler's arithmetic on planes in memory: box and triangle averages on hand-worked ramps, the
// small-source error, and every filter between sizes that reach past both edges reading only inside the
// source (under the address sanitizer, the source is exactly its pixels).
#include "skins/core/Resampler.h"

#include <gtest/gtest.h>

#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

struct TPlaneBuffer {
  std::vector<Byte> bytes;
  TPixelPlane plane;
  TPlaneBuffer(int width, int height, int pixelSize)
      : bytes(std::size_t(width) * height * pixelSize),
        plane{bytes.data(), width, height, std::ptrdiff_t(width) * pixelSize, pixelSize} {}
  Byte* At(int x, int y) { return bytes.data() + y * plane.Stride + x * plane.PixelSize; }
};

// Blue 2x and green 2y: a ramp whose averages are whole numbers.
TPlaneBuffer Ramp(int width, int height) {
  TPlaneBuffer ramp(width, height, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Byte* p = ramp.At(x, y);
      p[0] = Byte(2 * x), p[1] = Byte(2 * y), p[2] = 77, p[3] = 255;
    }
  return ramp;
}

// A flat image resamples to itself with every filter, up and down: each destination pixel's weights add
// up to exactly one.
TEST(Resampler, AFlatImageResamplesToItself) {
  const std::pair<int, int> sizes[] = {{7, 5}, {40, 30}, {13, 64}, {100, 3}};
  for (int f = 0; f < kResampleFilterCount; ++f)
    for (auto [w, h] : sizes) {
      TPlaneBuffer src(20, 20, 4), dst(w, h, 4);
      for (size_t i = 0; i < src.bytes.size(); i += 4)
        src.bytes[i] = 3, src.bytes[i + 1] = 128, src.bytes[i + 2] = 254, src.bytes[i + 3] = 255;
      ResamplePixels(src.plane, dst.plane, TResampleFilter(f));
      for (size_t i = 0; i < dst.bytes.size(); i += 4)
        ASSERT_TRUE(dst.bytes[i] == 3 && dst.bytes[i + 1] == 128 && dst.bytes[i + 2] == 254 &&
                    dst.bytes[i + 3] == 255)
            << "filter " << f << " to " << w << "x" << h << " at " << i / 4 << ": " << int(dst.bytes[i]);
    }
}

TEST(Resampler, BoxHalvingAveragesPairs) {
  TPlaneBuffer src = Ramp(100, 100), dst(50, 50, 4);
  ResamplePixels(src.plane, dst.plane, TResampleFilter::Box);
  // Destination pixel i samples at source 2i and takes that pixel and the one before it; pixel 0 takes
  // its mirror, pixel 1.
  auto pair = [](int i) { return i == 0 ? 1 : 4 * i - 1; };
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const Byte* p = dst.At(x, y);
      ASSERT_EQ(p[0], pair(x)) << x << "," << y;
      ASSERT_EQ(p[1], pair(y)) << x << "," << y;
      ASSERT_EQ(p[2], 77);
      ASSERT_EQ(p[3], 255);
    }
}

TEST(Resampler, TriangleDoublingInterpolates) {
  TPlaneBuffer src = Ramp(100, 100), dst(200, 200, 4);
  ResamplePixels(src.plane, dst.plane, TResampleFilter::Triangle);
  // Even pixels copy source i / 2, odd ones average their two neighbours; the last mirrors pixel 99.
  auto line = [](int i) { return i == 199 ? 198 : i; };
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const Byte* p = dst.At(x, y);
      ASSERT_EQ(p[0], line(x)) << x << "," << y;
      ASSERT_EQ(p[1], line(y)) << x << "," << y;
      ASSERT_EQ(p[2], 77);
    }
}

TEST(Resampler, OvershootIsClamped) {
  // A hard black-white edge: the Mitchell filter's lobes go below 0 and above 255.
  TPlaneBuffer src(8, 2, 3), dst(20, 2, 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 8; ++x) std::fill_n(src.At(x, y), 3, Byte(255));
  ResamplePixels(src.plane, dst.plane, TResampleFilter::Mitchell);
  EXPECT_EQ(dst.At(0, 0)[0], 0);
  EXPECT_EQ(dst.At(19, 1)[2], 255);
}

TEST(Resampler, SourceSmallerThanTwoPixelsRaises) {
  TPlaneBuffer dst(4, 4, 4);
  for (auto [w, h] : {std::pair{1, 100}, {100, 1}, {0, 0}}) {
    TPlaneBuffer src(w, h, 4);
    try {
      ResamplePixels(src.plane, dst.plane, TResampleFilter::Box);
      ADD_FAILURE() << w << "x" << h;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Source bitmap is too small");
    }
  }
}

TEST(Resampler, EveryFilterReadsOnlyInsideTheSource) {
  const std::pair<int, int> sources[] = {{2, 2}, {3, 3}, {100, 100}, {2, 3}};
  const std::pair<int, int> targets[] = {{1, 1}, {1, 300}, {2, 2}, {300, 1}};
  for (int f = 0; f < kResampleFilterCount; ++f)
    for (auto [sw, sh] : sources)
      for (auto [dw, dh] : targets)
        for (int size : {3, 4}) {
          SCOPED_TRACE(testing::Message() << "filter " << f << " " << sw << "x" << sh << " to " << dw << "x"
                                          << dh << " pixel " << size);
          TPlaneBuffer src(sw, sh, size), dst(dw, dh, size);
          ResamplePixels(src.plane, dst.plane, TResampleFilter(f));
        }
}

TEST(Resampler, ContributorsStayInsideEvenWhenTheFilterReachesFurther) {
  for (int f = 0; f < kResampleFilterCount; ++f)
    for (int src : {2, 3, 5})
      for (int dst : {1, 2, 7}) {
        const TContributorList list = MakeFilterContributors(dst, src, 4, TResampleFilter(f));
        ASSERT_EQ(list.size(), std::size_t(dst));
        for (const auto& pixel : list)
          for (const TContributor& c : pixel) {
            ASSERT_GE(c.Offset, 0) << f << " " << src << " " << dst;
            ASSERT_LT(c.Offset, 4 * src) << f << " " << src << " " << dst;
          }
      }
  EXPECT_TRUE(MakeFilterContributors(0, 10, 4, TResampleFilter::Box).empty());
  EXPECT_TRUE(MakeFilterContributors(-3, 10, 4, TResampleFilter::Box).empty());
}

TEST(Resampler, NothingToMakeForAnEmptyDestination) {
  TPlaneBuffer src = Ramp(4, 4);
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {4, -2}}) {
    TPixelPlane dst{nullptr, w, h, 0, 4};
    EXPECT_NO_THROW(ResamplePixels(src.plane, dst, TResampleFilter::Bell));
  }
}

}  // namespace
}  // namespace tk
