// The first PNG codec's chunks: the base class TChunk, the chunk list, the registry from a four-letter
// type to a chunk class, and the small chunks (IHDR, IEND, PLTE, gAMA, tRNS, tIME, tEXt, zTXt). The image
// data chunk IDAT is in ImageData.h.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "codecs/png/ImageBuffer.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TPngFile;
class TStream;
class TChunkIHDR;

using TPngTypeCode = std::array<Byte, 4>;

// The eight bytes every PNG file starts with.
extern const Byte PngSignature[8];
// The largest chunk payload the format allows.
constexpr Cardinal PngMaxChunkLength = 0x7FFFFFFF;

class TChunk : public TObject {
 public:
  // Chunk classes are made by class reference with their owner image.
  using MetaClass = TMetaClass<TChunk, TPngFile*>;
  TK_CLASS(TChunk)

  explicit TChunk(TPngFile* owner);
  // Takes the type code from the class name, once the object is of its final class.
  void AfterConstruction() override;

  // The class name from its seventh character on ("TChunkIHDR" gives "IHDR"); empty for TChunk itself.
  static AnsiString ClassTypeCode(TClass cls);

  TPngTypeCode TypeCode{};
  std::vector<Byte> Payload;  // PayloadSize bytes
  Cardinal PayloadSize() const { return Cardinal(Payload.size()); }
  TPngFile* OwnerImage() const { return FOwner; }  // borrowed: the owner holds this chunk

  void ResizePayload(Cardinal size) { Payload.resize(size); }
  // The owner's first chunk as the header; EInvalidCast when it is something else.
  TChunkIHDR* HeaderChunk() const;
  bool TypeIs(const char* code) const;

  virtual void CopyFrom(TChunk* source);
  // Called after the length and type were read: reads the payload and its CRC (EPngInvalidCRC on a
  // mismatch). False stops the reading loop.
  virtual bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length);
  virtual bool WriteToStream(TStream* stream);

 protected:
  // Writes length, type, payload and CRC.
  bool EmitChunk(TStream* stream);

 private:
  TPngFile* FOwner;
};
using TChunkClass = const TChunk::MetaClass*;

class TChunkIEND : public TChunk {
  TK_CLASS(TChunkIEND)
  using TChunk::TChunk;
};

// The header: its seven fields and the decoded image.
class TChunkIHDR : public TChunk {
  TK_CLASS(TChunkIHDR)
  using TChunk::TChunk;

  Cardinal Width = 0;
  Cardinal Height = 0;
  Byte BitDepth = 0;
  Byte ColorType = 0;
  Byte CompressionMethod = 0;
  Byte FilterMethod = 0;
  Byte InterlaceMethod = 0;
  TPngImageBuffer ImageBuffer;

  void CopyFrom(TChunk* source) override;
  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  bool WriteToStream(TStream* stream) override;

  // Makes a zeroed image buffer for the header's fields (EPNGOutMemory when it cannot be had).
  void PrepareImageBuffer();
  void ReleaseImageBuffer();
  // The grey levels of colour types 0 and 4, through the owner's display gamma.
  void BuildGrayColorTable();
};

class TChunkPLTE : public TChunk {
  TK_CLASS(TChunkPLTE)
  using TChunk::TChunk;

  Cardinal EntryCount = 0;
  // The colour-table entry as 0x00RRGGBB (blue in the low byte); EPngError beyond the entries.
  Cardinal EntryColor(Cardinal index) const;

  void CopyFrom(TChunk* source) override;
  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  bool WriteToStream(TStream* stream) override;
};

class TChunkgAMA : public TChunk {
  TK_CLASS(TChunkgAMA)
  explicit TChunkgAMA(TPngFile* owner);

  Cardinal GammaValue();
  void SetGammaValue(Cardinal value);

  void CopyFrom(TChunk* source) override;
  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
};

class TChunktRNS : public TChunk {
  TK_CLASS(TChunktRNS)
  using TChunk::TChunk;

  bool SingleKey = false;
  std::array<Byte, 256> AlphaValues{};

  // The colour drawn transparent as RGB (red in the low byte).
  Cardinal KeyColor() const;
  void SetKeyColor(Cardinal rgb);

  void CopyFrom(TChunk* source) override;
  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  bool WriteToStream(TStream* stream) override;
};

class TChunktIME : public TChunk {
  TK_CLASS(TChunktIME)
  using TChunk::TChunk;

  Word Year = 0;
  Byte Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;

  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  bool WriteToStream(TStream* stream) override;
};

class TChunktEXt : public TChunk {
  TK_CLASS(TChunktEXt)
  using TChunk::TChunk;

  AnsiString Keyword;
  AnsiString Text;

  void CopyFrom(TChunk* source) override;
  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  bool WriteToStream(TStream* stream) override;
};

class TChunkzTXt : public TChunktEXt {
  TK_CLASS(TChunkzTXt)
  using TChunktEXt::TChunktEXt;

  bool ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) override;
  bool WriteToStream(TStream* stream) override;
};

// The ordered chunks of one file; it owns them.
class TPNGList {
 public:
  int Count() const { return int(FItems.size()); }
  TChunk* ItemAt(int index) const { return index >= 0 && index < Count() ? FItems[index].get() : nullptr; }
  void Add(TOwned<TChunk> chunk) { FItems.push_back(std::move(chunk)); }
  void Clear() { FItems.clear(); }
  // The first chunk of the class or a descendant (asking for tEXt may give a zTXt); nil when none.
  TChunk* FirstOfClass(TChunkClass cls) const;
  template <class T>
  T* FirstOf() const {
    return static_cast<T*>(FirstOfClass(&T::ClassInfo));
  }

 private:
  std::vector<TOwned<TChunk>> FItems;
};

// The registry: classes are tried in registration order, the first whose type code matches exactly wins.
void RegisterChunkClass(TChunkClass cls);
void RegisterStandardChunkClasses();
void ReleaseChunkClassRegistry();
TOwned<TChunk> NewChunkForType(TPngFile* owner, const TPngTypeCode& type);

// Inflates or deflates a whole zlib stream in memory; false with zlib's message on failure. Inflation
// stops with failure beyond `limit` output bytes.
bool InflateToBuffer(const Byte* input, std::size_t size, std::vector<Byte>& output, AnsiString& error,
                     std::size_t limit);
bool DeflateToBuffer(const Byte* input, std::size_t size, int level, std::vector<Byte>& output,
                     AnsiString& error);

// The most text a zTXt chunk may inflate to; beyond it the text stays empty.
constexpr std::size_t PngMaxInflatedText = std::size_t{16} * 1024 * 1024;

}  // namespace tk
