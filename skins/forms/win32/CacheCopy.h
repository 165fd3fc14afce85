// Copying parts of a provider's window image (its cache bitmap) to a window's or a bitmap's DC.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The `w` x `h` area of `cache` at (sx, sy) to `dc` at (x, y); nothing for an empty area.
inline void CopyFromCache(HDC dc, int x, int y, int w, int h, TBitmap* cache, int sx, int sy) {
  if (w > 0 && h > 0) BitBlt(dc, x, y, w, h, cache->Canvas()->Handle(), sx, sy, SRCCOPY);
}

}  // namespace tk
