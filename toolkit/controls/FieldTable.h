// Published component fields: a form class names its fields once, beside the class, and each field is
// bound to the owned component of the same name once the form's definition has been read (and cleared
// when that component goes).
//
// In the class body:      TK_PUBLISHED_FIELDS
// In the class's source:  TK_FIELDS(TfrmMain, TK_FIELD(btnTrans), TK_FIELD(cmbFromLang))
// A field is a member pointer to a component class (TButton* btnTrans).
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/classes/Component.h"

namespace tk {

struct TFieldInfo {
  std::string_view Name;
  // Stores `component` in the field when it is of the field's class; false otherwise.
  bool (*Bind)(TObject* instance, TComponent* component);
  // The field's value.
  TComponent* (*Get)(TObject* instance);
};

class TFieldTable {
 public:
  TFieldTable(TClass cls, std::vector<TFieldInfo> fields);
  TFieldTable(const TFieldTable&) = delete;
  TFieldTable& operator=(const TFieldTable&) = delete;

  const std::vector<TFieldInfo>& Fields() const { return FFields; }

 private:
  std::vector<TFieldInfo> FFields;
};

// Binds every published field of `root`'s class and its ancestors to the component of that name owned
// by `root`. EComponentError "Field %s.%s does not match the class of component %s" for a component of
// another class; a field without component stays nil.
void BindFields(TComponent* root);
// Clears the fields of `root` that hold `component`.
void ClearFieldsOf(TComponent* root, TComponent* component);
extern const char* const SFieldClassMismatch;

namespace detail {
template <class C, auto F>
bool BindField(TObject* instance, TComponent* component) {
  using Field = std::remove_reference_t<decltype(static_cast<C*>(instance)->*F)>;
  auto* typed = dynamic_cast<Field>(component);
  if (component && !typed) return false;
  static_cast<C*>(instance)->*F = typed;
  return true;
}
template <class C, auto F>
TComponent* GetField(TObject* instance) {
  return static_cast<C*>(instance)->*F;
}
}  // namespace detail

}  // namespace tk

#define TK_PUBLISHED_FIELDS static const ::tk::TFieldTable PublishedFields;

#define TK_FIELDS(Self, ...)                                                                         \
  const ::tk::TFieldTable Self::PublishedFields{&Self::ClassInfo, [] {                               \
                                                  using TkSelf [[maybe_unused]] = Self;              \
                                                  return std::vector<::tk::TFieldInfo>{__VA_ARGS__}; \
                                                }()};

#define TK_FIELD(Name)                                                                          \
  ::tk::TFieldInfo {                                                                            \
#Name, &::tk::detail::BindField < TkSelf, &TkSelf::Name>, &::tk::detail::GetField < TkSelf, \
        &TkSelf::Name>                                                                          \
  }
