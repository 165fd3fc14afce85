// Rounding, MulDiv and the linear-congruential random generator.
#include "toolkit/rtl/Math.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tk {

std::atomic<Cardinal> RandSeed{0};

namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;

// An integral double as Int64, saturating; NaN gives 0.
Int64 Saturate(double integral) {
  if (std::isnan(integral)) return 0;
  if (integral >= kTwoPow63) return std::numeric_limits<Int64>::max();
  if (integral < -kTwoPow63) return std::numeric_limits<Int64>::min();
  return static_cast<Int64>(integral);
}

// Advances the generator and returns the new state.
Cardinal NextSeed() {
  Cardinal seed = RandSeed.load(std::memory_order_relaxed);
  Cardinal next;
  do {
    next = seed * 0x08088405u + 1u;  // wraps by design
  } while (!RandSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
  return next;
}

}  // namespace

Int64 Round(double x) { return Saturate(std::nearbyint(x)); }

Int64 Trunc(double x) { return Saturate(std::trunc(x)); }

double Frac(double x) { return x - std::trunc(x); }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(a) * b;  // at most 2^62 in magnitude
  std::int64_t divisor = c;
  if (divisor < 0) product = -product, divisor = -divisor;
  // Half the divisor toward the product's sign, then a division that truncates: half away from zero.
  const std::int64_t half = divisor / 2;
  const std::int64_t q = (product >= 0 ? product + half : product - half) / divisor;
  if (q > std::numeric_limits<int>::max() || q < -std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(q);
}

int Random(int range) {
  if (range < 1) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(NextSeed()) * static_cast<std::uint64_t>(range)) >> 32);
}

double Random() { return std::ldexp(static_cast<double>(NextSeed()), -32); }

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count() ^
                   std::chrono::steady_clock::now().time_since_epoch().count();
  RandSeed.store(static_cast<Cardinal>(now ^ (now >> 32)), std::memory_order_relaxed);
}

}  // namespace tk
