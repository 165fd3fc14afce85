// Colour reduction of toolkit bitmaps: a true-colour bitmap reduced to an 8-bit one of at most 256
// colours by a reduction method and a ditherer, and the palettes the system or the bitmap gives.
#pragma once

#include "codecs/gif/ColorReduction.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/imaging/ImageBuffer.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// The bitmap's pixels (converting the bitmap itself to 24 bits a pixel), opaque.
TImageBuffer ReadImage24(TBitmap* bitmap);

// A new bitmap of `bitmap`'s pixels reduced by `method` (the palette of rdPalette is `palette`) and
// dithered by `dither`: 8 bits a pixel with the method's palette, or with rdNone a 24-bit copy. `bitmap`
// itself is converted to 24 bits. An unknown method or dither method, or rdPalette without a palette,
// gives an empty bitmap.
TOwned<TBitmap> ReduceToPalette(TBitmap* bitmap, TReductionMethod method, TDitherMethod dither,
                                int quantizeBits, HPALETTE palette);

// A palette of `colors` entries made by the octree of the bitmap's colours (black beyond its leaves);
// with `withSystemColors` 236 of them between the first and last ten system colours. The caller owns it.
HPALETTE QuantizedPaletteOf(TBitmap* bitmap, int colors, int colorBits, bool withSystemColors);

// The system's halftone palette for the screen; EOutOfResources when the screen's context or the
// palette cannot be had. The caller owns it.
HPALETTE SystemHalftonePalette();

}  // namespace tk
