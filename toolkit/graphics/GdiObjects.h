// Owners of GDI handles (objects, device contexts, icons) and the guard that selects an object into a
// device context for a scope, so that no early return or exception leaks a handle.
#pragma once

#include <utility>

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Owns a GDI object (pen, brush, font, bitmap, palette, region) and deletes it.
template <class H>
class TGdiObject {
 public:
  TGdiObject() = default;
  explicit TGdiObject(H handle) : handle_(handle) {}
  TGdiObject(TGdiObject&& other) noexcept : handle_(other.Release()) {}
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  ~TGdiObject() { Reset(); }

  H Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  H Release() { return std::exchange(handle_, nullptr); }
  void Reset(H handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  H handle_ = nullptr;
};

using TPenHandle = TGdiObject<HPEN>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TFontHandle = TGdiObject<HFONT>;
using TBitmapHandle = TGdiObject<HBITMAP>;
using TPaletteHandle = TGdiObject<HPALETTE>;
using TRegionHandle = TGdiObject<HRGN>;

// Owns an icon or cursor and destroys it.
class TIconHandle {
 public:
  TIconHandle() = default;
  explicit TIconHandle(HICON handle) : handle_(handle) {}
  TIconHandle(TIconHandle&& other) noexcept : handle_(other.Release()) {}
  TIconHandle& operator=(TIconHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  TIconHandle(const TIconHandle&) = delete;
  TIconHandle& operator=(const TIconHandle&) = delete;
  ~TIconHandle() { Reset(); }

  HICON Get() const { return handle_; }
  HICON Release() { return std::exchange(handle_, nullptr); }
  void Reset(HICON handle = nullptr) {
    if (handle_) DestroyIcon(handle_);
    handle_ = handle;
  }

 private:
  HICON handle_ = nullptr;
};

// A memory device context (CreateCompatibleDC), deleted at the end of its life.
class TMemoryDC {
 public:
  explicit TMemoryDC(HDC compatible = nullptr) : dc_(CreateCompatibleDC(compatible)) {}
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  ~TMemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// A window's (or, for nil, the screen's) device context from GetDC, released at the end of its life.
class TWindowDC {
 public:
  explicit TWindowDC(HWND wnd = nullptr) : wnd_(wnd), dc_(GetDC(wnd)) {}
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  ~TWindowDC() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  HDC Get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};

// Selects an object into a device context and selects the previous one back at the end of the scope.
class TSelectGuard {
 public:
  TSelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
  TSelectGuard(const TSelectGuard&) = delete;
  TSelectGuard& operator=(const TSelectGuard&) = delete;
  ~TSelectGuard() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Selects a palette (and realizes it) for the scope; nil does nothing.
class TPaletteGuard {
 public:
  TPaletteGuard(HDC dc, HPALETTE palette, bool background = true)
      : dc_(dc), old_(palette ? SelectPalette(dc, palette, background) : nullptr) {
    if (palette) RealizePalette(dc);
  }
  TPaletteGuard(const TPaletteGuard&) = delete;
  TPaletteGuard& operator=(const TPaletteGuard&) = delete;
  ~TPaletteGuard() {
    if (old_) SelectPalette(dc_, old_, TRUE);
  }

 private:
  HDC dc_;
  HPALETTE old_;
};

}  // namespace tk
