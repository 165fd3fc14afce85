// The BMP file and packed-DIB forms: a validating reader that accepts only what the data really holds,
// and the writer.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "toolkit/imaging/DibFormat.h"

namespace tk {

class TStream;

// Where the parts of a DIB lie, worked out from its header alone.
struct TDibLayout {
  TDibInfo Info;               // normalised: a 40-byte header, bottom-up, masks or colour table filled
  bool TopDown = false;        // the stored rows run top to bottom
  std::size_t HeaderSize = 0;  // the stored header's size
  std::size_t TableSize = 0;   // bytes of the stored colour table (and masks) after the header
  std::size_t ImageSize = 0;   // bytes of the pixel rows once unpacked
  std::size_t StoredSize = 0;  // bytes of the stored pixels (run-length encoded ones are shorter)
  Cardinal Compression = 0;    // the stored compression: kDibRgb, kDibBitFields, kDibRle8 or kDibRle4
};

// Reads and checks a DIB header (core, info or V4/V5) at the start of `data`: sizes, planes, bit count,
// compression (uncompressed, bit fields and run-length encoding), colour-table size and the image size
// limits. Raises EInvalidGraphic when anything is wrong or the header runs past `data`.
TDibLayout ReadDibLayout(std::span<const Byte> data);

// A checked DIB with its pixel rows, in the bottom-up order of the normalised header.
struct TDibImage {
  TDibInfo Info;
  std::vector<Byte> Bits;
};

// A packed DIB (header, colour table, pixels), the clipboard's CF_DIB form.
TDibImage ReadPackedDib(std::span<const Byte> data);
// A BMP file's bytes, starting with the 14-byte file header.
TDibImage ReadBmpFile(std::span<const Byte> data);
// Reads exactly one BMP file from the stream's position: no more than the file header and the DIB
// announce, and never more than the stream holds.
TDibImage ReadBmpFile(TStream* stream);
// The bytes of exactly one BMP file from the stream's position, read as ReadBmpFile(TStream*) reads them.
std::vector<Byte> ReadBmpFileBytes(TStream* stream);

// A BMP file checked whole but for its pixels, which are not yet unpacked.
struct TBmpParts {
  TDibLayout Layout;             // with its colour table or masks read
  std::span<const Byte> Pixels;  // the stored pixels, Layout.StoredSize bytes
};
TBmpParts ReadBmpParts(std::span<const Byte> data);

// Unpacks the pixels of a file of 1, 4 or 8 bits a pixel (run-length coded or not) straight into 32-bit
// rows, bottom row first, `stride` bytes apart at `bits`: each pixel its colour-table entry, the fourth
// byte 0. The file's own form is never made, so a small run-length file of a large picture costs the
// 32-bit picture's memory alone. Raises EInvalidGraphic for other files and bad runs.
void UnpackPalettedRows32(const TBmpParts& parts, Byte* bits, std::size_t stride);

// Writes a BMP file (file header, 40-byte header, table, bottom-up rows) of `info`'s pixels `bits`.
void WriteBmpFile(TStream* stream, const TDibInfo& info, const void* bits);

}  // namespace tk
