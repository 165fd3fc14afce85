// The 80-bit floating-point values of component streams (x87 extended precision: 64-bit mantissa with
// its integer bit, 15-bit exponent, sign), converted to and from double with bit arithmetic, so that every
// target reads and writes the same bytes.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr int ExtendedSize = 10;

// Exact: every double has an 80-bit form.
void DoubleToExtended(double value, Byte* out);
// Rounded to the nearest double (ties to even); beyond the range of double gives an infinity, below it
// a subnormal or zero. NaNs stay NaNs; invalid encodings (unnormals, pseudo-infinities) read as NaN.
double ExtendedToDouble(const Byte* in);

}  // namespace tk
