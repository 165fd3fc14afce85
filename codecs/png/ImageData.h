// TChunkIDAT: the image data of the first PNG codec, decoded from the IDAT chunks straight into the header's
// image buffer (rows unfiltered, sequential or Adam7) and encoded back into IDAT chunks.
#pragma once

#include "codecs/png/Chunks.h"

namespace tk {

class TChunkIDAT : public TChunk {
  TK_CLASS(TChunkIDAT)
  using TChunk::TChunk;

  // Decodes the whole image, starting with the IDAT chunk whose length and type were read; reads further
  // IDAT chunks while the image needs data.
  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  // Encodes the whole image as IDAT chunks of at most the owner's IdatChunkLimit bytes.
  bool WriteToStream(TStream* stream) override;
};

// Bytes of one filtered row of `pixels` pixels and bytes per complete pixel (at least 1), for a colour
// type and bit depth; 0 for other colour types.
std::size_t RowByteCount(Byte colorType, Byte bitDepth, std::size_t pixels);
int PixelGeometry(Byte colorType, Byte bitDepth);

// Undoes a row filter in place: `row` and `previous` hold `length` bytes after their filter byte.
void UnfilterRow(Byte filter, Byte* row, const Byte* previous, std::size_t length, int pixelStride);

// The Adam7 passes: starting row and column, row and column increments.
struct TAdam7Pass {
  int Row, Column, RowStep, ColumnStep;
};
extern const TAdam7Pass Adam7Passes[7];

}  // namespace tk
