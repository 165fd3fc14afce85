// A GIF frame as the toolkit draws it: a bitmap rendered from the frame's pixels (plainly or dithered to
// the 216-colour cube) and a monochrome mask whose bit is 1 where the frame is transparent, both kept in
// the frame's render cache until its pixels change; and drawing a frame through its mask.
#pragma once

#include <vector>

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

// A frame's rendering before it is a bitmap: the 8-bit rows, and the rows of its mask. Made from the
// frame's data alone (no system object, no cache of the frame), so that a painter's thread can make it
// ahead of the frame's turn while the main thread goes on.
struct TFrameRendering {
  std::vector<Byte> Indices;   // width x height, top row first: the frame's own or the cube's indices
  std::vector<Byte> MaskBits;  // monochrome rows as for CreateBitmap; empty: no transparent pixel
  bool Dithered = false;
};
// The frame's indices as they are, or dithered to the 216-colour cube; transparent pixels of a dithered
// frame take no part in the dithering and hold the cube's entry for the transparent colour.
TFrameRendering RenderFrameIndices(const TGIFSubImage* frame, bool dither, const TRenderRowEvent& onRow = {});
// Main thread: the rendering becomes the frame's cached bitmap, an 8-bit DIB with the frame's palette (the
// cube's when dithered), and, at the frame's first rendering, its cached mask. None for an empty frame.
TBitmap* InstallRendering(TGIFSubImage* frame, TFrameRendering rendering);
// Main thread: a rendering made ahead is installed when the frame still has none and the picture still
// renders that way (dithered or not); false when it is not used.
bool InstallPreparedRendering(TGIFSubImage* frame, TFrameRendering& rendering);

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
