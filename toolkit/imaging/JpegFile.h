// JPEG decoding in two steps, so that the caller checks the size and makes the image between them: the
// header, then the rows into the caller's memory. Failures of the codec raise EInvalidGraphic with its
// message; no error unwinds through the codec itself.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/base/Types.h"

struct zj_decoder;

namespace tk {

class TJpegDecoder {
 public:
  // The data must stay valid while the decoder lives.
  explicit TJpegDecoder(std::span<const Byte> data);
  ~TJpegDecoder();

  // Reads the header; the size is checked against the image size limits.
  void ReadHeader();
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Grey() const { return FGrey; }
  // The bytes the decoder holds beside the caller's rows while it reads a file of several scans (every
  // coefficient of the picture), for the caller's memory budget; 0 for a file of one scan.
  Int64 BufferBytes() const;
  // Decodes every row, top row first, to first + y * stride: 3 bytes BGR a pixel, or 1 byte of grey.
  // Raises EInvalidGraphic, before the work, once the scans would walk the picture's blocks more than a
  // dozen times over.
  void ReadRows(Byte* first, std::ptrdiff_t stride);
  // The blocks the scans read so far walk: the decoding's work.
  Int64 DecodedBlocks() const;

 private:
  struct Deleter {
    void operator()(zj_decoder* decoder) const;
  };
  std::unique_ptr<zj_decoder, Deleter> FDecoder;
  int FWidth = 0, FHeight = 0;
  bool FGrey = false;
};

// Encodes BGR rows (top row at `first`, the next at first + stride) with the quality (1..100), in grey or
// colour, baseline or progressive.
std::vector<Byte> EncodeJpeg(const Byte* first, std::ptrdiff_t stride, int width, int height, int quality,
                             bool grey, bool progressive);

}  // namespace tk
