// Interfaces with GUIDs: TGUID, IInterface, the reference-counted TInterfacedObject, Supports and the
// TInterfacePtr reference that holds one count on an interface.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

[[noreturn]] void RaiseInvalidGUID(std::string_view text);

// A globally unique identifier, laid out like the platform's GUID.
struct TGUID {
  Cardinal D1 = 0;
  Word D2 = 0;
  Word D3 = 0;
  Byte D4[8] = {};

  // Parses the registry form "{59D0AE37-8161-4AD6-9102-14B28E5761EB}" (hex digits of either case). In a
  // constant expression a malformed text does not compile; at run time it raises EConvertError.
  static constexpr TGUID Parse(std::string_view text);
  // The registry form, upper-case hex digits.
  AnsiString ToString() const;

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
};

constexpr TGUID TGUID::Parse(std::string_view text) {
  if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-' || text[37] != '}')
    RaiseInvalidGUID(text);
  auto hex = [text](std::size_t pos, std::size_t digits) {
    Cardinal v = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
      char c = text[i];
      Cardinal d = c >= '0' && c <= '9'   ? Cardinal(c - '0')
                   : c >= 'A' && c <= 'F' ? Cardinal(c - 'A' + 10)
                   : c >= 'a' && c <= 'f' ? Cardinal(c - 'a' + 10)
                                          : 16;
      if (d == 16) RaiseInvalidGUID(text);
      v = v << 4 | d;
    }
    return v;
  };
  TGUID g;
  g.D1 = hex(1, 8);
  g.D2 = Word(hex(10, 4));
  g.D3 = Word(hex(15, 4));
  g.D4[0] = Byte(hex(20, 2));
  g.D4[1] = Byte(hex(22, 2));
  for (std::size_t i = 0; i < 6; ++i) g.D4[2 + i] = Byte(hex(25 + 2 * i, 2));
  return g;
}

// The result codes of QueryInterface.
using HResult = Longint;
constexpr HResult HResultOK = 0;
constexpr HResult HResultNoInterface = static_cast<HResult>(0x80004002u);

// The root of every interface. Interfaces derive from it virtually, so that a class implementing several
// of them holds one IInterface whose three operations TInterfacedObject (or the class) provides once.
// Each interface names its GUID in a static member IID.
class IInterface {
 public:
  static constexpr TGUID IID = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");

  // Stores in *obj a pointer to the interface `iid` names, holding one reference, or nil.
  virtual HResult QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual Longint _AddRef() = 0;
  virtual Longint _Release() = 0;

 protected:
  // Objects behind an interface are freed by their own reference counting, never through the interface.
  ~IInterface() = default;
};

// Looks `iid` up among the interfaces Is... that `self` implements; used by TK_INTERFACES.
template <class... Is, class Self>
bool FindInterface(Self* self, const TGUID& iid, void** obj) {
  return ((iid == Is::IID && (*obj = static_cast<void*>(static_cast<Is*>(self)), true)) || ...);
}

// An object that lives as long as references to its interfaces do. The count starts at one while the
// constructors run, so that a constructor may hand out `this` (taking and dropping a reference) without
// freeing the object; AfterConstruction drops that count (create with tk::Create or a class reference).
// The last _Release frees the object. Thread-safe counting.
class TInterfacedObject : public TObject, public virtual IInterface {
  TK_CLASS(TInterfacedObject)

  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;

  HResult QueryInterface(const TGUID& iid, void** obj) override;
  Longint _AddRef() override;
  // Raises EInvalidPointer when no reference is left to release.
  Longint _Release() override;
  bool GetInterface(const TGUID& iid, void** obj) override;

  void AfterConstruction() override;
  // Raises EInvalidPointer when the object is freed while references to it remain.
  void BeforeDestruction() override;

  Longint RefCount() const { return FRefCount.load(); }

 private:
  std::atomic<Longint> FRefCount{1};
};

// A reference to an interface: holds one count on it while it points there.
template <class I>
class TInterfacePtr {
 public:
  TInterfacePtr() = default;
  TInterfacePtr(std::nullptr_t) {}
  template <class J>
  requires std::is_convertible_v<J*, I*> TInterfacePtr(J* p) : p_(p) {
    if (p_) p_->_AddRef();
  }
  TInterfacePtr(const TInterfacePtr& other) : TInterfacePtr(other.p_) {}
  template <class J>
  requires std::is_convertible_v<J*, I*> TInterfacePtr(const TInterfacePtr<J>& other)
      : TInterfacePtr(other.Get()) {}
  TInterfacePtr(TInterfacePtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~TInterfacePtr() {
    if (p_) p_->_Release();
  }

  TInterfacePtr& operator=(TInterfacePtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Takes over a pointer that already holds a reference (the result of QueryInterface).
  static TInterfacePtr Adopt(I* p) {
    TInterfacePtr r;
    r.p_ = p;
    return r;
  }

  I* Get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void Reset() { TInterfacePtr().Swap(*this); }
  void Swap(TInterfacePtr& other) noexcept { std::swap(p_, other.p_); }

  friend bool operator==(const TInterfacePtr& a, const TInterfacePtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const TInterfacePtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I* p_ = nullptr;
};

// True when `obj` implements the interface I; `out` then refers to it, else it is nil.
template <class I, class T>
requires std::is_convertible_v<T*, TObject*>
bool Supports(T* obj, TInterfacePtr<I>& out) {
  void* p = nullptr;
  if (obj && static_cast<TObject*>(obj)->GetInterface(I::IID, &p)) {
    out = TInterfacePtr<I>(static_cast<I*>(p));
    return true;
  }
  out.Reset();
  return false;
}

// True when the object behind the interface `intf` implements the interface I; `out` then refers to it,
// else it is nil.
template <class I, class T>
requires(!std::is_convertible_v<T*, TObject*> &&
         std::is_convertible_v<T*, IInterface*>) bool Supports(T* intf, TInterfacePtr<I>& out) {
  void* p = nullptr;
  if (intf && static_cast<IInterface*>(intf)->QueryInterface(I::IID, &p) == HResultOK && p) {
    out = TInterfacePtr<I>::Adopt(static_cast<I*>(p));
    return true;
  }
  out.Reset();
  return false;
}
template <class I, class J>
bool Supports(const TInterfacePtr<J>& intf, TInterfacePtr<I>& out) {
  return Supports(intf.Get(), out);
}

// True when `obj` implements the interface `iid`.
bool Supports(TObject* obj, const TGUID& iid);

}  // namespace tk

// In the body of a class that implements interfaces: its GetInterface answers for each of them and then
// asks the parent class. Leaves the access at public.
#define TK_INTERFACES(Parent, ...)                                                             \
 public:                                                                                       \
  bool GetInterface(const ::tk::TGUID& iid, void** obj) override {                             \
    return ::tk::FindInterface<__VA_ARGS__>(this, iid, obj) || Parent::GetInterface(iid, obj); \
  }
