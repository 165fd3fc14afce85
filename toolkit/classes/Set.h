// TSet: a set of the values of an enumeration with at most 32 members, the form of component states,
// options and every published set property.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace tk {

// ERangeError for an element whose ordinal a 32-bit set cannot hold.
[[noreturn]] void RaiseSetElementError();

template <class E>
class TSet {
  static_assert(std::is_enum_v<E>, "a set holds values of an enumeration");

 public:
  using Element = E;

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  // Bit n stands for the element of ordinal n, as published set values are stored.
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr std::uint32_t Bits() const { return bits_; }

  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    bits_ &= ~Bit(e);
    return *this;
  }

  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr bool operator==(TSet a, TSet b) = default;
  TSet& operator+=(TSet b) { return *this = *this + b; }
  TSet& operator-=(TSet b) { return *this = *this - b; }
  // True when every element of this set is in `b`.
  constexpr bool SubsetOf(TSet b) const { return (bits_ & ~b.bits_) == 0; }

 private:
  static constexpr std::uint32_t Bit(E e) {
    const auto n = static_cast<std::underlying_type_t<E>>(e);
    if (std::cmp_less(n, 0) || std::cmp_greater_equal(n, 32)) RaiseSetElementError();
    return std::uint32_t{1} << n;
  }
  std::uint32_t bits_ = 0;
};

template <class T>
inline constexpr bool IsSetType = false;
template <class E>
inline constexpr bool IsSetType<TSet<E>> = true;

}  // namespace tk
