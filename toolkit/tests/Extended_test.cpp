// 80-bit extended floats: the exact bytes of known values, exact round trips of every class of double,
// and rounding of extended values that double cannot hold.
#include "toolkit/classes/Extended.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/support/Table.h"

namespace tk {
namespace {

using Bytes = std::array<Byte, ExtendedSize>;

// Builds the ten bytes in little-endian order: eight of mantissa, then two holding the sign in the
// top bit and the 15-bit exponent. Make(0x8000000000000000, 0x3FFF), the value 1.0, gives seven
// zero bytes, then 0x80, 0xFF, 0x3F.
Bytes Make(std::uint64_t mantissa, unsigned top) {
  Bytes b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<Byte>(mantissa >> (8 * i));
  b[8] = static_cast<Byte>(top);
  b[9] = static_cast<Byte>(top >> 8);
  return b;
}

TEST(ExtendedTest, KnownValuesHaveTheirClassicBytes) {
  struct Row {
    const char* name;
    double value;
    Bytes bytes;
  };
  // The exponent is stored with 16383 added, and the mantissa's top bit is the explicit integer
  // bit. -2.5 is -1.25 * 2^1: exponent 0x4000, with the sign 0xC000, and mantissa
  // 0xA000000000000000. The smallest subnormal double, 2^-1074, is an ordinary extended number
  // with exponent 16383 - 1074 = 0x3BCD.
  const Row rows[] = {
      {"one", 1.0, Make(0x8000000000000000ULL, 0x3FFF)},
      {"minus two and a half", -2.5, Make(0xA000000000000000ULL, 0xC000)},
      {"zero", 0.0, Make(0, 0)},
      {"minus zero", -0.0, Make(0, 0x8000)},
      {"infinity", std::numeric_limits<double>::infinity(), Make(0x8000000000000000ULL, 0x7FFF)},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), Make(0x8000000000000000ULL, 0x3BCD)},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    Bytes out{};
    DoubleToExtended(r.value, out.data());
    EXPECT_EQ(out, r.bytes);
    // Compares bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(r.bytes.data())),
              std::bit_cast<std::uint64_t>(r.value));
  });
}

TEST(ExtendedTest, EveryDoubleRoundTripsExactly) {
  const double values[] = {1.5,
                           -3.14159265358979,
                           1e308,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min() * 12345,
                           -std::numeric_limits<double>::infinity(),
                           0.1,
                           123456789.125};
  // A double has 53 significant bits and the extended mantissa 64, so nothing may be lost on the
  // way out or back.
  for (double v : values) {
    Bytes b{};
    DoubleToExtended(v, b.data());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(b.data())), std::bit_cast<std::uint64_t>(v)) << v;
  }
  Bytes b{};
  // NaN stands apart because only its being a NaN is promised here, not its exact bits.
  DoubleToExtended(std::numeric_limits<double>::quiet_NaN(), b.data());
  EXPECT_TRUE(std::isnan(ExtendedToDouble(b.data())));
}

TEST(ExtendedTest, ValuesBeyondDoubleRoundToNearestEven) {
  const double one = 1.0;
  // The distance from 1.0 to the next larger double.
  const double ulp = std::ldexp(1.0, -52);
  struct Row {
    const char* name;
    Bytes bytes;
    double expected;
  };
  // The lowest 11 mantissa bits don't fit into a double, so 0x400 is exactly half a step. With
  // 0x400 the tie goes down to the even 1.0; 0xC00 is one and a half steps and goes up to the even
  // second one. Exponent 0x43FF means 2^1024, just past the range. 0x3BCC means 2^-1075, half the
  // smallest subnormal: the tie goes to 0, and one more bit rounds it up.
  const Row rows[] = {
      {"extra bits below half", Make(0x8000000000000001ULL, 0x3FFF), one},
      {"exactly half to even (down)", Make(0x8000000000000400ULL, 0x3FFF), one},
      {"exactly half to even (up)", Make(0x8000000000000C00ULL, 0x3FFF), one + 2 * ulp},
      {"above half", Make(0x8000000000000401ULL, 0x3FFF), one + ulp},
      {"carry into the exponent", Make(0xFFFFFFFFFFFFFFFFULL, 0x3FFF), 2.0},
      {"beyond the range", Make(0x8000000000000000ULL, 0x43FF), std::numeric_limits<double>::infinity()},
      {"negative beyond the range", Make(0x8000000000000000ULL, 0xC3FF),
       -std::numeric_limits<double>::infinity()},
      {"far below the range", Make(0x8000000000000000ULL, 0x0001), 0.0},
      {"half the smallest subnormal", Make(0x8000000000000000ULL, 0x3BCC), 0.0},
      {"above half the smallest subnormal", Make(0x8000000000000001ULL, 0x3BCC),
       std::numeric_limits<double>::denorm_min()},
      {"largest subnormal rounding up to the smallest normal", Make(0xFFFFFFFFFFFFFFFFULL, 0x3C00),
       std::numeric_limits<double>::min()},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(ExtendedToDouble(r.bytes.data()), r.expected); });
}

// Apart from zero and the tiniest numbers, a valid extended value has its integer bit set. The
// first two encodings break that rule, with an ordinary exponent and with the all-ones exponent;
// they must not be read as a number or as infinity. The third is a regular NaN: all-ones exponent
// and a nonzero fraction.
TEST(ExtendedTest, InvalidEncodingsReadAsNaN) {
  EXPECT_TRUE(std::isnan(ExtendedToDouble(Make(0x4000000000000000ULL, 0x3FFF).data())));  // unnormal
  EXPECT_TRUE(std::isnan(ExtendedToDouble(Make(0, 0x7FFF).data())));                      // pseudo-infinity
  EXPECT_TRUE(std::isnan(ExtendedToDouble(Make(0xC000000000000000ULL, 0x7FFF).data())));  // NaN
}

}  // namespace
}  // namespace tk
