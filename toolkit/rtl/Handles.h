// Owners of the platform's kernel handles: each closes its handle when it goes, so no path that raises
// leaks one.
#pragma once

#include <utility>

#include "toolkit/platform/FileSystem.h"
#include "toolkit/platform/Handle.h"
#include "toolkit/platform/Modules.h"

namespace tk {

// Owns one handle; Close is Traits::Close, called once for a valid handle. Movable, not copyable.
template <class Traits>
class TUniqueHandle {
 public:
  using THandle = platform::THandle;

  TUniqueHandle() = default;
  explicit TUniqueHandle(THandle handle) : handle_(handle) {}
  TUniqueHandle(TUniqueHandle&& other) noexcept : handle_(other.Release()) {}
  TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  ~TUniqueHandle() { Reset(); }

  THandle Get() const { return handle_; }
  bool Valid() const { return Traits::Valid(handle_); }
  explicit operator bool() const { return Valid(); }

  // Gives up ownership without closing.
  THandle Release() { return std::exchange(handle_, Traits::Empty); }
  // Closes the owned handle and takes `handle`.
  void Reset(THandle handle = Traits::Empty) {
    const THandle old = std::exchange(handle_, handle);
    if (Traits::Valid(old)) Traits::Close(old);
  }

 private:
  THandle handle_ = Traits::Empty;
};

// Files and events (CloseHandle): 0 and InvalidHandle both mean "none" (CreateFile fails with the one,
// CreateEvent with the other).
struct TKernelHandleTraits {
  static constexpr platform::THandle Empty = 0;
  static bool Valid(platform::THandle h) { return h != 0 && h != platform::InvalidHandle; }
  static void Close(platform::THandle h) { platform::CloseHandle(h); }
};

struct TFindHandleTraits {
  static constexpr platform::THandle Empty = platform::InvalidHandle;
  static bool Valid(platform::THandle h) { return h != 0 && h != platform::InvalidHandle; }
  static void Close(platform::THandle h) { platform::FindClose(h); }
};

struct TModuleHandleTraits {
  static constexpr platform::THandle Empty = 0;
  static bool Valid(platform::THandle h) { return h != 0; }
  static void Close(platform::THandle h) { platform::FreeLibrary(h); }
};

using TKernelHandle = TUniqueHandle<TKernelHandleTraits>;
using TFindHandle = TUniqueHandle<TFindHandleTraits>;
using TModuleHandle = TUniqueHandle<TModuleHandleTraits>;

}  // namespace tk
