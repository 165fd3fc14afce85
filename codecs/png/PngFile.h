// TPngFile: one PNG file held as its list of chunks, with the state the chunks read and write (gamma
// tables, interlacing, compression settings), the loops that read a stream into the list and write it back,
// and the picture operations that need no window system. The picture class TPNGObject adds drawing.
#pragma once

#include <array>

#include "codecs/png/Chunks.h"

namespace tk {

enum class TPNGTransparencyMode { NoTransparency, KeyColorTransparency, AlphaTransparency };

// Row filters, as bits of a filter set.
enum class TPNGFilter : Byte { None, Sub, Up, Average, Paeth };
using TPNGFilterSet = Byte;
constexpr TPNGFilterSet PngFilterBit(TPNGFilter f) { return TPNGFilterSet(1u << Byte(f)); }

class TPngFile {
 public:
  TPngFile();
  virtual ~TPngFile();
  TPngFile(const TPngFile&) = delete;
  TPngFile& operator=(const TPngFile&) = delete;

  std::array<Byte, 256> DisplayGammaTable{};  // file sample to displayed sample (reading)
  std::array<Byte, 256> FileGammaTable{};     // displayed sample to file sample (writing)
  TPNGFilterSet RowFilterSet = PngFilterBit(TPNGFilter::Sub);
  Byte DeflateLevel = 7;
  Byte InterlaceMode = 0;
  TPNGList ChunkList;

  Cardinal IdatChunkLimit() const { return FIdatChunkLimit; }
  // Values below 65535 give 65535.
  void SetIdatChunkLimit(Cardinal value) { FIdatChunkLimit = value > 65534 ? value : 65535; }

  // Replaces the chunk list with the chunks of the PNG stream. After a failure the list keeps the chunks
  // read so far, the failing one included.
  void ReadPng(TStream* stream);
  // Writes the signature and every chunk; the image data is encoded again.
  void WritePng(TStream* stream);

  bool HasHeader() const;
  // EPNGHeaderNotPresent without one.
  TChunkIHDR* HeaderChunk() const;
  // Frees every chunk and resets both gamma tables.
  void DropAllChunks();
  void ResetGammaTables();
  // Rebuilds both gamma tables for a gAMA value (100000 = 1.0); 0 leaves them.
  void BuildGammaTables(Cardinal gamma);
  // The tRNS chunk's key colour (RGB, red in the low byte), 0 without one.
  Cardinal KeyColor() const;
  TPNGTransparencyMode TransparencyKind() const;
  // Image row `row` of the buffer, row 0 at the top.
  Byte* RowAddress(int row) const;
  // RGB (red in the low byte) of the pixel; 0 outside the image.
  Cardinal GetPixelColor(int x, int y) const;
  // Ignored outside the image. Grey (with or without alpha) and palette images store the nearest
  // colour-table entry.
  void SetPixelColor(int x, int y, Cardinal rgb);
  // Copies the settings and a copy of every chunk of `source` (the gamma tables become the identity).
  void CopyPngFrom(const TPngFile& source);

  // Called when the header prepares a new image buffer: the picture drops what it made of the old one.
  virtual void ImageBufferPrepared() {}

 private:
  Cardinal FIdatChunkLimit = 65535;
};

}  // namespace tk
