// Pictures on devices: graphic hooks, transparency, palettes, resolutions and printing of graphics.
#include "richtext/model/win32/GraphicRoutines.h"

#include <vector>

#include "richtext/model/SharedRoutines.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/ScreenDevice.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

TGraphic* DefaultCreateGraphic(TGraphicClass graphicClass) { return graphicClass->Create(); }
void DefaultAfterImport(TGraphic*) {}

}  // namespace

// Global pointers that start at the defaults, so they can be called without any setup.
// CreateGraphicByClassName and CopyGraphic call the first one without a null test, so a
// replacement must be a real function.
TRPCreateGraphicProc CreateGraphicOfClass = &DefaultCreateGraphic;
TRPAfterImportGraphicProc AfterImportGraphic = &DefaultAfterImport;

bool IsGraphicTransparent(TGraphic* graphic) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) return bitmap->Transparent();
  // A null graphic fails both casts and so counts as transparent.
  return !dynamic_cast<TJPEGImage*>(graphic);
}

void SetGraphicPalette(TGraphic* graphic, const LOGPALETTE* logPalette) {
  if (!logPalette) return;
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic)) jpeg->SetPixelFormat(jf8Bit);
  HPALETTE palette = CreatePalette(logPalette);
  // Whether the graphic took the handle itself or made a copy is seen by reading the palette back.
  // Deleting a handle it had taken would leave it with a dead palette.
  graphic->SetPalette(palette);
  // A graphic that keeps a copy leaves ours to us.
  if (graphic->Palette() != palette) DeleteObject(palette);
}

void FillScreenAndDeviceRes(TRPScreenAndDevice& res, TCanvas* canvas) {
  res = TRPScreenAndDevice{};
  // A memory context compatible with the screen is enough for asking its resolution; the guard
  // deletes it on the way out.
  HDC screen = CreateCompatibleDC(nullptr);
  ScopeGuard guard([&] { DeleteDC(screen); });
  res.ppixScreen = GetDeviceCaps(screen, LOGPIXELSX);
  res.ppiyScreen = GetDeviceCaps(screen, LOGPIXELSY);
  // A screen or device that answers nothing is taken at 96, or at the screen's, rather than dividing by 0.
  if (res.ppixScreen <= 0) res.ppixScreen = 96;
  if (res.ppiyScreen <= 0) res.ppiyScreen = 96;
  HDC dc = canvas ? canvas->Handle() : nullptr;
  res.ppixDevice = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  res.ppiyDevice = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  // These fallbacks rely on the screen values being settled above. Without a canvas both device
  // values start at 0 and take the screen's, so a screen of 96 gives a device of 96 and sizes stay
  // unscaled.
  if (res.ppixDevice <= 0) res.ppixDevice = res.ppixScreen;
  if (res.ppiyDevice <= 0) res.ppiyDevice = res.ppiyScreen;
}

Longint GetScreenPixelsPerInch() {
  return ScreenPixelsPerInchOverride > 0 ? ScreenPixelsPerInchOverride : ScreenLogPixels();
}

// Height comes before width in the parameters, unlike in StretchDIBits below, so the two are
// easily swapped in a call.
void DrawBitmapDIB(HDC dc, int x, int y, TBitmap* bitmap, int height, int width) {
  const bool palettized = PaletteDisplay();
  // The handles are taken out of the bitmap because GetDIBits needs one that is not selected into
  // a device context. The guard gives both back on every way out, the early returns included;
  // until then the TBitmap must not be used.
  HPALETTE palette = bitmap->ReleasePalette();
  HBITMAP handle = bitmap->ReleaseHandle();
  ScopeGuard restore([&] {
    bitmap->SetHandle(handle);
    bitmap->SetPalette(palette);
  });
  if (!handle) return;
  // The header with room for a 256-entry colour table.
  std::vector<Byte> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  BITMAP bm{};
  GetObjectW(handle, sizeof bm, &bm);
  bi->bmiHeader.biWidth = bm.bmWidth;
  bi->bmiHeader.biHeight = bm.bmHeight;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = palettized ? 8 : 24;
  bi->bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  ScopeGuard releaseScreen([&] { ReleaseDC(nullptr, screen); });
  HPALETTE oldScreenPalette = nullptr;
  if (palettized && palette) {
    // The bitmap's palette is realized on the screen first, so that the system palette read below
    // already holds the colours it could get.
    oldScreenPalette = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
  }
  // Guards run in reverse order of declaration: this one selects the old palette back before
  // releaseScreen gives up the context it is selected into.
  ScopeGuard restoreScreen([&] {
    if (oldScreenPalette) SelectPalette(screen, oldScreenPalette, FALSE);
  });
  if (palettized) {
    PALETTEENTRY entries[256];
    GetSystemPaletteEntries(screen, 0, 256, entries);
    for (int i = 0; i < 256; ++i)
      bi->bmiColors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  // With no buffer given, this call only lets the system fill in the header; the bits are fetched
  // by the second call, once there is memory for them.
  if (!GetDIBits(screen, handle, 0, static_cast<UINT>(bm.bmHeight), nullptr, bi, DIB_RGB_COLORS)) return;
  // The row size times the height, checked: the header comes from a bitmap of any size.
  const Int64 rowBytes = (Int64{bm.bmWidth} * bi->bmiHeader.biBitCount + 31) / 32 * 4;
  // Rows are padded to four bytes. A bitmap 10 pixels wide at 24 bits needs (240 + 31) / 32 = 8
  // units of four bytes, 32 in all, so 5 rows take 160 bytes.
  const Int64 imageSize = rowBytes * (bm.bmHeight < 0 ? -Int64{bm.bmHeight} : Int64{bm.bmHeight});
  // A size of zero, or one past the signed 32-bit range, ends the drawing here with nothing
  // painted.
  if (imageSize <= 0 || imageSize > 0x7FFFFFFF) return;
  bi->bmiHeader.biSizeImage = static_cast<DWORD>(imageSize);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(imageSize));
  if (!block) return;
  ScopeGuard freeBlock([&] { GlobalFree(block); });
  void* bits = GlobalLock(block);
  // Declared after freeBlock, so the block is unlocked before it is freed.
  ScopeGuard unlock([&] { GlobalUnlock(block); });
  if (!GetDIBits(screen, handle, 0, static_cast<UINT>(bm.bmHeight), bits, bi, DIB_RGB_COLORS)) return;
  HPALETTE oldPalette = nullptr;
  // The bits on a palette screen are 8-bit, so the same palette is realized on the target before
  // they are drawn.
  if (palettized && palette) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  // The whole source bitmap is stretched into width by height, which are already in the units of
  // dc; PrintGraphic converts them before calling.
  StretchDIBits(dc, x, y, width, height, 0, 0, bm.bmWidth, bm.bmHeight, bits, bi, DIB_RGB_COLORS, SRCCOPY);
  if (oldPalette && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) SelectPalette(dc, oldPalette, FALSE);
}

void PrintGraphic(TCanvas* canvas, int x, int y, bool canStretch, TGraphic* graphic,
                  const TRPScreenAndDevice& res, int height, int width) {
  // The graphic's own size is in screen pixels, so it has to replace a negative value before the
  // conversion to device units. A width of -1 for a graphic 200 wide becomes 200, while 0 stays 0.
  if (width < 0) width = graphic->Width();
  if (height < 0) height = graphic->Height();
  width = ScreenToDeviceX(width, res);
  height = ScreenToDeviceY(height, res);
  if (canStretch)
    canvas->StretchDraw(TRect{x, y, x + width, y + height}, graphic);
  else if (auto* bitmap = dynamic_cast<TBitmap*>(graphic))
    DrawBitmapDIB(canvas->Handle(), x, y, bitmap, height, width);
}

}  // namespace tk
