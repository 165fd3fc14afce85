// Pictures on devices: the hooks through which the component makes and post-processes every graphic it
// imports, transparency and palettes of graphics, the screen and device resolutions, and bitmaps and
// other graphics drawn on printers.
#pragma once

#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/graphics/Graphic.h"

namespace tk {

class TBitmap;
class TCanvas;

// Makes a new graphic of a class; the default calls the class's virtual constructor. The RTF reader and
// import, editor drops, tables and list levels create every picture through it.
using TRPCreateGraphicProc = TGraphic* (*)(TGraphicClass graphicClass);
extern TRPCreateGraphicProc CreateGraphicOfClass;
// Called with a picture after it was imported; the default does nothing.
using TRPAfterImportGraphicProc = void (*)(TGraphic* graphic);
extern TRPAfterImportGraphicProc AfterImportGraphic;

// Bitmaps: their Transparent property; JPEG images: false; any other graphic: true.
bool IsGraphicTransparent(TGraphic* graphic);
// Gives the graphic a palette made from logPalette (nothing for nil); a JPEG image is switched to 8-bit
// pixels first.
void SetGraphicPalette(TGraphic* graphic, const LOGPALETTE* logPalette);
// The bitmap stretched into (x, y, width, height) through a device-independent copy of its bits, which
// printers accept where they do not take a blit: 24 bits, or 8 with the system palette on a palette screen.
void DrawBitmapDIB(HDC dc, int x, int y, TBitmap* bitmap, int height, int width);
// A picture at its screen size (a negative width or height means the graphic's own) scaled to the device:
// stretched when allowed, else a bitmap through DrawBitmapDIB; other graphics need stretching.
void PrintGraphic(TCanvas* canvas, int x, int y, bool canStretch, TGraphic* graphic,
                  const TRPScreenAndDevice& res, int height, int width);

}  // namespace tk
