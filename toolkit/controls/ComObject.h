// TComObject: the base of the toolkit's COM objects (drop targets and sources, data objects, format
// enumerators): reference counting and QueryInterface for the system's interfaces it implements, and
// TComPtr, a reference that holds one count. COM methods never let a C++ exception out: ComGuard turns
// one into an error code.
#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Object.h"

// The OLE interfaces need windows.h first.
// clang-format off
#include <ole2.h>
// clang-format on

namespace tk {

// Implements IUnknown for the interfaces Is... (each with a __uuidof). The count starts at 0: the
// creator takes the first reference (TComPtr does), and the last Release frees the object.
template <class... Is>
class TComObject : public TObject, public Is... {
 public:
  TComObject() = default;
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** obj) noexcept override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    if (iid == IID_IUnknown)
      *obj = static_cast<IUnknown*>(static_cast<First*>(this));
    else
      (void)((iid == __uuidof(Is) && (*obj = static_cast<Is*>(this), true)) || ...);
    if (!*obj) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++FRefCount; }
  STDMETHODIMP_(ULONG) Release() noexcept override {
    const ULONG count = --FRefCount;
    if (count == 0) delete this;
    return count;
  }
  ULONG RefCount() const { return FRefCount; }

 protected:
  ~TComObject() override = default;

 private:
  template <class F, class...>
  struct FirstOf {
    using Type = F;
  };
  using First = typename FirstOf<Is...>::Type;
  std::atomic<ULONG> FRefCount{0};
};

// Runs the body of a COM method: what it raises becomes an error code (E_OUTOFMEMORY for a failed
// allocation; any other exception goes to the application's handler and answers E_UNEXPECTED).
template <class Body>
HRESULT ComGuard(TObject* sender, Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    try {
      HandleWindowException(sender);
    } catch (...) {
      // The handler itself failed; nothing may leave a COM method.
    }
    return E_UNEXPECTED;
  }
}

// A reference to a COM interface: holds one count while it points there.
template <class I>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(I* p) : FInterface(p) {
    if (FInterface) FInterface->AddRef();
  }
  TComPtr(const TComPtr& other) : TComPtr(other.FInterface) {}
  TComPtr(TComPtr&& other) noexcept : FInterface(std::exchange(other.FInterface, nullptr)) {}
  ~TComPtr() {
    if (FInterface) FInterface->Release();
  }
  TComPtr& operator=(TComPtr other) noexcept {
    std::swap(FInterface, other.FInterface);
    return *this;
  }

  // Takes over a pointer that already holds a reference (an out parameter's).
  static TComPtr Adopt(I* p) {
    TComPtr r;
    r.FInterface = p;
    return r;
  }
  I* Get() const { return FInterface; }
  I* operator->() const { return FInterface; }
  explicit operator bool() const { return FInterface != nullptr; }
  // The address of an empty pointer, for out parameters.
  I** Receive() {
    *this = TComPtr();
    return &FInterface;
  }

 private:
  I* FInterface = nullptr;
};

// Holds the thread's OLE initialisation for its lifetime. OleInitialize counts per call, so each user
// pairs its own; a thread already in another apartment model gets none (Initialized is false).
class TOleInitializer {
 public:
  TOleInitializer() : FInitialized(SUCCEEDED(OleInitialize(nullptr))) {}
  ~TOleInitializer() {
    if (FInitialized) OleUninitialize();
  }
  TOleInitializer(const TOleInitializer&) = delete;
  TOleInitializer& operator=(const TOleInitializer&) = delete;
  bool Initialized() const { return FInitialized; }

 private:
  bool FInitialized;
};

// Initialises OLE for the main thread when called there for the first time; it stays until the forms
// unit stops. The OLE calls that need it (drop-target registration, drags) call this first, so that a
// starting program loads and initialises OLE only when its windows register their drop targets, which
// waits for its first paint. Other threads initialise their own.
void UseMainThreadOle();

}  // namespace tk
