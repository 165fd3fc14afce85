// Device-independent bitmaps in GDI: the stored header handed to GDI as a BITMAPINFO, creation of DIB
// sections within the image size limits, and row addressing with a signed stride. Shared by TBitmap and
// the codecs.
#pragma once

#include <bit>
#include <cstddef>

#include "toolkit/imaging/DibFormat.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The stored forms are GDI's own.
static_assert(sizeof(TDibHeader) == sizeof(BITMAPINFOHEADER) && sizeof(TDibColor) == sizeof(RGBQUAD));
static_assert(kDibRgb == BI_RGB && kDibRle8 == BI_RLE8 && kDibRle4 == BI_RLE4 &&
              kDibBitFields == BI_BITFIELDS);

inline TDibHeader DibHeaderOf(const BITMAPINFOHEADER& header) { return std::bit_cast<TDibHeader>(header); }
inline RGBQUAD* GdiColors(TDibColor* colors) { return reinterpret_cast<RGBQUAD*>(colors); }
inline const RGBQUAD* GdiColors(const TDibColor* colors) { return reinterpret_cast<const RGBQUAD*>(colors); }
inline BITMAPINFO* BitmapInfoOf(TDibInfo& info) { return reinterpret_cast<BITMAPINFO*>(&info); }
inline const BITMAPINFO* BitmapInfoOf(const TDibInfo& info) {
  return reinterpret_cast<const BITMAPINFO*>(&info);
}

// Creates a DIB section of `info` (size checked), giving the pixel memory in *bits; raises
// EOutOfResources when the system refuses.
HBITMAP CreateDibSection(const TDibInfo& info, void** bits);

// Addresses the rows of a DIB's pixel memory top row first: for a bottom-up DIB (positive height) row 0
// is at the highest address and the distance between rows is negative.
struct TDibRows {
  Byte* Bits = nullptr;
  int Height = 0;  // rows
  int Stride = 0;  // bytes per row, positive
  bool BottomUp = true;

  Byte* Row(int y) const {
    const int physical = BottomUp ? Height - 1 - y : y;
    return Bits + static_cast<std::ptrdiff_t>(physical) * Stride;
  }
  // Signed distance from one row to the next lower one on screen.
  std::ptrdiff_t Step() const { return BottomUp ? -Stride : Stride; }
};

}  // namespace tk
