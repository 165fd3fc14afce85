// Device-independent bitmaps: an explicit BITMAPINFO for 1 to 32 bits per pixel, creation of DIB
// sections within the image size limits, and row addressing with a signed stride. Shared by TBitmap and
// the codecs.
#pragma once

#include <cstddef>
#include <span>

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Bytes per row of `width` pixels of `bitCount` bits, padded to `alignBits` (32 for DIBs, 16 for
// monochrome masks and DDBs). Raises EInvalidGraphic beyond the image size limits.
int BytesPerScanline(int width, int bitCount, int alignBits);

// A BITMAPINFO with room for a full colour table or the three masks of BI_BITFIELDS.
struct TDibInfo {
  BITMAPINFOHEADER Header{};
  union {
    RGBQUAD Colors[256];
    DWORD Masks[3];
  };

  TDibInfo() : Colors{} {}
  // A bottom-up BI_RGB header (BI_BITFIELDS 5-6-5 for 16 bits when `rgb565`) with the colour table, whose
  // length is 1 << bitCount at most.
  TDibInfo(int width, int height, int bitCount, std::span<const RGBQUAD> colors = {}, bool rgb565 = false);

  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
  // Entries in the colour table (0 above 8 bits per pixel).
  int ColorCount() const;
  // Bytes of the colour table or masks after the header.
  int TableSize() const;
  int Stride() const { return BytesPerScanline(Header.biWidth, Header.biBitCount, 32); }
  // The size of the pixel data; checked against the size limits.
  std::size_t ImageSize() const;
};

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
