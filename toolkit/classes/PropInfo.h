// Published-property tables: each class declares its published properties once, one line each, beside
// the class; the lookups by class and name that streaming, the text converter and property access by
// name all use.
//
// In the class body:      TK_PUBLISHED_PROPERTIES
// In the class's source:  TK_PROPERTIES(TButton,
//                           TK_PROPERTY(Caption, GetCaption, SetCaption),
//                           TK_PROPERTY(Width, FWidth, SetWidth, TK_DEFAULT(75)),
//                           TK_PROPERTY(Color, FColor, SetColor, TK_STORED(IsColorStored),
//                           TK_TYPE(&TColorType)), TK_PROPERTY(Left, GetCoord, SetCoord, TK_INDEX(0)),
//                           TK_READONLY_PROPERTY(Font, GetFont))
// A getter or setter is a field or a member function (an indexed one takes the index first). The value
// type decides the kind (TypeInfoOf). Without TK_DEFAULT an ordinal property has no default and is always
// stored.
#pragma once

#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/classes/TypeInfo.h"

namespace tk {

// The declared default meaning "none" (0x80000000), and the index of a property without one.
inline constexpr Longint NoDefault = std::numeric_limits<Longint>::min();
inline constexpr int NoIndex = std::numeric_limits<int>::min();

// One published property. Values pass through GetProc and SetProc as the kind's value type: Int64
// (integer, char, wide char, enumeration, set, int64), double (float), AnsiString, WideString, TObject*
// (class) or TMethod (method).
struct TPropInfo {
  std::string_view Name;
  const TTypeInfo* PropType = nullptr;
  TClass Owner = nullptr;  // the class whose table declares it
  void (*GetProc)(const TPropInfo& prop, TObject* instance, void* value) = nullptr;
  void (*SetProc)(const TPropInfo& prop, TObject* instance, const void* value) = nullptr;  // nil: read-only
  bool (*StoredProc)(TObject* instance) = nullptr;  // nil: StoredConst decides
  bool StoredConst = true;
  Longint Default = NoDefault;
  int Index = NoIndex;
  bool Indexed = false;  // the accessors take Index
};

// The table of one class: its own published properties in declaration order. Tables register themselves
// when the program starts (they are static members).
class TPropertyTable {
 public:
  TPropertyTable(TClass cls, std::vector<TPropInfo> props);
  TPropertyTable(const TPropertyTable&) = delete;
  TPropertyTable& operator=(const TPropertyTable&) = delete;

  TClass Class() const { return cls_; }
  std::span<const TPropInfo> Properties() const { return props_; }

 private:
  TClass cls_;
  std::vector<TPropInfo> props_;
};

using TPropList = std::span<const TPropInfo* const>;

// Every published property of `cls`: the inherited ones first (a property a descendant declares again
// keeps its ancestor's place), then the class's own in declaration order.
TPropList GetPropList(TClass cls);
// The property `name` (compared without regard to ASCII case); nil when the class has none.
const TPropInfo* GetPropInfo(TClass cls, std::string_view name);
const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name);

// Checks one class's declarations: identifiers, no name twice, accessors present, an index exactly for
// indexed accessors, defaults only for ordinal kinds, set elements below 32. Raises EPropertyError.
void CheckPropertyTable(TClass cls, std::span<const TPropInfo> props);
// Checks every registered table; run when the toolkit's units start.
void CheckPropertyTables();

// Options of TK_PROPERTY.
struct TPropDefault {
  template <class T>
  constexpr TPropDefault(T value) : Value(ToLongint(value)) {}
  Longint Value;

 private:
  template <class T>
  static constexpr Longint ToLongint(T v) {
    if constexpr (IsSetType<T>)
      return static_cast<Longint>(v.Bits());
    else if constexpr (std::is_same_v<T, char>)
      return static_cast<unsigned char>(v);
    else
      return static_cast<Longint>(v);
  }
};
struct TPropStored {
  bool (*Proc)(TObject*);
  bool Const;
};
struct TPropIndex {
  int Value;
};
struct TPropType {
  const TTypeInfo* Type;
};

namespace detail {

// Getters: a field, or a member function taking nothing or (for indexed properties) the index.
template <class C, auto G>
struct Getter {
  using M = decltype(G);
  static constexpr bool IsField = std::is_member_object_pointer_v<M>;
  static constexpr bool IsIndexed = !IsField && std::is_invocable_v<M, C*, int>;
  static_assert(IsField || IsIndexed || std::is_invocable_v<M, C*>, "a getter takes nothing or an index");

  static decltype(auto) Call(C* self, int index) {
    if constexpr (IsIndexed)
      return std::invoke(G, self, index);
    else
      return std::invoke(G, self);
  }
  using Value = std::remove_cvref_t<decltype(Call(std::declval<C*>(), 0))>;
};

template <class V>
inline constexpr bool IsOrdinalValue = std::is_integral_v<V> || std::is_enum_v<V> || IsSetType<V>;

template <class V>
void StoreValue(const V& v, void* out) {
  if constexpr (std::is_same_v<V, char>)
    *static_cast<Int64*>(out) = static_cast<unsigned char>(v);
  else if constexpr (IsSetType<V>)
    *static_cast<Int64*>(out) = v.Bits();
  else if constexpr (IsOrdinalValue<V>)
    *static_cast<Int64*>(out) = static_cast<Int64>(v);
  else if constexpr (std::is_floating_point_v<V>)
    *static_cast<double*>(out) = v;
  else if constexpr (std::is_pointer_v<V>)
    *static_cast<TObject**>(out) = const_cast<std::remove_cv_t<std::remove_pointer_t<V>>*>(v);
  else if constexpr (IsMethodPtr<V>::value)
    *static_cast<TMethod*>(out) = TMethod(v);
  else
    *static_cast<V*>(out) = v;  // AnsiString, WideString
}

template <class V>
V LoadValue(const void* in) {
  if constexpr (IsSetType<V>)
    return V::FromBits(static_cast<std::uint32_t>(*static_cast<const Int64*>(in)));
  else if constexpr (std::is_same_v<V, bool>)
    return *static_cast<const Int64*>(in) != 0;
  else if constexpr (std::is_same_v<V, char>)
    return static_cast<char>(static_cast<unsigned char>(*static_cast<const Int64*>(in)));
  else if constexpr (IsOrdinalValue<V>)
    return static_cast<V>(*static_cast<const Int64*>(in));
  else if constexpr (std::is_floating_point_v<V>)
    return static_cast<V>(*static_cast<const double*>(in));
  else if constexpr (std::is_pointer_v<V>)
    return static_cast<V>(*static_cast<TObject* const*>(in));
  else if constexpr (IsMethodPtr<V>::value)
    return static_cast<const TMethod*>(in)->To<typename IsMethodPtr<V>::Sig>();
  else
    return *static_cast<const V*>(in);
}

template <class C, auto G>
void GetThunk(const TPropInfo& prop, TObject* instance, void* value) {
  using Get = Getter<C, G>;
  StoreValue<typename Get::Value>(Get::Call(static_cast<C*>(instance), prop.Index), value);
}

template <class C, auto S, class V, bool Indexed>
void SetThunk(const TPropInfo& prop, TObject* instance, const void* value) {
  C* self = static_cast<C*>(instance);
  if constexpr (std::is_member_object_pointer_v<decltype(S)>)
    std::invoke(S, self) = LoadValue<V>(value);
  else if constexpr (Indexed)
    std::invoke(S, self, prop.Index, LoadValue<V>(value));
  else
    std::invoke(S, self, LoadValue<V>(value));
}

template <class C, auto S, class V, bool Indexed>
constexpr bool ValidSetter() {
  using M = decltype(S);
  if constexpr (std::is_member_object_pointer_v<M>)
    return !Indexed && std::is_assignable_v<decltype(std::invoke(S, std::declval<C*>())), V>;
  else if constexpr (Indexed)
    return std::is_invocable_v<M, C*, int, V>;
  else
    return std::is_invocable_v<M, C*, V>;
}

inline void ApplyOption(TPropInfo& p, TPropDefault o) { p.Default = o.Value; }
inline void ApplyOption(TPropInfo& p, TPropStored o) {
  p.StoredProc = o.Proc;
  p.StoredConst = o.Const;
}
inline void ApplyOption(TPropInfo& p, TPropIndex o) { p.Index = o.Value; }
// A type of another kind than the accessors' leaves the property without a type, which the start-up
// check reports.
inline void ApplyOption(TPropInfo& p, TPropType o) {
  p.PropType = o.Type && p.PropType && o.Type->Kind == p.PropType->Kind ? o.Type : nullptr;
}

template <class C, auto G, auto S, class... Options>
TPropInfo MakeProperty(std::string_view name, Options... options) {
  using Get = Getter<C, G>;
  using V = typename Get::Value;
  TPropInfo p;
  p.Name = name;
  p.PropType = TypeInfoOf<V>();
  p.GetProc = &GetThunk<C, G>;
  p.Indexed = Get::IsIndexed;
  if constexpr (!std::is_null_pointer_v<decltype(S)>) {
    static_assert(ValidSetter<C, S, V, Get::IsIndexed>(), "the setter does not take the getter's value");
    p.SetProc = &SetThunk<C, S, V, Get::IsIndexed>;
  }
  (ApplyOption(p, options), ...);
  return p;
}

template <class C, auto P>
bool StoredThunk(TObject* instance) {
  return std::invoke(P, static_cast<C*>(instance));
}
template <class C, auto P>
constexpr TPropStored StoredBy() {
  return {&StoredThunk<C, P>, true};
}

}  // namespace detail
}  // namespace tk

// In the class body: the class's table of published properties.
#define TK_PUBLISHED_PROPERTIES static const ::tk::TPropertyTable PublishedProperties;

// In the class's source file: the table's entries, one TK_PROPERTY each.
#define TK_PROPERTIES(Self, ...)                                                                           \
  const ::tk::TPropertyTable Self::PublishedProperties{&Self::ClassInfo, [] {                              \
                                                         using TkSelf [[maybe_unused]] = Self;             \
                                                         return std::vector<::tk::TPropInfo>{__VA_ARGS__}; \
                                                       }()};

#define TK_PROPERTY(Name, Getter, Setter, ...) \
  ::tk::detail::MakeProperty<TkSelf, &TkSelf::Getter, &TkSelf::Setter>(#Name __VA_OPT__(, ) __VA_ARGS__)
#define TK_READONLY_PROPERTY(Name, Getter, ...) \
  ::tk::detail::MakeProperty<TkSelf, &TkSelf::Getter, nullptr>(#Name __VA_OPT__(, ) __VA_ARGS__)

#define TK_DEFAULT(Value) ::tk::TPropDefault(Value)
#define TK_STORED(Predicate) ::tk::detail::StoredBy<TkSelf, &TkSelf::Predicate>()
#define TK_NOT_STORED \
  ::tk::TPropStored { nullptr, false }
#define TK_INDEX(Value) \
  ::tk::TPropIndex { Value }
#define TK_TYPE(Info) \
  ::tk::TPropType { Info }
