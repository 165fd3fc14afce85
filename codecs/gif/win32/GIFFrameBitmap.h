// A GIF frame as the toolkit draws it: a bitmap rendered from the frame's pixels (plainly or dithered to
// the 216-colour cube) and a monochrome mask whose bit is 1 where the frame is transparent, both kept in
// the frame's render cache until its pixels change; and drawing a frame through its mask.
#pragma once

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFSubImage.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// What the render cache of a frame holds on Windows.
class TGIFFrameBitmaps : public TGIFFrameCache {
 public:
  TOwned<TBitmap> RenderedBitmap;
  TBitmapHandle Mask;
};

// The frame's cached rendering exists.
bool HasRenderedBitmap(const TGIFSubImage* frame);
// Frees any cached rendering and puts an empty bitmap in its place; the mask stays.
TBitmap* NewRenderedBitmap(TGIFSubImage* frame);
// The cached mask, or none (no transparent pixel, or not rendered yet).
HBITMAP FrameMask(const TGIFSubImage* frame);
// Deletes the cached mask; the next rendering builds it again.
void DropMask(TGIFSubImage* frame);

// A new monochrome mask of the frame's size, 1 where a pixel holds the frame's transparent colour index;
// none when the frame has no transparent colour or no pixel holds it.
TBitmapHandle MaskBitmap(const TGIFSubImage* frame);

// The frame rendered without its transparency into a new 24-bit bitmap: the frame's colours, and under
// transparent pixels the transparent entry's colour. Builds the cached mask when it is still pending.
TOwned<TBitmap> RenderPlain(TGIFSubImage* frame, const TRenderRowEvent& onRow = {});
// The same dithered to the 216-colour cube; transparent pixels take no part in the dithering and show
// the cube's entry nearest the transparent colour.
TOwned<TBitmap> RenderDithered(TGIFSubImage* frame, const TRenderRowEvent& onRow = {});

// The cached rendering, made first when missing (dithered when the picture dithers) with the progress of
// "Rendering..."; none for an empty frame or when a progress handler aborted.
TBitmap* FrameBitmap(TGIFSubImage* frame);
// Renders again when the mask is still pending for a transparent frame; whether a mask exists.
bool EnsureMask(TGIFSubImage* frame);

// Draws the frame's bitmap stretched onto `r`, or with `tile` at its own size from r's top-left corner
// plus the frame's position, repeated every picture width and height while inside `r`; with
// `transparent` the frame's transparent pixels leave the canvas as it is.
void StretchDrawFrame(TGIFSubImage* frame, TCanvas* canvas, const TRect& r, bool transparent, bool tile);

// Copies the source rectangle onto the destination rectangle where the mask (selected into `mask`, 1 for
// transparent) holds 0; the destination stays where it holds 1. Unstretched copies take one MaskBlt;
// stretched ones, or a system without MaskBlt, go through a masked copy of the source.
void MaskedStretchBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                      HDC mask, int mx, int my);

}  // namespace tk
