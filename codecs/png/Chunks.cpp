// The chunk base class, the chunk registry and the small chunks of the first PNG codec.
#include "codecs/png/Chunks.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "codecs/png/ImageData.h"
#include "codecs/png/PngCrc.h"
#include "codecs/png/PngErrors.h"
#include "codecs/png/PngFile.h"
#include "codecs/png/PngStreams.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Turns PNG chunk records into objects and back. NewChunkForType picks a class by type code; the
// object's ReadFromStream then loads the payload, checks the CRC and decodes its fields. On the
// way out, WriteToStream rebuilds the payload from those fields where a class has them, and
// EmitChunk frames it. Chunks meet through their owner: the header sits at list index 0 and holds
// the image buffer and colour table that palette and transparency code use, so it must come first.
// Palette colours pass through the owner's gamma tables while being read, so a gAMA has to precede
// them to take effect.
TK_IMPLEMENT_CLASS(TChunk, TObject)
TK_IMPLEMENT_CLASS(TChunkIEND, TChunk)
TK_IMPLEMENT_CLASS(TChunkIHDR, TChunk)
TK_IMPLEMENT_CLASS(TChunkPLTE, TChunk)
TK_IMPLEMENT_CLASS(TChunkgAMA, TChunk)
TK_IMPLEMENT_CLASS(TChunktRNS, TChunk)
TK_IMPLEMENT_CLASS(TChunktIME, TChunk)
TK_IMPLEMENT_CLASS(TChunktEXt, TChunk)
TK_IMPLEMENT_CLASS(TChunkzTXt, TChunktEXt)

const Byte PngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

namespace {

// The pointer lives inside the function, so code running during the static initialisation of
// another unit can register a class before this unit's own statics exist. It is null until the
// first registration and again after release.
std::vector<TChunkClass>*& registry() {
  static std::vector<TChunkClass>* classes = nullptr;
  return classes;
}

// Being noreturn, it lets the CopyFrom methods use the cast pointer straight after their null
// test.
[[noreturn]] void RaiseIncompatible() { RaisePngError(&EPngError::ClassInfo, EPngIncompatibleChunksText); }

const TUnitRegistration kChunksUnit({TUnitId::PngChunks, &RegisterStandardChunkClasses,
                                     &ReleaseChunkClassRegistry});

}  // namespace

// ---- TChunk

TChunk::TChunk(TPngFile* owner) : FOwner(owner) {}

// Letter case is kept, so a class name must spell the type exactly: TChunktRNS gives "tRNS", not
// "TRNS". The size test also keeps substr from throwing on a name shorter than six characters.
AnsiString TChunk::ClassTypeCode(TClass cls) {
  return cls->Name.size() > 6 ? AnsiString(cls->Name.substr(6)) : AnsiString();
}

// A code that is not four characters long leaves TypeCode at zeros. That is the case for plain
// TChunk, whose code NewChunkForType fills in afterwards.
void TChunk::AfterConstruction() {
  const AnsiString code = ClassTypeCode(ClassType());
  if (code.size() == 4) std::memcpy(TypeCode.data(), code.data(), 4);
}

// Compares exactly four bytes, so the argument must point to at least four; case matters.
bool TChunk::TypeIs(const char* code) const { return std::memcmp(TypeCode.data(), code, 4) == 0; }

TChunkIHDR* TChunk::HeaderChunk() const { return As<TChunkIHDR>(FOwner->ChunkList.ItemAt(0)); }

// The owner is not copied: the copy stays with the image it was created for. Subclasses call this
// first and then take over their decoded fields.
void TChunk::CopyFrom(TChunk* source) {
  TypeCode = source->TypeCode;
  Payload = source->Payload;
}

bool TChunk::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  // The length comes from the stream, so it is checked before memory is sized by it.
  CheckChunkLength(stream, length);
  ResizePayload(length);
  if (length) stream->ReadBuffer(Payload.data(), Longint(length));
  Byte crc[4];
  stream->ReadBuffer(crc, 4);
  // The checksum covers type and payload but not the length. It is compared after Payload was
  // replaced, so a mismatch leaves the new bytes in the object, while subclasses, which call this
  // method first, have not yet decoded them.
  if (LoadU32BE(crc) != PngChunkCrc(type.data(), Payload.data(), Payload.size()))
    RaisePngError(&EPngInvalidCRC::ClassInfo, EPngInvalidCRCText);
  return true;
}

// The length field is the payload's present size, so a subclass must finish rebuilding Payload
// before calling this. For a header chunk the first eight bytes are 00 00 00 0D followed by
// "IHDR"; an empty payload gives a record of 12 bytes.
bool TChunk::EmitChunk(TStream* stream) {
  Byte head[8];
  StoreU32BE(head, PayloadSize());
  std::memcpy(head + 4, TypeCode.data(), 4);
  stream->WriteBuffer(head, 8);
  if (!Payload.empty()) stream->WriteBuffer(Payload.data(), Longint(Payload.size()));
  Byte crc[4];
  StoreU32BE(crc, PngChunkCrc(TypeCode.data(), Payload.data(), Payload.size()));
  stream->WriteBuffer(crc, 4);
  return true;
}

// Sends the payload as it stands, which is how a chunk without a class of its own is written back
// unchanged.
bool TChunk::WriteToStream(TStream* stream) { return EmitChunk(stream); }

// ---- IHDR

namespace {

// Buffer bits per pixel for a valid colour type and depth; 0 for pairs the format does not allow.
int BufferBitsPerPixel(Byte colorType, Byte depth) {
  // The buffer has no 2-bit or 16-bit samples: 2 bits widen to 4 and 16 narrow to 8. Alpha is not
  // counted because it has its own plane, so colour type 6 at depth 16 gives 24, the same as type
  // 2. Type 3 at depth 16 gives 0 and is refused by the callers.
  switch (colorType) {
    case 0:
      return depth == 1 || depth == 4 || depth == 8 ? depth : depth == 2 ? 4 : depth == 16 ? 8 : 0;
    case 3:
      return depth == 1 || depth == 4 || depth == 8 ? depth : depth == 2 ? 4 : 0;
    case 4:
      return depth == 8 || depth == 16 ? 8 : 0;
    case 2:
    case 6:
      return depth == 8 || depth == 16 ? 24 : 0;
    default:
      return 0;
  }
}

}  // namespace

bool TChunkIHDR::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  TChunk::ReadFromStream(stream, type, length);
  // The fields take 13 bytes; a longer payload is accepted and its tail is not decoded.
  if (length < 13) RaisePngError(&EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText);
  const Byte* p = Payload.data();
  Width = LoadU32BE(p);
  Height = LoadU32BE(p + 4);
  BitDepth = p[8];
  ColorType = p[9];
  CompressionMethod = p[10];
  FilterMethod = p[11];
  InterlaceMethod = p[12];
  // This bound also keeps the later casts of Width and Height to int in range.
  if (Width > 65535 || Height > 65535) RaisePngError(&EPNGSizeExceeds::ClassInfo, EPNGSizeExceedsText);
  // An empty image or a depth the colour type does not allow has no row routine: refuse it before any
  // buffer exists.
  if (Width == 0 || Height == 0 || BufferBitsPerPixel(ColorType, BitDepth) == 0)
    RaisePngError(&EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText);
  if (CompressionMethod != 0) RaisePngError(&EPNGUnknownCompression::ClassInfo, EPNGUnknownCompressionText);
  if (InterlaceMethod > 1) RaisePngError(&EPNGUnknownInterlace::ClassInfo, EPNGUnknownInterlaceText);
  // The owner keeps the interlace mode because WriteToStream takes that byte from there, not from
  // InterlaceMethod.
  OwnerImage()->InterlaceMode = InterlaceMethod;
  // The buffer must exist before the chunks that follow are read, since a palette writes straight
  // into its colour table.
  PrepareImageBuffer();
  return true;
}

bool TChunkIHDR::WriteToStream(TStream* stream) {
  // This changes the field itself, so the object reports depth 4 from here on.
  if (BitDepth == 2) BitDepth = 4;  // the buffer holds 2-bit images at 4 bits
  ResizePayload(13);
  Byte* p = Payload.data();
  StoreU32BE(p, Width);
  StoreU32BE(p + 4, Height);
  p[8] = BitDepth;
  p[9] = ColorType;
  p[10] = CompressionMethod;
  p[11] = FilterMethod;
  p[12] = OwnerImage()->InterlaceMode;
  return EmitChunk(stream);
}

void TChunkIHDR::CopyFrom(TChunk* source) {
  auto* s = dynamic_cast<TChunkIHDR*>(source);
  // The class is tested before anything is changed, so a refused source leaves this header as it
  // was.
  if (!s) RaiseIncompatible();
  TChunk::CopyFrom(source);
  Width = s->Width;
  Height = s->Height;
  BitDepth = s->BitDepth;
  ColorType = s->ColorType;
  CompressionMethod = s->CompressionMethod;
  FilterMethod = s->FilterMethod;
  InterlaceMethod = s->InterlaceMethod;
  // Builds the layout for the copied fields and informs this chunk's own owner. It has to run
  // before the three copies below, because it starts from a fresh buffer and would wipe them.
  PrepareImageBuffer();
  ImageBuffer.Pixels = s->ImageBuffer.Pixels;
  ImageBuffer.AlphaPlane = s->ImageBuffer.AlphaPlane;
  ImageBuffer.ColorTable = s->ImageBuffer.ColorTable;
}

void TChunkIHDR::PrepareImageBuffer() {
  // The old buffer goes first, so after any failure below the chunk holds an empty buffer and not
  // one that disagrees with its fields.
  ReleaseImageBuffer();
  const int bits = BufferBitsPerPixel(ColorType, BitDepth);
  if (bits == 0 || Width == 0 || Height == 0) RaisePngError(&EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText);
  // 64 bits are needed: 65535 x 65535 is 4,294,836,225, more than a signed 32-bit integer holds.
  const Int64 pixels = Int64(Width) * Int64(Height);
  if (pixels > PngMaxPixels) RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  TPngImageBuffer& b = ImageBuffer;
  b.HasColorTable = ColorType == 0 || ColorType == 3 || ColorType == 4;
  try {
    b.Allocate(int(Width), int(Height), bits, 4, TRowOrder::BottomUp);
    // One alpha byte per pixel, apart from the colour samples.
    if (ColorType == 4 || ColorType == 6) b.AlphaPlane.assign(std::size_t(pixels), 0);
  } catch (const std::bad_alloc&) {
    // The pixels may already be allocated when the alpha plane fails, so the half-built buffer is
    // dropped before the error is raised.
    ReleaseImageBuffer();
    RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  }
  // The owner is told last, when pixels and alpha plane are both in place.
  OwnerImage()->ImageBufferPrepared();
}

void TChunkIHDR::ReleaseImageBuffer() { ImageBuffer = TPngImageBuffer(); }

// Needs a prepared buffer, as a BitsPerPixel of 0 would make the divisor 0. Levels are spread
// evenly over 0 to 255: at 4 bits there are 16 entries, and n = 5 gives 5 x 255 / 15 = 85 before
// gamma.
void TChunkIHDR::BuildGrayColorTable() {
  if (ColorType != 0 && ColorType != 4) return;
  const int entries = 1 << ImageBuffer.BitsPerPixel;
  for (int n = 0; n < entries; ++n) {
    const Byte v = OwnerImage()->DisplayGammaTable[n * 255 / (entries - 1)];
    ImageBuffer.ColorTable[n] = {v, v, v, 0};
  }
}

// ---- PLTE

Cardinal TChunkPLTE::EntryColor(Cardinal index) const {
  // The second test catches an index of 0xFFFFFFFF, for which index + 1 wraps to 0 and passes the
  // first. Note that the result has blue in the low byte, while the tRNS key colours have red
  // there.
  if (index + 1 > EntryCount || index > 255) RaisePngError(&EPngError::ClassInfo, EPngNoSuchPaletteEntryText);
  const TPngQuad& q = HeaderChunk()->ImageBuffer.ColorTable[index];
  return Cardinal(q.Blue) | Cardinal(q.Green) << 8 | Cardinal(q.Red) << 16;
}

bool TChunkPLTE::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  // Three bytes make one colour, so 768 bytes is the largest palette and a length of 7 is refused,
  // all before the payload is read.
  if (length % 3 != 0 || length / 3 > 256 || length == 0)
    RaisePngError(&EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText);
  TChunk::ReadFromStream(stream, type, length);
  EntryCount = length / 3;
  TChunkIHDR* header = HeaderChunk();
  const auto& gamma = OwnerImage()->DisplayGammaTable;
  for (Cardinal i = 0; i < EntryCount; ++i) {
    const Byte* rgb = Payload.data() + i * 3;
    // The file stores red first and the table blue first, hence the reversed indexes. The stored
    // values are already gamma-corrected, and table entries past EntryCount keep what they had.
    header->ImageBuffer.ColorTable[i] = {gamma[rgb[2]], gamma[rgb[1]], gamma[rgb[0]], 0};
  }
  return true;
}

// The colours come from the header's table and not from the payload that was read, so edits to the
// table reach the file. FileGammaTable is applied here in place of the display table used on
// reading.
bool TChunkPLTE::WriteToStream(TStream* stream) {
  ResizePayload(EntryCount * 3);
  const auto& table = HeaderChunk()->ImageBuffer.ColorTable;
  const auto& gamma = OwnerImage()->FileGammaTable;
  for (Cardinal i = 0; i < EntryCount; ++i) {
    Payload[i * 3] = gamma[table[i].Red];
    Payload[i * 3 + 1] = gamma[table[i].Green];
    Payload[i * 3 + 2] = gamma[table[i].Blue];
  }
  return EmitChunk(stream);
}

void TChunkPLTE::CopyFrom(TChunk* source) {
  auto* s = dynamic_cast<TChunkPLTE*>(source);
  if (!s) RaiseIncompatible();
  TChunk::CopyFrom(source);
  // Only the count is taken over; the colours themselves travel with the header's colour table in
  // TChunkIHDR::CopyFrom.
  EntryCount = s->EntryCount;
}

// ---- gAMA

TChunkgAMA::TChunkgAMA(TPngFile* owner) : TChunk(owner) { SetGammaValue(1); }

// Not const, because a payload of any size but four bytes is replaced by the value 1 before that
// is returned.
Cardinal TChunkgAMA::GammaValue() {
  if (Payload.size() == 4) return LoadU32BE(Payload.data());
  ResizePayload(4);
  StoreU32BE(Payload.data(), 1);
  return 1;
}

// The payload is the sole store of the value, so the inherited WriteToStream needs no help to save
// it.
void TChunkgAMA::SetGammaValue(Cardinal value) {
  ResizePayload(4);
  StoreU32BE(Payload.data(), value);
}

bool TChunkgAMA::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  TChunk::ReadFromStream(stream, type, length);
  // A gAMA of another size carries no value: it leaves the tables alone.
  if (length == 4) OwnerImage()->BuildGammaTables(LoadU32BE(Payload.data()));
  return true;
}

// Copies the value alone; the owner's gamma tables are not rebuilt here.
void TChunkgAMA::CopyFrom(TChunk* source) {
  auto* s = dynamic_cast<TChunkgAMA*>(source);
  if (!s) RaiseIncompatible();
  TChunk::CopyFrom(source);
}

// ---- tRNS

bool TChunktRNS::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  // AlphaValues has 256 places, so the bound has to hold before the copy below.
  if (length > 256) RaisePngError(&EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText);
  TChunk::ReadFromStream(stream, type, length);
  // Palette entries the chunk does not mention count as opaque.
  AlphaValues.fill(255);
  std::copy(Payload.begin(), Payload.end(), AlphaValues.begin());
  // The payload's meaning depends on the colour type: one 16-bit grey sample, three 16-bit colour
  // samples, or one alpha byte per palette entry.
  switch (HeaderChunk()->ColorType) {
    // A key shorter than the samples it needs is ignored.
    case 0:
      SingleKey = length >= 2;
      break;
    case 2:
      SingleKey = length >= 6;
      break;
    case 3:
      // Exactly one entry that is not opaque makes a single key: 255, 0, 255 does, 0, 128 does
      // not.
      SingleKey = std::count_if(Payload.begin(), Payload.end(), [](Byte a) { return a != 255; }) == 1;
      break;
    default:
      SingleKey = false;
  }
  return true;
}

// For grey and RGB the low byte of each 16-bit sample is used, so a grey payload of 00 80 gives
// 0x808080. For a palette it is the colour of the first entry with alpha 0, as the table holds it.
// A return of 0 can mean black or no key, which the value alone does not tell apart.
Cardinal TChunktRNS::KeyColor() const {
  const TChunkIHDR* header = HeaderChunk();
  switch (header->ColorType) {
    case 0:
      if (Payload.size() < 2) return 0;
      return Cardinal(Payload[1]) * 0x010101u;
    case 2:
      if (Payload.size() < 6) return 0;
      return Cardinal(Payload[1]) | Cardinal(Payload[3]) << 8 | Cardinal(Payload[5]) << 16;
    case 3: {
      auto zero = std::find(Payload.begin(), Payload.end(), Byte(0));
      if (zero == Payload.end()) return 0;
      const TPngQuad& q = header->ImageBuffer.ColorTable[zero - Payload.begin()];
      return Cardinal(q.Red) | Cardinal(q.Green) << 8 | Cardinal(q.Blue) << 16;
    }
    default:
      return 0;
  }
}

// The argument has red in the low byte, matching KeyColor. A grey image takes its sample from the
// red part alone.
void TChunktRNS::SetKeyColor(Cardinal rgb) {
  AlphaValues.fill(0);
  SingleKey = true;
  const Byte r = Byte(rgb), g = Byte(rgb >> 8), b = Byte(rgb >> 16);
  const TChunkIHDR* header = HeaderChunk();
  switch (header->ColorType) {
    case 0:
      ResizePayload(2);
      StoreU16BE(Payload.data(), r);
      break;
    case 2:
      ResizePayload(6);
      StoreU16BE(Payload.data(), r);
      StoreU16BE(Payload.data() + 2, g);
      StoreU16BE(Payload.data() + 4, b);
      break;
    case 3: {
      const auto& table = header->ImageBuffer.ColorTable;
      int index = 0;
      // When a colour occurs twice in the table, the lower index is taken.
      for (int i = 0; i < 256; ++i) {
        if (table[i].Red == r && table[i].Green == g && table[i].Blue == b) {
          index = i;
          break;
        }
      }
      // Entries before the key turn opaque and the key stays 0. Index 3 gives alpha values 255,
      // 255, 255, 0 and a payload of four bytes.
      std::fill(AlphaValues.begin(), AlphaValues.begin() + index, Byte(255));
      ResizePayload(Cardinal(index + 1));
      break;
    }
    default:
      break;
  }
}

bool TChunktRNS::WriteToStream(TStream* stream) {
  if (Payload.size() <= 256) std::copy_n(AlphaValues.begin(), Payload.size(), Payload.begin());
  return EmitChunk(stream);
}

void TChunktRNS::CopyFrom(TChunk* source) {
  TChunk::CopyFrom(source);
  // Unlike the header, palette and gamma chunks, this one accepts a source of another class and
  // then takes just the type and payload.
  if (auto* s = dynamic_cast<TChunktRNS*>(source)) {
    AlphaValues = s->AlphaValues;
    SingleKey = s->SingleKey;
  }
}

// ---- tIME

bool TChunktIME::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  TChunk::ReadFromStream(stream, type, length);
  // With any other length the date fields keep their earlier values and no error is raised.
  if (length == 7) {
    const Byte* p = Payload.data();
    Year = LoadU16BE(p);
    Month = p[2], Day = p[3], Hour = p[4], Minute = p[5], Second = p[6];
  }
  return true;
}

bool TChunktIME::WriteToStream(TStream* stream) {
  ResizePayload(7);
  Byte* p = Payload.data();
  // The year is big-endian: 2024 is stored as 07 E8.
  StoreU16BE(p, Year);
  p[2] = Month, p[3] = Day, p[4] = Hour, p[5] = Minute, p[6] = Second;
  return EmitChunk(stream);
}

// ---- tEXt and zTXt

namespace {

// The keyword runs to the first zero byte within the payload, or over the whole payload when there is
// none; returns the offset just past the separator (the payload size without one).
std::size_t SplitKeyword(const std::vector<Byte>& payload, AnsiString& keyword) {
  // For the bytes of "Title", a zero and "Hi", the keyword is "Title" and the result 6, where "Hi"
  // starts. Without a zero the result is the end, so the text comes out empty.
  auto zero = std::find(payload.begin(), payload.end(), Byte(0));
  keyword.assign(payload.begin(), zero);
  return zero == payload.end() ? payload.size() : std::size_t(zero - payload.begin()) + 1;
}

}  // namespace

bool TChunktEXt::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  TChunk::ReadFromStream(stream, type, length);
  // A payload of two bytes or fewer leaves Keyword and Text as they were.
  if (length > 2) {
    const std::size_t start = SplitKeyword(Payload, Keyword);
    Text.assign(Payload.begin() + std::ptrdiff_t(start), Payload.end());
  }
  return true;
}

bool TChunktEXt::WriteToStream(TStream* stream) {
  Payload.assign(Keyword.begin(), Keyword.end());
  // The separator is written even when the text is empty, so reading back finds where the keyword
  // ends.
  Payload.push_back(0);
  Payload.insert(Payload.end(), Text.begin(), Text.end());
  return EmitChunk(stream);
}

void TChunktEXt::CopyFrom(TChunk* source) {
  TChunk::CopyFrom(source);
  if (auto* s = dynamic_cast<TChunktEXt*>(source)) {
    Keyword = s->Keyword;
    Text = s->Text;
  }
}

bool TChunkzTXt::ReadFromStream(TStream* stream, const TPngTypeCode& type, Cardinal length) {
  TChunktEXt::ReadFromStream(stream, type, length);
  if (length >= 4) {
    const std::size_t start = SplitKeyword(Payload, Keyword);
    // The inherited read has just put the still compressed bytes into Text. Clearing it first
    // means that an unknown method or a failed inflation leaves no text instead of raw data.
    Text.clear();
    // The compression method byte follows the separator; without one there is no text.
    if (start < Payload.size() && Payload[start - 1] == 0 && Payload[start] == 0) {
      std::vector<Byte> text;
      AnsiString error;
      if (InflateToBuffer(Payload.data() + start + 1, Payload.size() - start - 1, text, error,
                          PngMaxInflatedText))
        Text.assign(text.begin(), text.end());
    }
  }
  return true;
}

bool TChunkzTXt::WriteToStream(TStream* stream) {
  // An empty text becomes one space, in the object as well as in the file.
  if (Text.empty()) Text = " ";
  std::vector<Byte> packed;
  AnsiString error;
  // On failure nothing has been written and Payload is untouched.
  if (!DeflateToBuffer(reinterpret_cast<const Byte*>(Text.data()), Text.size(), OwnerImage()->DeflateLevel,
                       packed, error))
    return false;
  Payload.assign(Keyword.begin(), Keyword.end());
  // The first zero ends the keyword, the second is the compression method byte that ReadFromStream
  // expects.
  Payload.push_back(0);
  Payload.push_back(0);
  Payload.insert(Payload.end(), packed.begin(), packed.end());
  return EmitChunk(stream);
}

// ---- the list and the registry

TChunk* TPNGList::FirstOfClass(TChunkClass cls) const {
  for (const auto& item : FItems)
    if (item->InheritsFrom(cls)) return item.get();
  return nullptr;
}

// Duplicates are not filtered. As the lookup stops at the first match, a class registered later
// for a code already present is not reached.
void RegisterChunkClass(TChunkClass cls) {
  auto& classes = registry();
  if (!classes) classes = new std::vector<TChunkClass>;
  classes->push_back(cls);
}

void RegisterStandardChunkClasses() {
  for (TChunkClass cls : {&TChunkIEND::ClassInfo, &TChunkIHDR::ClassInfo, &TChunkIDAT::ClassInfo,
                          &TChunkPLTE::ClassInfo, &TChunkgAMA::ClassInfo, &TChunktRNS::ClassInfo,
                          &TChunktIME::ClassInfo, &TChunktEXt::ClassInfo, &TChunkzTXt::ClassInfo})
    RegisterChunkClass(cls);
}

void ReleaseChunkClassRegistry() {
  delete registry();
  // Back to null, so that a later registration starts a new list and lookups meanwhile fall back
  // to TChunk.
  registry() = nullptr;
}

TOwned<TChunk> NewChunkForType(TPngFile* owner, const TPngTypeCode& type) {
  // The fallback when no class matches or the registry is empty: a plain TChunk keeps the payload
  // as raw bytes, so an unknown type can still be written out again.
  TChunkClass cls = &TChunk::ClassInfo;
  const std::string_view code(reinterpret_cast<const char*>(type.data()), 4);
  if (registry()) {
    for (TChunkClass c : *registry()) {
      if (TChunk::ClassTypeCode(c) == code) {
        cls = c;
        break;
      }
    }
  }
  TOwned<TChunk> chunk(cls->Create(owner));
  // Set after creation, because a plain TChunk gets no code from its class name.
  chunk->TypeCode = type;
  return chunk;
}

// ---- whole-buffer zlib

bool InflateToBuffer(const Byte* input, std::size_t size, std::vector<Byte>& output, AnsiString& error,
                     std::size_t limit) {
  output.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = z.msg ? z.msg : "";
    return false;
  }
  // Set up only after a successful init, so that each return from here on frees zlib's state.
  ScopeGuard end([&] { inflateEnd(&z); });
  z.next_in = const_cast<Byte*>(input);
  // zlib counts input in 32 bits, so a larger size is capped instead of wrapping.
  z.avail_in = uInt(std::min<std::size_t>(size, 0x7FFFFFFF));
  Byte block[256];
  for (;;) {
    z.next_out = block;
    z.avail_out = sizeof block;
    const int result = inflate(&z, Z_NO_FLUSH);
    // Appended before the result is examined, since the call that reports the end may also deliver
    // the last bytes. The limit is tested after each block, so the buffer grows at most 256 bytes
    // past it.
    output.insert(output.end(), block, block + (sizeof block - z.avail_out));
    if (result == Z_STREAM_END) return true;
    // No progress without an error: the input ended before the stream did.
    if (result < 0 || (result == Z_OK && z.avail_out == sizeof block && z.avail_in == 0) ||
        result == Z_NEED_DICT || output.size() > limit) {
      // zlib may leave no message. The stops that are not zlib errors, such as the size limit,
      // then borrow the text of Z_BUF_ERROR.
      error = z.msg ? z.msg : ZlibErrorText(result < 0 ? result : Z_BUF_ERROR);
      output.clear();
      return false;
    }
  }
}

bool DeflateToBuffer(const Byte* input, std::size_t size, int level, std::vector<Byte>& output,
                     AnsiString& error) {
  output.clear();
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) {
    error = z.msg ? z.msg : "";
    return false;
  }
  ScopeGuard end([&] { deflateEnd(&z); });
  z.next_in = const_cast<Byte*>(input);
  z.avail_in = uInt(size);
  Byte block[256];
  for (;;) {
    z.next_out = block;
    z.avail_out = sizeof block;
    // All input is supplied at once, so Z_FINISH is right from the first call; while the block is
    // too small zlib returns Z_OK and the loop drains it further.
    const int result = deflate(&z, Z_FINISH);
    output.insert(output.end(), block, block + (sizeof block - z.avail_out));
    if (result == Z_STREAM_END) return true;
    if (result < 0) {
      error = z.msg ? z.msg : ZlibErrorText(result);
      return false;
    }
  }
}

}  // namespace tk
