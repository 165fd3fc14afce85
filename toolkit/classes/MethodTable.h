// Published-method tables: the methods of a root class (a form) that event properties in its definitions
// name ("OnClick = btnTransClick"), found by name when reading and named when writing.
//
// In the class body:      TK_PUBLISHED_METHODS
// In the class's source:  TK_METHODS(TfrmMain, TK_METHOD(btnTransClick), TK_METHOD(FormCreate))
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "toolkit/classes/TypeInfo.h"

namespace tk {

struct TMethodInfo {
  std::string_view Name;
  const TTypeInfo* Type = nullptr;               // the signature
  TMethod (*Bind)(TObject* instance) = nullptr;  // the method called on `instance`
};

// The table of one class: its own published methods. Tables register themselves when the program starts.
class TMethodTable {
 public:
  TMethodTable(TClass cls, std::vector<TMethodInfo> methods);
  TMethodTable(const TMethodTable&) = delete;
  TMethodTable& operator=(const TMethodTable&) = delete;

  TClass Class() const { return cls_; }
  std::span<const TMethodInfo> Methods() const { return methods_; }

 private:
  TClass cls_;
  std::vector<TMethodInfo> methods_;
};

// The published method `name` of `cls` or an ancestor (the most derived one first; ASCII case ignored);
// nil when there is none.
const TMethodInfo* FindMethodInfo(TClass cls, std::string_view name);
// The published method `name` of `instance`'s class bound to `instance`; the empty method when none.
TMethod MethodAddress(TObject* instance, std::string_view name);
// The name under which `instance`'s class publishes `method` (a method of `instance`); empty when none.
AnsiString MethodName(TObject* instance, const TMethod& method);

// Checks that no class publishes a name twice; raises EPropertyError.
void CheckMethodTables();

namespace detail {
template <class M>
struct MemberSignature;
template <class R, class B, class... Args>
struct MemberSignature<R (B::*)(Args...)> {
  using Type = R(Args...);
};
template <class R, class B, class... Args>
struct MemberSignature<R (B::*)(Args...) const> {
  using Type = R(Args...);
};

template <class C, auto M>
TMethod BindMethod(TObject* instance) {
  using Sig = typename MemberSignature<decltype(M)>::Type;
  return TMethod(TMethodPtr<Sig>(static_cast<C*>(instance), M));
}

template <class C, auto M>
TMethodInfo MakeMethod(std::string_view name) {
  using Sig = typename MemberSignature<decltype(M)>::Type;
  return {name, MethodTypeInfo<Sig>(), &BindMethod<C, M>};
}
}  // namespace detail
}  // namespace tk

#define TK_PUBLISHED_METHODS static const ::tk::TMethodTable PublishedMethods;

#define TK_METHODS(Self, ...)                                                                           \
  const ::tk::TMethodTable Self::PublishedMethods{&Self::ClassInfo, [] {                                \
                                                    using TkSelf [[maybe_unused]] = Self;               \
                                                    return std::vector<::tk::TMethodInfo>{__VA_ARGS__}; \
                                                  }()};

#define TK_METHOD(Name) ::tk::detail::MakeMethod<TkSelf, &TkSelf::Name>(#Name)
