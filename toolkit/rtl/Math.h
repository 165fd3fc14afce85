// Numeric routines with fixed semantics in every build: rounding, truncation, MulDiv, and the process's
// pseudo-random generator.
#pragma once

#include <atomic>

#include "toolkit/base/Types.h"

namespace tk {

// The nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), under the default rounding mode,
// which the system never changes. Never raises: NaN gives 0, values beyond Int64 saturate.
Int64 Round(double x);
// Toward zero, with the same NaN and range rules.
Int64 Trunc(double x);
// The fractional part with the sign of `x`: Frac(-1.25) = -0.25.
double Frac(double x);

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the result does not
// fit in (-2^31, 2^31). Windows' MulDiv.
int MulDiv(int a, int b, int c);

// The state of the process's pseudo-random generator; set it for a repeatable sequence.
extern std::atomic<Cardinal> RandSeed;
// A number in 0..range-1 (0 when range < 1); each call advances RandSeed.
int Random(int range);
// A number in [0, 1).
double Random();
// Seeds the generator from the clock.
void Randomize();

}  // namespace tk
