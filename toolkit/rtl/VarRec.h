// TVarRec: one typed argument of Format and of the exception constructors that format their message.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Holds a value or a view of a string; an argument list lives as long as the call it is passed to.
class TVarRec {
 public:
  // Integer, Int64, Boolean, Char and WideChar keep their value in int_, UInt64 in uint_, Extended
  // in float_ and Pointer in ptr_; the two string kinds use the views outside the union.
  enum class Kind { Integer, Int64, UInt64, Extended, Boolean, Char, WideChar, String, WideString, Pointer };

  // Leaves bool, char and char16_t to their own constructors; signed char and unsigned char are
  // taken here and count as numbers.
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>) TVarRec(T v) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      kind_ = Kind::Integer, int_ = v;
    } else if constexpr (std::is_signed_v<T> || sizeof(T) < 8) {
      // Unsigned types below 8 bytes land here too, since a signed 64-bit value holds their whole
      // range: a 32-bit 4294967295 stays positive.
      kind_ = Kind::Int64, int_ = static_cast<std::int64_t>(v);
    } else {
      kind_ = Kind::UInt64, uint_ = v;
    }
  }
  TVarRec(bool v) : kind_(Kind::Boolean), int_(v) {}
  // The cast keeps codes above 127 positive where char is signed: 0xE9 is stored as 233, not -23.
  TVarRec(char v) : kind_(Kind::Char), int_(static_cast<unsigned char>(v)) {}
  TVarRec(char16_t v) : kind_(Kind::WideChar), int_(v) {}
  TVarRec(double v) : kind_(Kind::Extended), float_(v) {}
  TVarRec(float v) : kind_(Kind::Extended), float_(v) {}
  // A null pointer becomes an empty view, because building a string_view from null is undefined.
  TVarRec(const char* v) : kind_(Kind::String), str_(v ? std::string_view(v) : std::string_view()) {}
  TVarRec(std::string_view v) : kind_(Kind::String), str_(v) {}
  TVarRec(const AnsiString& v) : kind_(Kind::String), str_(v) {}
  TVarRec(const char16_t* v)
      : kind_(Kind::WideString), wstr_(v ? std::u16string_view(v) : std::u16string_view()) {}
  TVarRec(std::u16string_view v) : kind_(Kind::WideString), wstr_(v) {}
  TVarRec(const WideString& v) : kind_(Kind::WideString), wstr_(v) {}
  // Pointers to other object types, such as int*, arrive here, as C++ ranks the conversion to
  // const void* above the one to bool.
  TVarRec(const void* v) : kind_(Kind::Pointer), ptr_(v) {}

  Kind kind() const { return kind_; }
  bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Int64 || kind_ == Kind::UInt64; }
  // A UInt64 above the signed range wraps: 2^64 - 1 reads as -1.
  std::int64_t asInt64() const { return kind_ == Kind::UInt64 ? static_cast<std::int64_t>(uint_) : int_; }
  std::uint64_t asUInt64() const { return kind_ == Kind::UInt64 ? uint_ : static_cast<std::uint64_t>(int_); }
  // The kind is not checked, so call this only when kind() is Extended; otherwise the union holds
  // another member.
  double asExtended() const { return float_; }
  // Empty for kinds other than String, whose constructors leave this view at its default.
  std::string_view asString() const { return str_; }
  std::u16string_view asWideString() const { return wstr_; }
  const void* asPointer() const { return ptr_; }

 private:
  Kind kind_;
  union {
    std::int64_t int_;
    std::uint64_t uint_;
    double float_;
    const void* ptr_;
  };
  std::string_view str_;
  std::u16string_view wstr_;
};

}  // namespace tk
