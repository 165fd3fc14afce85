// The skin engine's 32-bit bitmap routines: making bitmaps, reading pixels, copying one byte channel,
// solid fills and alpha compositing with transparency, tint and reflection.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// A parent's background a composite may take pixels from; an empty record means none.
struct TsBackgroundCache {
  TBitmap* Bitmap = nullptr;  // borrowed
  int X = 0;
  int Y = 0;
  TColor Color = 0;
  bool Ready = false;
};

// A new 32-bit DIB bitmap of that size.
TOwned<TBitmap> CreateBmp32(int width, int height);
// A new bitmap of the size and pixel format of `bmp`, contents unset.
TOwned<TBitmap> CreateBmpLike(TBitmap* bmp);
// The four bytes at offset 4 x of scan line y, whatever the pixel format; no range check.
Cardinal ReadPixel32(TBitmap* bmp, int x, int y);
// Copies byte `channel` (0 blue .. 3 alpha) of every pixel of the 32-bit bitmap into the 8-bit one
// (toByteMap) or back, over the 32-bit bitmap's size.
void CopyBitmapChannel(TBitmap* bmp32, TBitmap* bmp8, int channel, bool toByteMap);
// Fills a rectangle of a device context with a solid brush, leaving the context as it was.
void FillRectSolid(HDC dc, const TRect& r, TColor color);
// Composites `srcRect` of the 32-bit `src` onto `dstRect` of the 32-bit `dst` by the source's alpha.
// `transparency` is a percentage (0 none); tint clNone means none; `reflected` adds a fading mirror image
// below the destination rectangle. Rectangles are clipped to both bitmaps.
void AlphaCompositeRectEx(TRect dstRect, TRect srcRect, TBitmap* dst, TBitmap* src,
                          const TsBackgroundCache& cache, bool fillFromCache, TColor tint, int transparency,
                          bool reflected);

}  // namespace tk
