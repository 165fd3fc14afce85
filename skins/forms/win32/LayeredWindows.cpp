// Layered windows for the form animations, through the toolkit's recording layered-window bindings.
#include "skins/forms/win32/LayeredWindows.h"

#include <cstdint>

#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

TOwned<TBitmap> EmptyPictureOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  auto picture = Own(new TBitmap);
  picture->SetPixelFormat(pf32bit);
  picture->SetSize(r.right - r.left, r.bottom - r.top);
  return picture;
}

}  // namespace

// GDI drawing commonly leaves the alpha byte at 0, which a layered window would show as
// see-through. 0x00336699 becomes 0xFF336699; at full alpha the colours need no premultiplying.
void SetOpaqueAlpha(TBitmap* bitmap) {
  for (int y = 0; y < bitmap->Height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < bitmap->Width(); ++x) row[x] |= 0xFF000000u;
  }
}

void UpdateLayeredFromBitmap(HWND wnd, TBitmap* bitmap, BYTE alpha, const POINT* position, HDC screen) {
  // Declared outside the block, because `bitmap` may point to this picture until the update is
  // done.
  TOwned<TBitmap> empty;
  if (!bitmap) {
    empty = EmptyPictureOf(wnd);
    bitmap = empty.get();
  }
  // Has to come before the update, which the system refuses for a window without WS_EX_LAYERED.
  AddWindowExStyle(wnd, WS_EX_LAYERED);
  const auto update = UpdateLayeredWindowBinding();
  if (!update) return;
  SIZE size{bitmap->Width(), bitmap->Height()};
  POINT source{0, 0};
  POINT place = position ? *position : POINT{};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  // Only a DC taken here is released below; the caller's own stays with the caller.
  const HDC taken = screen ? nullptr : GetDC(nullptr);
  update(wnd, screen ? screen : taken, position ? &place : nullptr, &size, bitmap->Canvas()->Handle(),
         &source, 0, &blend, ULW_ALPHA);
  if (taken) ReleaseDC(nullptr, taken);
}

void AddWindowExStyle(HWND wnd, LONG_PTR bits) {
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  // Compares against all of `bits`: a window that has just one of two requested styles still gets
  // the other.
  if ((style & bits) != bits) SetWindowLongPtrW(wnd, GWL_EXSTYLE, style | bits);
}

void RemoveWindowLayered(HWND wnd) {
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
}

// The result tells the caller whether the style was added here, and so whether it is the caller's
// to remove again. A window that was layered before gets the new alpha but answers false.
bool SetFormAlpha(HWND wnd, bool enable, BYTE alpha) {
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  if (enable && LayeredWindowsAvailable()) {
    const bool added = !(style & WS_EX_LAYERED);
    if (added) SetWindowLongPtrW(wnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    // A window just made layered shows nothing until its attributes are set, so this follows the
    // style change directly.
    CallSetLayeredWindowAttributes(wnd, 0, alpha, LWA_ALPHA);
    return added;
  }
  // The bit is cleared directly rather than through ShowWindow, so the window gets no
  // WM_SHOWWINDOW.
  SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) & ~LONG_PTR(WS_VISIBLE));
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, style & ~LONG_PTR(WS_EX_LAYERED));
  return false;
}

TForm* MakeAnimationWindow(const RECT& bounds, bool topmost) {
  auto* window = new TForm(nullptr, CreateNew);
  window->SetTag(kLibraryWindowTag);
  window->SetBorderStyle(bsNone);
  if (topmost) window->SetFormStyle(fsStayOnTop);
  window->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
  AddWindowExStyle(window->Handle(), WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
  return window;
}

TForm* MakeCoverWindow(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Held by an owner until the release at the end, so an exception on the way frees the window.
  auto cover = Own(MakeAnimationWindow(r, false));
  HWND coverWnd = cover->Handle();

  TBitmap snapshot;
  snapshot.SetPixelFormat(pf32bit);
  snapshot.SetSize(w, h);
  // The window DC covers title and borders too, matching the size taken from GetWindowRect.
  HDC source = GetWindowDC(wnd);
  BitBlt(snapshot.Canvas()->Handle(), 0, 0, w, h, source, 0, 0, SRCCOPY);
  ReleaseDC(wnd, source);
  SetOpaqueAlpha(&snapshot);
  UpdateLayeredFromBitmap(coverWnd, &snapshot, 255, nullptr);
  // Shown only now, with the snapshot already in place, so no empty window flashes over the form.
  // SWP_NOSIZE makes the two zeros for the size irrelevant.
  SetWindowPos(
      coverWnd, HWND_TOPMOST, r.left, r.top, 0, 0,
      SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  return cover.release();
}

}  // namespace tk
