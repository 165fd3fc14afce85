// 80-bit extended floats to and from double.
#include "toolkit/classes/Extended.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "toolkit/base/Endian.h"

namespace tk {

namespace {
constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// m / 2^shift rounded to nearest, ties to even; shift >= 1.
std::uint64_t RoundShiftRight(std::uint64_t m, int shift) {
  if (shift > 64) return 0;
  if (shift == 64) return m > IntegerBit ? 1 : 0;
  const std::uint64_t q = m >> shift;
  const std::uint64_t rem = m & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return rem > half || (rem == half && (q & 1)) ? q + 1 : q;
}

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
}  // namespace

void DoubleToExtended(double value, Byte* out) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const unsigned sign = static_cast<unsigned>(bits >> 63);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  std::uint64_t mantissa = 0;
  int e = 0;
  if (exponent == 0x7FF) {
    e = 0x7FFF;
    mantissa = IntegerBit | (fraction << 11);
  } else if (exponent == 0) {
    if (fraction != 0) {
      // A subnormal double is a normal extended: fraction × 2^-1074.
      const int shift = std::countl_zero(fraction);
      mantissa = fraction << shift;
      e = ExtendedBias + 63 - 1074 - shift;
    }
  } else {
    e = exponent - DoubleBias + ExtendedBias;
    mantissa = IntegerBit | (fraction << 11);
  }
  StoreU64LE(out, mantissa);
  StoreU16LE(out + 8, static_cast<Word>((sign << 15) | static_cast<unsigned>(e)));
}

double ExtendedToDouble(const Byte* in) {
  std::uint64_t mantissa = LoadU64LE(in);
  const unsigned top = LoadU16LE(in + 8);
  const std::uint64_t sign = std::uint64_t{top >> 15} << 63;
  const int e = static_cast<int>(top & 0x7FFF);
  const double nan = std::numeric_limits<double>::quiet_NaN();

  if (e == 0x7FFF) {
    if (!(mantissa & IntegerBit)) return nan;
    const std::uint64_t fraction = mantissa & ~IntegerBit;
    if (fraction == 0) return FromBits(sign | (std::uint64_t{0x7FF} << 52));
    // Keep the payload's top bits, and the quiet bit so that the result is a NaN.
    return FromBits(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51) | (fraction >> 11));
  }
  if (mantissa == 0) return FromBits(sign);
  // A set exponent needs the integer bit (an unnormal is invalid); exponent 0 is a denormal, scaled like
  // exponent 1.
  if (e != 0 && !(mantissa & IntegerBit)) return nan;

  // value = mantissa × 2^(e' - bias - 63); normalise so that bit 63 is set.
  const int shift = std::countl_zero(mantissa);
  mantissa <<= shift;
  const int binary = (e == 0 ? 1 : e) - ExtendedBias - shift;  // exponent of the leading bit
  if (binary > DoubleBias) return FromBits(sign | (std::uint64_t{0x7FF} << 52));
  if (binary >= 1 - DoubleBias) {
    std::uint64_t q = RoundShiftRight(mantissa, 11);
    int x = binary;
    if (q == (std::uint64_t{1} << 53)) {
      q >>= 1;
      ++x;
      if (x > DoubleBias) return FromBits(sign | (std::uint64_t{0x7FF} << 52));
    }
    return FromBits(sign | (static_cast<std::uint64_t>(x + DoubleBias) << 52) |
                    (q & ((std::uint64_t{1} << 52) - 1)));
  }
  // Subnormal: the result is F × 2^-1074 with F = mantissa × 2^(binary - 63 + 1074). A carry into bit
  // 52 makes the smallest normal number, which the same bits encode.
  const int down = 63 - 1074 - binary;
  return FromBits(sign | RoundShiftRight(mantissa, down));
}

}  // namespace tk
