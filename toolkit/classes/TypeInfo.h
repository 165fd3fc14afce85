// Published type information: the kinds of published values, enumerations with their identifiers, set,
// class and method types, integer types with identifier names (colours, cursors), and TMethod, an event
// value of any signature.
#pragma once

#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "toolkit/base/Types.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Object.h"

namespace tk {

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkInt64
};
enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };

// The kinds whose values pass as integers (and may have a declared default).
constexpr bool IsOrdinalKind(TTypeKind kind) {
  return kind == tkInteger || kind == tkChar || kind == tkWChar || kind == tkEnumeration || kind == tkSet ||
         kind == tkInt64;
}
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TMethodTypeOps;

// One published type. Only the fields of its kind are set.
struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  std::string_view Name;
  // Integer, char, enumeration and set kinds.
  TOrdType OrdType = otSLong;
  Int64 MinValue = 0;
  Int64 MaxValue = 0;
  // Enumeration: the identifiers by ordinal.
  std::span<const std::string_view> EnumNames;
  // Set: the enumeration of its elements.
  const TTypeInfo* CompType = nullptr;
  TFloatType FloatType = ftDouble;
  // Class: the class a value must be of (or descend from).
  TClass ClassType = nullptr;
  // Method: the operations on values of this signature.
  const TMethodTypeOps* MethodOps = nullptr;
};

// Ordinal types as identifiers: the enumeration's name of `value` (empty outside its range), and the
// value of an identifier (compared without regard to ASCII case; -1 when unknown).
AnsiString GetEnumName(const TTypeInfo* type, Int64 value);
int GetEnumValue(const TTypeInfo* type, std::string_view name);

// A set value (bit n = element of ordinal n) as "a,b" or "[a,b]", and back: blanks around elements and
// one pair of brackets are accepted; an unknown element raises EPropertyConvertError
// "Invalid property element: %s".
AnsiString SetToString(const TTypeInfo* setType, Cardinal value, bool brackets = false);
Cardinal StringToSet(const TTypeInfo* setType, std::string_view text);
extern const char* const SInvalidPropertyElement;

// Integer types whose values have identifiers (colours "clWindow", cursors "crHandPoint"): streams and
// the text form show the identifier where one exists.
using TIdentToInt = bool (*)(std::string_view ident, Longint& value);
using TIntToIdent = bool (*)(Longint value, AnsiString& ident);
struct TIdentMapEntry {
  Longint Value;
  std::string_view Name;
};
bool IdentToInt(std::string_view ident, Longint& value, std::span<const TIdentMapEntry> map);
bool IntToIdent(Longint value, AnsiString& ident, std::span<const TIdentMapEntry> map);
void RegisterIntegerConsts(const TTypeInfo* integerType, TIdentToInt identToInt, TIntToIdent intToIdent);
TIdentToInt FindIdentToInt(const TTypeInfo* integerType);  // nil when none registered
TIntToIdent FindIntToIdent(const TTypeInfo* integerType);

namespace detail {
constexpr TTypeInfo MakeTypeInfo(TTypeKind kind, std::string_view name) {
  TTypeInfo t;
  t.Kind = kind;
  t.Name = name;
  return t;
}
constexpr TTypeInfo MakeOrdinalType(TTypeKind kind, std::string_view name, TOrdType ord, Int64 min,
                                    Int64 max) {
  TTypeInfo t = MakeTypeInfo(kind, name);
  t.OrdType = ord;
  t.MinValue = min;
  t.MaxValue = max;
  return t;
}
constexpr TTypeInfo MakeEnumType(std::string_view name, std::span<const std::string_view> names) {
  TTypeInfo t = MakeOrdinalType(tkEnumeration, name, names.size() <= 256 ? otUByte : otUWord, 0,
                                static_cast<Int64>(names.size()) - 1);
  t.EnumNames = names;
  return t;
}
constexpr TTypeInfo MakeFloatType(std::string_view name, TFloatType floatType) {
  TTypeInfo t = MakeTypeInfo(tkFloat, name);
  t.FloatType = floatType;
  return t;
}
}  // namespace detail

// A 32-bit integer type of its own name (TColor, TCursor), for the identifiers above.
constexpr TTypeInfo IntegerTypeInfo(std::string_view name) {
  return detail::MakeOrdinalType(tkInteger, name, otSLong, std::numeric_limits<Longint>::min(),
                                 std::numeric_limits<Longint>::max());
}

inline constexpr std::string_view BooleanNames[] = {"False", "True"};
inline constexpr TTypeInfo BooleanTypeInfo = detail::MakeEnumType("Boolean", BooleanNames);
inline constexpr TTypeInfo CharTypeInfo = detail::MakeOrdinalType(tkChar, "Char", otUByte, 0, 255);
inline constexpr TTypeInfo WideCharTypeInfo = detail::MakeOrdinalType(tkWChar, "WideChar", otUWord, 0, 65535);
inline constexpr TTypeInfo Int64TypeInfo = detail::MakeOrdinalType(
    tkInt64, "Int64", otSLong, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max());
inline constexpr TTypeInfo SingleTypeInfo = detail::MakeFloatType("Single", ftSingle);
inline constexpr TTypeInfo DoubleTypeInfo = detail::MakeFloatType("Double", ftDouble);
inline constexpr TTypeInfo AnsiStringTypeInfo = detail::MakeTypeInfo(tkLString, "AnsiString");
inline constexpr TTypeInfo WideStringTypeInfo = detail::MakeTypeInfo(tkWString, "WideString");

// TMethod: an event value of any signature, as published-property access and the method tables pass
// them. It holds one TMethodPtr together with the type information of its signature.
struct TMethodTypeOps {
  bool (*Equal)(const void* a, const void* b);
  bool (*Assigned)(const void* m);
  void* (*Data)(const void* m);
};

[[noreturn]] void RaiseMethodTypeError();

template <class Signature>
const TTypeInfo* MethodTypeInfo();

class TMethod {
 public:
  TMethod() = default;
  template <class Signature>
  TMethod(const TMethodPtr<Signature>& m) : type_(MethodTypeInfo<Signature>()) {
    static_assert(std::is_trivially_copyable_v<TMethodPtr<Signature>>);
    static_assert(sizeof(m) == sizeof(bytes_));
    std::memcpy(bytes_, &m, sizeof(m));
  }

  // The signature's type information; nil for the empty method.
  const TTypeInfo* Type() const { return type_; }
  bool Assigned() const { return type_ && type_->MethodOps->Assigned(bytes_); }
  // The object the handler is called on.
  void* Data() const { return type_ ? type_->MethodOps->Data(bytes_) : nullptr; }

  // The typed method pointer; a method of another signature raises EInvalidCast.
  template <class Signature>
  TMethodPtr<Signature> To() const {
    TMethodPtr<Signature> m;
    if (!type_) return m;
    if (type_ != MethodTypeInfo<Signature>()) RaiseMethodTypeError();
    std::memcpy(static_cast<void*>(&m), bytes_, sizeof(m));
    return m;
  }

  // Two unassigned methods are equal whatever their signatures.
  friend bool operator==(const TMethod& a, const TMethod& b) {
    if (!a.Assigned() || !b.Assigned()) return a.Assigned() == b.Assigned();
    return a.type_ == b.type_ && a.type_->MethodOps->Equal(a.bytes_, b.bytes_);
  }

 private:
  const TTypeInfo* type_ = nullptr;
  alignas(TMethodPtr<void()>) unsigned char bytes_[sizeof(TMethodPtr<void()>)] = {};
};

namespace detail {

template <class Signature>
struct MethodOps {
  using Ptr = TMethodPtr<Signature>;
  static Ptr Load(const void* p) {
    Ptr m;
    std::memcpy(static_cast<void*>(&m), p, sizeof(m));
    return m;
  }
  static bool Equal(const void* a, const void* b) { return Load(a) == Load(b); }
  static bool Assigned(const void* m) { return static_cast<bool>(Load(m)); }
  static void* Data(const void* m) { return Load(m).Data(); }
  static constexpr TMethodTypeOps Ops{&Equal, &Assigned, &Data};
};

template <class T>
struct IsMethodPtr : std::false_type {};
template <class Signature>
struct IsMethodPtr<TMethodPtr<Signature>> : std::true_type {
  using Sig = Signature;
};

inline constexpr std::string_view IntegerTypeNames[6] = {"ShortInt", "Byte",    "SmallInt",
                                                         "Word",     "Integer", "Cardinal"};

template <class T>
struct IntegerInfo {
  static constexpr TOrdType Ord = sizeof(T) == 1   ? (std::is_signed_v<T> ? otSByte : otUByte)
                                  : sizeof(T) == 2 ? (std::is_signed_v<T> ? otSWord : otUWord)
                                                   : (std::is_signed_v<T> ? otSLong : otULong);
  static constexpr TTypeInfo Info = MakeOrdinalType(
      tkInteger, IntegerTypeNames[Ord], Ord, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
};

template <class T>
const TTypeInfo* ClassTypeInfo() {
  // Not const: a unit that sees the class's whole description initialises this as a constant, one that
  // does not initialises it at start-up, and the linker keeps one copy; a const copy from the first kind
  // lies in read-only memory, where the second kind's start-up write faults.
  static TTypeInfo info = [] {
    TTypeInfo t = MakeTypeInfo(tkClass, T::ClassInfo.Name);
    t.ClassType = &T::ClassInfo;
    return t;
  }();
  return &info;
}

template <class E>
const TTypeInfo* SetTypeInfo();

template <class>
inline constexpr bool AlwaysFalse = false;

// The identifiers of TK_ENUM_INFO, split from the text of the enumerator list.
constexpr size_t CountEnumNames(std::string_view list) {
  size_t n = 1;
  for (char c : list)
    if (c == ',') ++n;
  return n;
}
template <size_t N>
constexpr std::array<std::string_view, N> SplitEnumNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  for (size_t i = 0; i < N; ++i) {
    const size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    names[i] = item;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}
template <class E, size_t N>
constexpr bool OrdinalsInOrder(const E (&values)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(values[i]) != i) return false;
  return true;
}
}  // namespace detail

template <class Signature>
const TTypeInfo* MethodTypeInfo() {
  static constexpr TTypeInfo info = [] {
    TTypeInfo t = detail::MakeTypeInfo(tkMethod, "TMethod");
    t.MethodOps = &detail::MethodOps<Signature>::Ops;
    return t;
  }();
  return &info;
}

// The type information of a C++ type that can be published: bool, char, char16_t, integers, enumerations
// with TK_ENUM_INFO, TSet of such an enumeration, float, double, AnsiString, WideString, pointers to
// classes with TK_CLASS, and TMethodPtr events.
template <class T>
const TTypeInfo* TypeInfoOf() {
  if constexpr (std::is_same_v<T, bool>)
    return &BooleanTypeInfo;
  else if constexpr (std::is_same_v<T, char>)
    return &CharTypeInfo;
  else if constexpr (std::is_same_v<T, char16_t>)
    return &WideCharTypeInfo;
  else if constexpr (std::is_enum_v<T>)
    return TkTypeInfo(std::type_identity<T>{});
  else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
    return &detail::IntegerInfo<T>::Info;
  else if constexpr (std::is_integral_v<T>)
    return &Int64TypeInfo;
  else if constexpr (std::is_same_v<T, float>)
    return &SingleTypeInfo;
  else if constexpr (std::is_same_v<T, double>)
    return &DoubleTypeInfo;
  else if constexpr (std::is_same_v<T, AnsiString>)
    return &AnsiStringTypeInfo;
  else if constexpr (std::is_same_v<T, WideString>)
    return &WideStringTypeInfo;
  else if constexpr (IsSetType<T>)
    return detail::SetTypeInfo<typename T::Element>();
  else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_pointer_t<T>>)
    return detail::ClassTypeInfo<std::remove_cv_t<std::remove_pointer_t<T>>>();
  else if constexpr (detail::IsMethodPtr<T>::value)
    return MethodTypeInfo<typename detail::IsMethodPtr<T>::Sig>();
  else
    static_assert(detail::AlwaysFalse<T>, "this type cannot be published");
}

template <class E>
const TTypeInfo* detail::SetTypeInfo() {
  static const TTypeInfo info = [] {
    TTypeInfo t = MakeOrdinalType(tkSet, "set", otULong, 0, 0xFFFFFFFFLL);
    t.CompType = TypeInfoOf<E>();
    return t;
  }();
  return &info;
}

// The identifier of an enumeration value, and the value of an identifier (false when unknown).
template <class E>
AnsiString EnumName(E value) {
  return GetEnumName(TypeInfoOf<E>(), static_cast<Int64>(value));
}
template <class E>
bool TryEnumValue(std::string_view name, E& value) {
  const int v = GetEnumValue(TypeInfoOf<E>(), name);
  if (v < 0) return false;
  value = static_cast<E>(v);
  return true;
}

}  // namespace tk

// After an enumeration whose values are 0, 1, 2, ... in its namespace: its published type information,
// with the identifiers as written in streams.
#define TK_ENUM_INFO(Name, ...)                                                                            \
  inline const ::tk::TTypeInfo* TkTypeInfo(std::type_identity<Name>) {                                     \
    static_assert(::tk::detail::OrdinalsInOrder<Name>({__VA_ARGS__}), "enumerators must be 0, 1, 2, ..."); \
    static constexpr auto names =                                                                          \
        ::tk::detail::SplitEnumNames<::tk::detail::CountEnumNames(#__VA_ARGS__)>(#__VA_ARGS__);            \
    static constexpr ::tk::TTypeInfo info = ::tk::detail::MakeEnumType(#Name, names);                      \
    return &info;                                                                                          \
  }

// Declares an enumeration with its published type information.
#define TK_ENUM(Name, ...)   \
  enum Name { __VA_ARGS__ }; \
  TK_ENUM_INFO(Name, __VA_ARGS__)
