// TObject and class metadata: class names, parents, class references with virtual constructors, the
// class registry by name, and the checked type tests (Is/As).
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "toolkit/base/Types.h"

namespace tk {

class TObject;
struct TGUID;

// One record per class, built at compile time; the toolkit's own type information, independent of the
// compiler's RTTI so that names are exact and stable.
struct TClassInfo {
  std::string_view Name;
  const TClassInfo* Parent;

  // True for this class and its descendants.
  bool InheritsFrom(const TClassInfo* ancestor) const;
};
using TClass = const TClassInfo*;

[[noreturn]] void RaiseAbstractClass(TClass cls);
[[noreturn]] void RaiseInvalidCast(const TObject* obj, TClass target);

// A class reference with a virtual constructor: Create makes an object of exactly the referenced class,
// whose constructor takes Args. Each class hierarchy names its constructor signature through its root's
// MetaClass alias (components take their owner, exceptions their message).
template <class Base, class... Args>
struct TMetaClass : TClassInfo {
  Base* (*Construct)(Args...);  // null for abstract classes

  Base* Create(Args... args) const;
};

class TObject {
 public:
  using MetaClass = TMetaClass<TObject>;
  static const MetaClass ClassInfo;

  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;

  virtual TClass ClassType() const { return &ClassInfo; }
  std::string_view ClassName() const { return ClassType()->Name; }
  TClass ClassParent() const { return ClassType()->Parent; }
  bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }

  // Run after the most-derived constructor and before the destructor (see tk::Create and tk::Free).
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

  // Finds the interface `iid` this object implements and stores a pointer to it, of the interface type
  // that `iid` names, in *obj (no reference is taken). Classes that implement interfaces override it
  // with TK_INTERFACES (Interfaces.h); the root implements none.
  virtual bool GetInterface(const TGUID& iid, void** obj) {
    *obj = nullptr;
    return false;
  }
};

// Constructs an object and runs its AfterConstruction; what AfterConstruction raises frees the object.
template <class T, class... Args>
T* Create(Args&&... args) {
  // Not Free: an object whose construction failed gets no BeforeDestruction.
  std::unique_ptr<T> obj(new T(std::forward<Args>(args)...));
  obj->AfterConstruction();
  return obj.release();
}

// Runs BeforeDestruction and deletes; nil is ignored.
inline void Free(TObject* obj) {
  if (!obj) return;
  obj->BeforeDestruction();
  delete obj;
}

namespace detail {
template <class Self, class Meta>
struct Constructor;
template <class Self, class Base, class... Args>
struct Constructor<Self, TMetaClass<Base, Args...>> {
  static Base* Make(Args... args) { return ::tk::Create<Self>(args...); }
  // Make is only instantiated for classes that can be built from Args (a conditional expression would
  // instantiate it for every class).
  static constexpr Base* (*Pick())(Args...) {
    if constexpr (std::is_abstract_v<Self> || !std::is_constructible_v<Self, Args...>)
      return nullptr;
    else
      return &Make;
  }
  static constexpr Base* (*value)(Args...) = Pick();
};
}  // namespace detail

template <class Base, class... Args>
Base* TMetaClass<Base, Args...>::Create(Args... args) const {
  if (!Construct) RaiseAbstractClass(this);
  return Construct(args...);
}

template <class Self>
constexpr typename Self::MetaClass MakeMetaClass(std::string_view name, TClass parent) {
  return {{name, parent}, detail::Constructor<Self, typename Self::MetaClass>::value};
}

// True when `obj` is of class T or a descendant; false for nil.
template <class T>
bool Is(const TObject* obj) {
  return obj && obj->InheritsFrom(&T::ClassInfo);
}

// The checked cast: nil stays nil, an object of another class raises EInvalidCast.
template <class T>
T* As(TObject* obj) {
  if (obj && !Is<T>(obj)) RaiseInvalidCast(obj, &T::ClassInfo);
  return static_cast<T*>(obj);
}
template <class T>
const T* As(const TObject* obj) {
  if (obj && !Is<T>(obj)) RaiseInvalidCast(obj, &T::ClassInfo);
  return static_cast<const T*>(obj);
}

// The class registry by name, used by streaming and stored documents. Names compare without regard to
// ASCII case. Lookups driven by data go through the caller's own allow-list of base classes.
void RegisterClass(TClass cls);
void UnregisterClass(TClass cls);
TClass GetClass(std::string_view name);   // nil when unknown
TClass FindClass(std::string_view name);  // raises EClassNotFound when unknown
extern const char* const SClassNotFound;  // "Class %s not found"

}  // namespace tk

// In a class body: the class's metadata and its ClassType. Leaves the access at public.
#define TK_CLASS(Self)              \
 public:                            \
  static const MetaClass ClassInfo; \
  ::tk::TClass ClassType() const override { return &ClassInfo; }

// At namespace scope in the class's source file, inside the class's namespace.
#define TK_IMPLEMENT_CLASS(Self, Parent) \
  constinit const Self::MetaClass Self::ClassInfo = ::tk::MakeMetaClass<Self>(#Self, &Parent::ClassInfo);
