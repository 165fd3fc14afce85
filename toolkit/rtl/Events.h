// Method pointers (events): an object and one of its member functions, copyable, comparable and callable,
// and the named event types of the toolkit.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "toolkit/base/Types.h"

namespace tk {

class TObject;

[[noreturn]] void RaiseUnassignedMethod();

template <class Signature>
class TMethodPtr;

// An (object, member function) pair. Two method pointers are equal when they name the same member of the
// same object, so a handler can be recognised again (to remove only one's own, to restore a saved one);
// that is what std::function cannot do. Parameters may be references (`bool& CanClose`).
template <class R, class... Args>
class TMethodPtr<R(Args...)> {
 public:
  TMethodPtr() = default;
  TMethodPtr(std::nullptr_t) {}

  // `obj`'s member `m`; `m` may be a member of one of obj's base classes.
  template <class C, class M>
  requires std::is_base_of_v<M, C> TMethodPtr(C* obj, R (M::*m)(Args...)) {
    Bind<M, R (M::*)(Args...)>(static_cast<M*>(obj), m);
  }
  template <class C, class M>
  requires std::is_base_of_v<M, C> TMethodPtr(C* obj, R (M::*m)(Args...) const) {
    Bind<M, R (M::*)(Args...) const>(static_cast<M*>(obj), m);
  }
  // A plain function, with no object (for tests and simple handlers).
  TMethodPtr(R (*fn)(Args...)) {
    if (!fn) return;
    static_assert(sizeof(fn) <= sizeof(code_));
    std::memcpy(code_, &fn, sizeof(fn));
    invoke_ = &CallFunction;
  }

  // Calls the handler; calling an unassigned method pointer raises EInvalidPointer.
  R operator()(Args... args) const {
    if (!invoke_) RaiseUnassignedMethod();
    return invoke_(*this, std::forward<Args>(args)...);
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  // The object the handler is called on; nil for a plain function.
  void* Data() const { return data_; }

  friend bool operator==(const TMethodPtr& a, const TMethodPtr& b) {
    return a.data_ == b.data_ && a.invoke_ == b.invoke_ && std::memcmp(a.code_, b.code_, sizeof(code_)) == 0;
  }
  friend bool operator==(const TMethodPtr& a, std::nullptr_t) { return !a.invoke_; }

 private:
  using Invoker = R (*)(const TMethodPtr&, Args...);

  template <class M, class Member>
  void Bind(M* obj, Member m) {
    static_assert(sizeof(Member) <= sizeof(code_), "member function pointer larger than expected");
    static_assert(std::is_trivially_copyable_v<Member>);
    data_ = obj;
    std::memcpy(code_, &m, sizeof(m));
    invoke_ = &CallMember<M, Member>;
  }

  template <class M, class Member>
  static R CallMember(const TMethodPtr& self, Args... args) {
    Member m;
    std::memcpy(&m, self.code_, sizeof(m));
    return (static_cast<M*>(self.data_)->*m)(std::forward<Args>(args)...);
  }
  static R CallFunction(const TMethodPtr& self, Args... args) {
    R (*fn)(Args...);
    std::memcpy(&fn, self.code_, sizeof(fn));
    return fn(std::forward<Args>(args)...);
  }

  void* data_ = nullptr;
  Invoker invoke_ = nullptr;
  // The member (or function) pointer's bytes; zero beyond its size, so that equal pointers compare equal.
  // Aligned as the member pointer it holds (read and written only through memcpy). Not std::max_align_t:
  // on i686 mingw its alignment is 8 or 16 depending on whether <stdint.h> came before <stddef.h> in the
  // translation unit, so this class's size (and every class holding an event) would differ between files.
  alignas(void (TObject::*)()) unsigned char code_[2 * sizeof(void*)] = {};
};

// The same size in every translation unit and build: objects holding events are shared between files
// (and written through type information) on the assumption that their layout is one.
static_assert(sizeof(TMethodPtr<void()>) == 4 * sizeof(void*));
static_assert(alignof(TMethodPtr<void()>) == alignof(void*));

// True when a handler is set.
template <class Signature>
bool Assigned(const TMethodPtr<Signature>& m) {
  return static_cast<bool>(m);
}

// What happens to a form that is closing.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = TMethodPtr<void(TObject* Sender)>;
using TCloseEvent = TMethodPtr<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TMethodPtr<void(TObject* Sender, bool& CanClose)>;
using TCanResizeEvent = TMethodPtr<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TStartupEvent = TMethodPtr<void(TObject* Sender, bool& ShowMainForm)>;
using TCycleEvent = TMethodPtr<void(TObject* Sender, int NextIndex)>;

}  // namespace tk
