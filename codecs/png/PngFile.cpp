// Reading a PNG stream into its chunk list and writing it back, and the picture operations on the image.
#include "codecs/png/PngFile.h"

#include <cmath>
#include <cstring>

#include "codecs/png/ImageData.h"
#include "codecs/png/PngErrors.h"
#include "codecs/png/PngStreams.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Holds a PNG as an ordered list of chunk objects, reads it from a stream, writes it back and
// gives access to its pixels. ReadPng creates an object for each chunk it keeps and lets it read
// its own payload; WritePng has the chunks write themselves in list order. The header chunk must
// be item 0, because its image buffer is what the row and pixel functions work on. The gamma
// tables belong to the current chunks: they start as the identity and return to it whenever the
// list is dropped.
TPngFile::TPngFile() { ResetGammaTables(); }

TPngFile::~TPngFile() = default;

void TPngFile::ResetGammaTables() {
  for (int i = 0; i < 256; ++i) DisplayGammaTable[i] = FileGammaTable[i] = Byte(i);
}

// Display value = 255 * (i / 255) ^ (1 / (gamma / 100000 * 2.2)). A gamma of 45455 makes the
// exponent almost 1 and the table nearly the identity; 100000 makes it about 0.4545, so sample 64
// displays as 136. Zero is turned away first because it would divide by zero.
void TPngFile::BuildGammaTables(Cardinal gamma) {
  if (gamma == 0) return;
  // The inverse table is filled from the forward one, which can skip display values: at gamma
  // 100000 sample 1 already maps to 21, so 1 to 20 are never reached. Those entries keep the
  // identity set here. Where several samples share a display value, the highest sample wins, as it
  // is written last.
  for (int i = 0; i < 256; ++i) FileGammaTable[i] = Byte(i);
  const double exponent = 1.0 / (gamma / 100000.0 * 2.2);
  for (int i = 0; i < 256; ++i) {
    const double v = std::nearbyint(255.0 * std::pow(i / 255.0, exponent));
    const Byte d = Byte(v < 0 ? 0 : v > 255 ? 255 : v);
    DisplayGammaTable[i] = d;
    FileGammaTable[d] = Byte(i);
  }
}

void TPngFile::DropAllChunks() {
  ResetGammaTables();
  ChunkList.Clear();
}

bool TPngFile::HasHeader() const { return ChunkList.Count() > 0 && Is<TChunkIHDR>(ChunkList.ItemAt(0)); }

TChunkIHDR* TPngFile::HeaderChunk() const {
  if (!HasHeader()) RaisePngError(&EPNGHeaderNotPresent::ClassInfo, EPNGHeaderNotPresentText);
  // The unchecked cast relies on HasHeader having tested the type of item 0.
  return static_cast<TChunkIHDR*>(ChunkList.ItemAt(0));
}

void TPngFile::ReadPng(TStream* stream) {
  DropAllChunks();
  Byte signature[8];
  if (ReadUpTo(stream, signature, 8) < 8 || std::memcmp(signature, PngSignature, 8) != 0)
    RaisePngError(&EPNGInvalidFileHeader::ClassInfo, EPNGInvalidFileHeaderText);
  bool hasImageData = false;
  for (;;) {
    Byte head[8];
    // A length or type that cannot be read whole is the end of the file where a chunk should be.
    if (ReadUpTo(stream, head, 8) < 8) RaisePngError(&EPngUnexpectedEnd::ClassInfo, EPngUnexpectedEndText);
    const Cardinal length = LoadU32BE(head);
    TPngTypeCode type;
    std::memcpy(type.data(), head + 4, 4);
    const bool isHeader = std::memcmp(type.data(), "IHDR", 4) == 0;
    if (ChunkList.Count() == 0 && !isHeader)
      RaisePngError(&EPNGIHDRNotFirst::ClassInfo, EPNGIHDRNotFirstText);
    // A second header would replace the image the first one described.
    if (ChunkList.Count() > 0 && isHeader) RaisePngError(&EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText);
    const bool isImageData = std::memcmp(type.data(), "IDAT", 4) == 0;
    // The first IDAT object decodes the whole image and reads the further IDAT chunks it needs, so
    // later ones have nothing to add. Skipped chunks get no object, which means a cHRM chunk is
    // not written back by WritePng. The extra 4 bytes are the chunk's CRC, which is not compared
    // here.
    if (std::memcmp(type.data(), "cHRM", 4) == 0 || (isImageData && hasImageData)) {
      CheckChunkLength(stream, length);
      stream->Seek(Int64(length) + 4, soCurrent);
      continue;
    }
    TOwned<TChunk> owned = NewChunkForType(this, type);
    // The plain pointer is taken before the move, which leaves `owned` empty; from then on the
    // list owns the chunk.
    TChunk* chunk = owned.get();
    ChunkList.Add(std::move(owned));
    // An object of exactly the base class is a chunk without a class of its own. Bit 0x20 of the
    // first letter is PNG's ancillary flag: 't' (0x74) has it and may be kept undecoded, 'P'
    // (0x50) lacks it and must be understood.
    if (chunk->ClassType() == &TChunk::ClassInfo && !(type[0] & 0x20))
      RaisePngError(&EPNGUnknownCriticalChunk::ClassInfo, EPNGUnknownCriticalChunkText);
    const bool more = chunk->ReadFromStream(stream, type, length);
    if (isImageData) hasImageData = true;
    if (!more || std::memcmp(type.data(), "IEND", 4) == 0) break;
  }
  if (!hasImageData) RaisePngError(&EPNGNoImageData::ClassInfo, EPNGNoImageDataText);
}

void TPngFile::WritePng(TStream* stream) {
  stream->WriteBuffer(PngSignature, 8);
  for (int i = 0; i < ChunkList.Count(); ++i) ChunkList.ItemAt(i)->WriteToStream(stream);
}

Cardinal TPngFile::KeyColor() const {
  auto* trns = ChunkList.FirstOf<TChunktRNS>();
  return trns ? trns->KeyColor() : 0;
}

TPNGTransparencyMode TPngFile::TransparencyKind() const {
  const TChunkIHDR* header = HeaderChunk();
  auto* trns = ChunkList.FirstOf<TChunktRNS>();
  switch (header->ColorType) {
    case 0:
    case 2:
      return trns && trns->SingleKey ? TPNGTransparencyMode::KeyColorTransparency
                                     : TPNGTransparencyMode::NoTransparency;
    case 3:
      // A palette image has an alpha value per entry, so its tRNS chunk counts as full alpha
      // unless SingleKey reduces it to one key colour.
      if (!trns) return TPNGTransparencyMode::NoTransparency;
      return trns->SingleKey ? TPNGTransparencyMode::KeyColorTransparency
                             : TPNGTransparencyMode::AlphaTransparency;
    case 4:
    case 6:
      return TPNGTransparencyMode::AlphaTransparency;
    default:
      return TPNGTransparencyMode::NoTransparency;
  }
}

Byte* TPngFile::RowAddress(int row) const { return HeaderChunk()->ImageBuffer.RowAddress(row); }

Cardinal TPngFile::GetPixelColor(int x, int y) const {
  const TPngImageBuffer& b = HeaderChunk()->ImageBuffer;
  if (x < 0 || y < 0 || x >= b.Width || y >= b.Height) return 0;
  return b.ColorAt(x, y);
}

void TPngFile::SetPixelColor(int x, int y, Cardinal rgb) {
  TChunkIHDR* header = HeaderChunk();
  TPngImageBuffer& b = header->ImageBuffer;
  if (x < 0 || y < 0 || x >= b.Width || y >= b.Height) return;
  // Red is in the low byte: 0xFF8040 gives r = 0x40, g = 0x80, bl = 0xFF. The 24-bit buffer stores
  // the same pixel blue first.
  const int r = int(rgb & 0xFF), g = int(rgb >> 8 & 0xFF), bl = int(rgb >> 16 & 0xFF);
  if (b.BitsPerPixel == 24) {
    Byte* p = b.RowAddress(y) + std::size_t(x) * 3;
    p[0] = Byte(bl), p[1] = Byte(g), p[2] = Byte(r);
    return;
  }
  // Grey, grey with alpha (its grey levels) and palette images take the nearest colour-table entry, first
  // one on ties, limited to the pixel's bits.
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const TPngQuad& q = b.ColorTable[i];
    // The largest possible distance is 3 * 255 * 255 = 195075, well below the starting 1 << 30, so
    // entry 0 is always taken first and `best` is a real entry.
    const int d = (q.Red - r) * (q.Red - r) + (q.Green - g) * (q.Green - g) + (q.Blue - bl) * (q.Blue - bl);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  b.SetIndexAt(x, y, Byte(best & ((1 << b.BitsPerPixel) - 1)));
}

// The source must be another object, since this list is emptied before the source's list is
// walked.
void TPngFile::CopyPngFrom(const TPngFile& source) {
  InterlaceMode = source.InterlaceMode;
  SetIdatChunkLimit(source.IdatChunkLimit());
  DeflateLevel = source.DeflateLevel;
  RowFilterSet = source.RowFilterSet;
  DropAllChunks();
  for (int i = 0; i < source.ChunkList.Count(); ++i) {
    TChunk* from = source.ChunkList.ItemAt(i);
    // Creating through the source chunk's run-time class gives the copy the same type, with this
    // file as its owner; CopyFrom then fills it in.
    auto cls = static_cast<TChunkClass>(from->ClassType());
    TOwned<TChunk> copy(cls->Create(this));
    TChunk* chunk = copy.get();
    ChunkList.Add(std::move(copy));
    chunk->CopyFrom(from);
  }
}

}  // namespace tk
