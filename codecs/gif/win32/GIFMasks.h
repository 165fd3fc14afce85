// Transparency of converted pictures: a mask bitmap, a bitmap handle's mask, or what a metafile leaves
// uncovered, made into the frame's transparent colour.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Metafile.h"

namespace tk {

class TGIFSubImage;

// Pixels whose mask pixel is not black become transparent (ApplyMaskRows). The mask is read at 24 bits
// per pixel and converted in place; parts of the frame beyond the mask stay opaque.
void ApplyMask(TGIFSubImage* frame, TBitmap* mask);
// The same with a copy of the bitmap behind `handle` (a monochrome mask: 1 is transparent); nothing for
// no handle.
void ApplyMaskBitmap(TGIFSubImage* frame, HBITMAP handle);
// The pixels the metafile does not cover become transparent: it is rendered once over white and once
// over black, and what differs between the two renderings is background.
void ApplyMetafileMask(TGIFSubImage* frame, TMetafile* metafile);

}  // namespace tk
