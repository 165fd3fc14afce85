// The plain nine-slice copy between bitmaps.
#include "skins/core/win32/BitmapNineSlice.h"

#include "skins/core/NineSlice.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

// Copies an area of one bitmap onto another part by part, each stretched or tiled as the part list
// says. Nothing is drawn when either bitmap is null.
void PaintBitmapNineSlice(TBitmap* dst, TBitmap* src, const TRect& dstRect, const TRect& srcRect,
                          const TRect& margins, const TRect& innerMargins, const TRect& edgeModes,
                          int centreMode, bool fillCentre) {
  if (!dst || !src) return;
  HDC to = dst->Canvas()->Handle(), from = src->Canvas()->Handle();
  // COLORONCOLOR drops surplus pixels when a part shrinks instead of blending them, so only source
  // colours arrive.
  const int savedMode = SetStretchBltMode(to, COLORONCOLOR);
  for (const TNineSliceCopy& part :
       BitmapNineSliceParts(dstRect, srcRect, margins, innerMargins, edgeModes, centreMode, fillCentre)) {
    const int srcW = part.Src.Right - part.Src.Left, srcH = part.Src.Bottom - part.Src.Top;
    if (part.Stretch) {
      StretchBlt(to, part.Dst.Left, part.Dst.Top, part.Dst.Right - part.Dst.Left,
                 part.Dst.Bottom - part.Dst.Top, from, part.Src.Left, part.Src.Top, srcW, srcH, SRCCOPY);
      continue;
    }
    // Every tile restarts at the part's top left source pixel; the span lengths bound what is
    // copied.
    for (const TTileSpan& row : TileSpans(part.Dst.Top, part.Dst.Bottom, srcH))
      for (const TTileSpan& column : TileSpans(part.Dst.Left, part.Dst.Right, srcW))
        BitBlt(to, column.Pos, row.Pos, column.Length, row.Length, from, part.Src.Left, part.Src.Top,
               SRCCOPY);
  }
  SetStretchBltMode(to, savedMode);
  // GDI may batch these calls; flushing completes them before the pixels are read directly.
  GdiFlush();
}

}  // namespace tk
