// Checked and saturating integer arithmetic, and tests of a length against the bytes that remain, for
// sizes and counts that come from files and the network.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace tk {

// EIntOverflow "Integer overflow".
[[noreturn]] void RaiseIntOverflow();
// ERangeError "Range check error".
[[noreturn]] void RaiseRangeError();

// The Try forms store the exact result and return true, or return false on overflow.
template <std::integral T>
bool TryAdd(T a, T b, T& result) {
  return !__builtin_add_overflow(a, b, &result);
}
template <std::integral T>
bool TrySub(T a, T b, T& result) {
  return !__builtin_sub_overflow(a, b, &result);
}
template <std::integral T>
bool TryMul(T a, T b, T& result) {
  return !__builtin_mul_overflow(a, b, &result);
}

// The Checked forms raise EIntOverflow on overflow.
template <std::integral T>
T CheckedAdd(T a, T b) {
  T result;
  if (!TryAdd(a, b, result)) RaiseIntOverflow();
  return result;
}
template <std::integral T>
T CheckedSub(T a, T b) {
  T result;
  if (!TrySub(a, b, result)) RaiseIntOverflow();
  return result;
}
template <std::integral T>
T CheckedMul(T a, T b) {
  T result;
  if (!TryMul(a, b, result)) RaiseIntOverflow();
  return result;
}

// The Saturating forms stop at the type's limits.
template <std::integral T>
T SaturatingAdd(T a, T b) {
  T result;
  if (TryAdd(a, b, result)) return result;
  return b < T(0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}
template <std::integral T>
T SaturatingSub(T a, T b) {
  T result;
  if (TrySub(a, b, result)) return result;
  return b > T(0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}
template <std::integral T>
T SaturatingMul(T a, T b) {
  T result;
  if (TryMul(a, b, result)) return result;
  return (a < T(0)) != (b < T(0)) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// Converts to a narrower or differently signed type; out of range raises ERangeError.
template <std::integral To, std::integral From>
To CheckedCast(From value) {
  if (!std::in_range<To>(value)) RaiseRangeError();
  return static_cast<To>(value);
}
template <std::integral To, std::integral From>
bool TryCast(From value, To& result) {
  if (!std::in_range<To>(value)) return false;
  result = static_cast<To>(value);
  return true;
}

// True when `length` is not negative and at most `remaining`: the test before reading a length that a
// file or a peer announced.
template <std::integral L, std::integral R>
constexpr bool LengthFits(L length, R remaining) {
  return std::cmp_greater_equal(length, 0) && std::cmp_less_equal(length, remaining);
}

// True when the `length` bytes from `offset` lie inside a buffer of `size` bytes; negative values and
// sums beyond the type never fit.
template <std::integral O, std::integral L, std::integral S>
constexpr bool FitsWithin(O offset, L length, S size) {
  if (std::cmp_less(offset, 0) || std::cmp_less(length, 0) || std::cmp_less(size, 0)) return false;
  const auto o = static_cast<std::uint64_t>(offset), l = static_cast<std::uint64_t>(length),
             s = static_cast<std::uint64_t>(size);
  return o <= s && l <= s - o;
}

}  // namespace tk
