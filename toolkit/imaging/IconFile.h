// ICO files: the directory of images (PNG or DIB with its transparency mask) and its checks, reading one
// file from a stream, and writing a one-image file.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "toolkit/imaging/DibFormat.h"

namespace tk {

class TStream;

struct TIconDirEntry {
  int Width, Height, BitCount;
  std::size_t Offset, Size;  // of the image within the file
};

// Reads and checks the directory of the ICO file `data`: every entry's image lies within the data and is
// a PNG or a DIB whose header, colour table, colour rows and mask rows fit its size. Raises EReadError
// when anything does not match.
std::vector<TIconDirEntry> ReadIconDirectory(std::span<const Byte> data);

// Reads exactly one ICO file from the stream's position (up to the end of its furthest image, never
// more than the stream holds) and checks it as ReadIconDirectory does.
std::vector<Byte> ReadIconFile(TStream* stream);

// A one-image ICO file of a 32-bit image: `colorHeader` describes the colour rows (its height the
// image's), `colorBits` and `maskBits` hold the bottom-up colour and transparency-mask rows.
std::vector<Byte> MakeIconFile(const TDibHeader& colorHeader, std::span<const Byte> colorBits,
                               std::span<const Byte> maskBits);

}  // namespace tk
