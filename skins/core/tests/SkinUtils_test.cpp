// The skin engine's portable helpers: byte order, rectangle sizes and the inflation start.
#include "skins/core/SkinUtils.h"

#include <gtest/gtest.h>

#include "skins/core/ZlibStream.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

TEST(SkinUtils, SwapByteOrder32ReversesTheBytes) {
  EXPECT_EQ(SwapByteOrder32(0x0000000Du), 0x0D000000u);
  EXPECT_EQ(SwapByteOrder32(0x12345678u), 0x78563412u);
}

TEST(SkinUtils, RectSizesClampOnlyWhenAsked) {
  // The right edge lies left of the left one, so the plain width is 4 - 10 = -6. Only the clamped
  // form turns this into 0.
  const TRect backwards{10, 20, 4, 5};
  EXPECT_EQ(RectWidth(backwards, false), -6);
  EXPECT_EQ(RectHeight(backwards, false), -15);
  EXPECT_EQ(RectWidth(backwards, true), 0);
  EXPECT_EQ(RectHeight(backwards, true), 0);
  EXPECT_EQ(RectWidth(TRect{1, 2, 11, 32}, true), 10);
  // 1 - (-2147483648) does not fit 32 bits, and the height must throw instead of wrapping to a
  // negative size.
  EXPECT_THROW(RectHeight(TRect{0, -2147483647 - 1, 0, 1}, false), EIntOverflow);
}

TEST(SkinUtils, RangesAndOverlaps) {
  EXPECT_TRUE(IsBetween(5, 9, 5));
  // The two limits may come in either order, and both belong to the range.
  EXPECT_TRUE(IsBetween(7, 5, 9));
  EXPECT_FALSE(IsBetween(10, 9, 5));
  const TRect outer{0, 0, 10, 10};
  // Right and bottom edges are exclusive, so these two share just the pixel at 9,9.
  EXPECT_TRUE(RectIntersects(outer, TRect{9, 9, 20, 20}));
  EXPECT_FALSE(RectIntersects(outer, TRect{10, 0, 20, 10}));  // touching edges
  EXPECT_FALSE(RectIntersects(outer, TRect{2, 2, 2, 8}));     // empty
  EXPECT_FALSE(RectIntersects(outer, TRect{5, 5, 3, 8}));     // backwards
}

TEST(SkinUtils, InitInflateStreamStartsAZlibStream) {
  // Zeroed allocator fields make zlib use its own memory functions.
  z_stream z{};
  ASSERT_EQ(InitInflateStream(z), Z_OK);
  // "x\x9c" + an empty stored block: inflates to nothing and ends.
  Byte data[] = {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  Byte out[4];
  z.next_in = data;
  z.avail_in = sizeof data;
  z.next_out = out;
  z.avail_out = sizeof out;
  // The end is reported only after the trailing checksum matched.
  EXPECT_EQ(inflate(&z, Z_PARTIAL_FLUSH), Z_STREAM_END);
  EXPECT_EQ(inflateEnd(&z), Z_OK);
}

}  // namespace tk
