// Layered pictures from bitmaps.
#include "skins/forms/win32/LayeredBitmap.h"

#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// The window takes the bitmap's size, and its place only when `topLeft` is given. The constant
// alpha is multiplied with each pixel's own, so 128 shows an opaque pixel at about half strength.
bool UpdateLayeredFromBitmap(HWND wnd, TBitmap* bmp, const POINT* topLeft, Byte alpha) {
  TUpdateLayeredWindow update = UpdateLayeredWindowBinding();
  if (!update || !wnd || !bmp) return false;
  const HDC screen = GetDC(nullptr);
  ScopeGuard screenGone([&] { ReleaseDC(nullptr, screen); });
  SIZE size{bmp->Width(), bmp->Height()};
  POINT origin{0, 0};
  POINT at = topLeft ? *topLeft : POINT{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  return update(wnd, screen, topLeft ? &at : nullptr, &size, bmp->Canvas()->Handle(), &origin, 0, &blend,
                ULW_ALPHA) != FALSE;
}

void MakeWindowLayered(HWND wnd) {
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  // Written only when the bit is missing, which spares an already layered window a needless style
  // change.
  if (!(style & WS_EX_LAYERED)) SetWindowLongPtrW(wnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
}

}  // namespace tk
