// Rows of 8-bit RGB and RGBA moved into the chunk codec's order a word at a time: every width (so every
// tail after the steps of four), each byte in its place, nothing written past the row.
#include "codecs/png/RowOrder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tk;

namespace {

constexpr Byte kGuard = 0xA5;

std::vector<Byte> Samples(std::size_t count) {
  std::vector<Byte> v(count);
  for (std::size_t i = 0; i < count; ++i) v[i] = Byte(i * 37 + 11);
  return v;
}

}  // namespace

TEST(PngRowOrder, EveryWidthLandsBlueGreenRedAndAlphaApartWithinTheRow) {
  for (const int channels : {3, 4})
    for (std::size_t width = 0; width <= 13; ++width) {
      SCOPED_TRACE(testing::Message() << channels << " channels, width " << width);
      const std::vector<Byte> in = Samples(width * std::size_t(channels));
      // A guard after each output, as a bottom-up buffer has the row decoded before it there.
      std::vector<Byte> bgr(width * 3 + 8, kGuard), alpha(width + 8, kGuard);
      if (channels == 4)
        RgbaRowToBgrAndAlpha(in.data(), bgr.data(), alpha.data(), width);
      else
        RgbRowToBgr(in.data(), bgr.data(), width);
      for (std::size_t x = 0; x < width; ++x) {
        const Byte* p = in.data() + x * std::size_t(channels);
        EXPECT_EQ(bgr[x * 3], p[2]) << x;
        EXPECT_EQ(bgr[x * 3 + 1], p[1]) << x;
        EXPECT_EQ(bgr[x * 3 + 2], p[0]) << x;
        if (channels == 4) EXPECT_EQ(alpha[x], p[3]) << x;
      }
      for (std::size_t i = width * 3; i < bgr.size(); ++i) EXPECT_EQ(bgr[i], kGuard) << i;
      for (std::size_t i = channels == 4 ? width : 0; i < alpha.size(); ++i) EXPECT_EQ(alpha[i], kGuard) << i;
    }
}
