// The device-independent bitmap as stored: the 40-byte header, the colour table of 1 to 8 bits per pixel
// or the three masks of bit fields, and the padded rows. These are the bytes of BMP files, packed DIBs
// on the clipboard and icon images, laid out exactly as stored so that the Windows build hands them to
// GDI unchanged.
#pragma once

#include <cstddef>
#include <span>

#include "toolkit/base/Types.h"

namespace tk {

// Stored compressions.
constexpr Cardinal kDibRgb = 0;
constexpr Cardinal kDibRle8 = 1;
constexpr Cardinal kDibRle4 = 2;
constexpr Cardinal kDibBitFields = 3;

// The bits per pixel a stored DIB may have.
constexpr bool ValidBitCount(Int64 bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The 40-byte header.
struct TDibHeader {
  Cardinal biSize = 0;
  Longint biWidth = 0;
  Longint biHeight = 0;  // positive: bottom-up rows
  Word biPlanes = 0;
  Word biBitCount = 0;
  Cardinal biCompression = kDibRgb;
  Cardinal biSizeImage = 0;
  Longint biXPelsPerMeter = 0;
  Longint biYPelsPerMeter = 0;
  Cardinal biClrUsed = 0;
  Cardinal biClrImportant = 0;
};
static_assert(sizeof(TDibHeader) == 40);

// A colour-table entry.
struct TDibColor {
  Byte rgbBlue;
  Byte rgbGreen;
  Byte rgbRed;
  Byte rgbReserved;
};
static_assert(sizeof(TDibColor) == 4);

// Bytes per row of `width` pixels of `bitCount` bits, padded to `alignBits` (32 for DIBs, 16 for
// monochrome masks and DDBs). Raises EInvalidGraphic beyond the image size limits.
int BytesPerScanline(int width, int bitCount, int alignBits);

// A header with room for a full colour table or the three masks of bit fields, as one block.
struct TDibInfo {
  TDibHeader Header{};
  union {
    TDibColor Colors[256];
    Cardinal Masks[3];
  };

  TDibInfo() : Colors{} {}
  // A bottom-up uncompressed header (bit fields 5-6-5 for 16 bits when `rgb565`) with the colour table,
  // whose length is 1 << bitCount at most.
  TDibInfo(int width, int height, int bitCount, std::span<const TDibColor> colors = {}, bool rgb565 = false);

  // Entries in the colour table (0 above 8 bits per pixel).
  int ColorCount() const;
  // Bytes of the colour table or masks after the header.
  int TableSize() const;
  int Stride() const { return BytesPerScanline(Header.biWidth, Header.biBitCount, 32); }
  // The size of the pixel data; checked against the size limits.
  std::size_t ImageSize() const;
};

}  // namespace tk
