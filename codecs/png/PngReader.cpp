// The second PNG reader's decoding: chunk reading, the header and gamma, colour depth set-up, row decoding
// (sequential and Adam7) and the background and transparency chunks.
#include "codecs/png/PngReader.h"

#include <algorithm>
#include <cstring>

#include "codecs/png/Chunks.h"
#include "codecs/png/ImageBuffer.h"
#include "codecs/png/ImageData.h"
#include "codecs/png/PngCrc.h"
#include "codecs/png/PngStreams.h"
#include "skins/core/SkinUtils.h"
#include "skins/core/ZlibStream.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Decodes a PNG stream row by row into a target that receives the size, palette, pixels and
// progress. LoadFromStream lets ReadImageInfo parse the header, goes back to the first chunk and
// walks the list; palette, gamma, background and transparency chunks leave settings that
// ReadImageData then applies. At the top of each round of the walk the head of a chunk has been
// read but not its body, so every branch must consume the body and leave a new head. For the
// image, DecodeRow inflates a row across IDAT boundaries, UnfilterRow restores its bytes and
// ConvertRow stores its pixels.
TK_IMPLEMENT_CLASS(EGraphicCompression, Exception)

const char* const SLZ77Error = "LZ77 decompression error.";
const char* const SInvalidFormat = "Cannot load image. Invalid or unexpected %s image format.";
const char* const SCrcError = "Cannot load image. CRC error found in %s file.";
// Takes two arguments, first what is not supported and then the file format.
const char* const SNotSupported = "Cannot load image. %s not supported for %s files.";
const char* const SCompressionScheme = "The compression scheme is";
const char* const SInvalidPalette = "Cannot load image. Palette in %s file is invalid.";
const char* const SCriticalChunk = "Cannot load PNG image. Unexpected but critical chunk detected.";
const char* const SInvalidColorFormat = "Invalid color format in %s file.";
const char* const SCompressionError = "Cannot load image. Compression error found in %s file.";
const char* const SImageTooLarge = "Cannot load image. The %s image is too large.";
const char* const SExtraCompressedData = "Cannot load image. Extra compressed data found in %s file.";

namespace {

// One mask per Adam7 pass, telling which columns of each group of eight it fills; 0x80 is column
// 0. The fourth, 0x22, means columns 2 and 6. The masks must agree with the columns and steps in
// Adam7Passes, from which the row lengths are computed.
const Byte kPixelMasks[7] = {0x80, 0x08, 0x88, 0x22, 0xAA, 0x55, 0xFF};

}  // namespace

// Takes and returns finished CRC values, as zlib does, while PngCrcUpdate works on the uninverted
// register; hence an inversion on each side. A start value of 0 thus becomes the all-ones preset,
// and a result can be passed back in to continue. Null data gives 0 whatever `crc` was.
Cardinal ReaderCrc32(Cardinal crc, const void* data, std::size_t size) {
  if (!data) return 0;
  return ~PngCrcUpdate(~crc, data, size);
}

void SwapLongs(Cardinal* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) values[i] = SwapByteOrder32(values[i]);
}

void RaiseInvalidGraphic(const AnsiString& message) { throw EInvalidGraphic(message); }
void RaiseInvalidGraphicFmt(const char* format, std::initializer_list<TVarRec> args) {
  throw EInvalidGraphic(Format(format, args));
}
void RaiseCompressionError(const AnsiString& message) { throw EGraphicCompression(message); }

// ---- TLZ77Decoder

TLZ77Decoder::~TLZ77Decoder() {
  // Covers the exits on which EndInflate was not reached. The result is ignored because a
  // destructor must not throw.
  if (FStarted) inflateEnd(&FZ);
}

void TLZ77Decoder::BeginInflate() {
  // zlib reads the allocator fields during initialisation, so the structure is cleared first.
  // FStarted is set only after success, so a failed start is never ended.
  FZ = z_stream{};
  if (InitInflateStream(FZ) < 0) RaiseCompressionError(SLZ77Error);
  FStarted = true;
}

// Both pointers are passed by reference and move past what was consumed and produced, so the
// caller measures progress by comparing them before and after.
void TLZ77Decoder::InflateSome(const Byte*& source, Byte*& dest, std::size_t destSize,
                               std::size_t sourceSize) {
  FZ.next_in = const_cast<Byte*>(source);
  FZ.avail_in = uInt(sourceSize);
  // A reset makes each call begin a new stream. Without it the state carries over, which rows
  // spread over several calls depend on.
  if (FResetEachCall) FLastResult = inflateReset(&FZ);
  // A result other than Z_OK sticks: after the end of the stream or an error, further calls return
  // here without moving either pointer.
  if (FLastResult != Z_OK) return;
  FZ.next_out = dest;
  FZ.avail_out = uInt(destSize);
  FLastResult = inflate(&FZ, FFlushKind);
  source = FZ.next_in;
  dest = FZ.next_out;
}

void TLZ77Decoder::EndInflate() {
  if (!FStarted) return;
  // Cleared before inflateEnd, so the destructor does not end the stream a second time if the next
  // line raises.
  FStarted = false;
  if (inflateEnd(&FZ) < 0) RaiseCompressionError(SLZ77Error);
}

// ---- chunks

void TPngReader::ReadChunkHead() {
  Byte head[8];
  FStream->ReadBuffer(head, 8);
  FChunkLength = LoadU32BE(head);
  std::memcpy(FChunkType.data(), head + 4, 4);
  // A PNG chunk's CRC covers the type and the payload but not the length, so it starts with the
  // four type bytes. ReadChunkBody continues from this value and must therefore follow directly on
  // its head.
  FRunningCrc = ReaderCrc32(0, FChunkType.data(), 4);
}

void TPngReader::ReadChunkBody() {
  // A length the stream cannot hold fails as reading past its end would, before anything is allocated.
  if (FChunkLength > 0x7FFFFFFF || Int64(FChunkLength) + 4 > BytesRemaining(FStream))
    throw EReadError(SReadError);
  ++FChunksHandled;
  // The buffer is made exactly as long as the payload, so callers can use its size as the
  // payload's length.
  FChunkBuffer.resize(FChunkLength);
  if (FChunkLength) FStream->ReadBuffer(FChunkBuffer.data(), Longint(FChunkLength));
  Byte crc[4];
  FStream->ReadBuffer(crc, 4);
  FRunningCrc = ReaderCrc32(FRunningCrc, FChunkBuffer.data(), FChunkBuffer.size());
  if (LoadU32BE(crc) != FRunningCrc) RaiseInvalidGraphicFmt(SCrcError, {"PNG"});
}

void TPngReader::SkipChunkBody() {
  if (FChunkLength > 0x7FFFFFFF || Int64(FChunkLength) + 4 > BytesRemaining(FStream))
    throw EReadError(SReadError);
  // Passes over the payload and the 4 CRC bytes; a skipped chunk's CRC is not checked.
  FStream->Seek(Int64(FChunkLength) + 4, soCurrent);
}

// Asking also records the kind, so this call must stand last in a condition: a chunk rejected by
// an earlier test is then not counted as seen. The kinds must be distinct single bits.
bool TPngReader::FirstOfItsKind(TOnceChunk kind) {
  const Byte bit = Byte(kind);
  if (FHandledOnce & bit) return false;
  FHandledOnce |= bit;
  return true;
}

bool TPngReader::ChunkIs(const char* code) const {
  for (int i = 0; i < 4; ++i)
    if ((FChunkType[i] & ~0x20) != (Byte(code[i]) & ~0x20)) return false;
  return true;
}

// ---- the header

bool TPngReader::ReadImageInfo(TStream* stream) {
  // Returns false for a wrong signature, a missing or short header and a zero width or height; a
  // bad CRC or a stream that ends early raises instead. The stream is left wherever the search for
  // gAMA stopped, so a caller that wants the chunks must reposition it.
  FStream = stream;
  FInfo = TPngImageInfo();
  Byte signature[8];
  if (ReadUpTo(stream, signature, 8) < 8 || std::memcmp(signature, PngSignature, 8) != 0) return false;
  ReadChunkHead();
  if (!ChunkIs("IHDR")) return false;
  FInfo.Flags |= 1;
  ReadChunkBody();
  if (FChunkBuffer.size() < 13) return false;
  const Byte* p = FChunkBuffer.data();
  FInfo.Width = LoadU32BE(p);
  FInfo.Height = LoadU32BE(p + 4);
  if (FInfo.Width == 0 || FInfo.Height == 0) return false;
  const Byte depth = p[8], colorType = p[9];
  // 2 marks the one compression method LoadFromStream accepts; any other method byte is stored as
  // 0 and refused there.
  FInfo.Compression = p[10] == 0 ? 2 : 0;
  FInfo.BitsPerSample = depth;
  FInfo.ColorType = colorType;
  switch (colorType) {
    case 0:
      FInfo.ColorScheme = TColorScheme::Gray, FInfo.SamplesPerPixel = 1;
      break;
    case 2:
      FInfo.ColorScheme = TColorScheme::RGB, FInfo.SamplesPerPixel = 3;
      break;
    case 3:
      FInfo.ColorScheme = TColorScheme::Indexed, FInfo.SamplesPerPixel = 1;
      break;
    case 4:
      FInfo.ColorScheme = TColorScheme::GrayAlpha, FInfo.SamplesPerPixel = 1;
      break;
    case 6:
      FInfo.ColorScheme = TColorScheme::RGBA, FInfo.SamplesPerPixel = 4;
      break;
    default:
      FInfo.ColorScheme = TColorScheme::None, FInfo.SamplesPerPixel = 1;
  }
  FInfo.BitsPerPixel = Byte(FInfo.SamplesPerPixel * depth);
  FInfo.FilterMethod = p[11];
  FInfo.Interlaced = p[12] != 0;
  FInfo.HasAlpha = FInfo.ColorScheme == TColorScheme::GrayAlpha || FInfo.ColorScheme == TColorScheme::RGBA;
  // Looks for the file's gamma and stops at the first gAMA or at IEND. Other bodies are skipped
  // unread, so without a gAMA chunk the scan passes over the image data as well.
  for (;;) {
    ReadChunkHead();
    if (ChunkIs("gAMA")) {
      ReadChunkBody();
      if (FChunkBuffer.size() >= 4) FInfo.FileGamma = LoadU32BE(FChunkBuffer.data()) / 100000.0;
      break;
    }
    if (ChunkIs("IEND")) break;
    SkipChunkBody();
  }
  return true;
}

// ---- loading

void TPngReader::LoadFromStream(TStream* stream) {
  FChunksHandled = 0;
  FStreamStart = stream->Position();
  FStream = stream;
  // Runs on every way out, exceptions included, so the target gets its closing progress call and
  // the chunk buffer's memory is released.
  ScopeGuard end([&] {
    FChunkBuffer.clear();
    FChunkBuffer.shrink_to_fit();
    FTarget.ReportProgress(TPngProgress::Ending, 0, FProgressArea, "");
  });
  if (!ReadImageInfo(stream)) RaiseInvalidGraphicFmt(SInvalidFormat, {"PNG"});
  // Back to just after the 8 signature bytes; the header chunk is read again below so that the
  // walk starts behind it.
  stream->SetPosition(FStreamStart + 8);
  // The size limits are checked only in ReadImageData, so the width is clamped here to fit a
  // Longint.
  FProgressArea = TRect{0, 0, Longint(std::min<Cardinal>(FInfo.Width, 0x7FFFFFFF)), 1};
  FTarget.ReportProgress(TPngProgress::Starting, 0, FProgressArea, "Preparing...");
  // Nothing of an earlier image carries over: gamma, options and the transparent colour start afresh.
  FConverter.SetOutOptions(0);
  // PNG stores 16-bit samples high byte first.
  FConverter.SetInOptions(coByteSwapped16);
  FConverter.SetGammaPair(1, 2.2);
  FPalette.clear();
  FBitmapPalette.clear();
  FIdatBytesLeft = 0;
  FHasPalette = FHasPaletteAlphas = false;
  FPaletteAlphas.fill(255);
  FFillColor = 0xFFFFFF;
  // Means that no transparent colour was given. Real colours use only the low 24 bits and cannot
  // equal it.
  FPendingTransparentColor = 0x1FFFFFFF;
  FImageDataRead = FDataEnded = FStreamEnded = FExpandToAlpha = false;
  FHandledOnce = 0;
  ReadChunkHead();
  ReadChunkBody();  // the header, known to be sound
  FBitDepth = FInfo.BitsPerSample;
  if (FInfo.Compression != 2) RaiseInvalidGraphicFmt(SNotSupported, {SCompressionScheme, "PNG"});
  TLZ77Decoder inflater(Z_PARTIAL_FLUSH, false);
  FInflater = &inflater;
  // FInflater points at a local object. This guard is destroyed before `inflater`, so the member
  // is cleared before its object goes away.
  ScopeGuard release([&] { FInflater = nullptr; });
  inflater.BeginInflate();
  ReadChunkHead();
  for (;;) {
    if (ChunkIs("IDAT") && !FImageDataRead) {
      FTarget.ReportProgress(TPngProgress::Ending, 0, FProgressArea, "");
      ReadImageData();  // leaves the head of the chunk after the image data read
      FImageDataRead = true;
      continue;
    }
    // Each of these costs a table of up to 256 entries (the gamma: 256 powers), so a repeat is not handled.
    if (ChunkIs("PLTE") && !FImageDataRead && FirstOfItsKind(TOnceChunk::Palette)) {
      // Three bytes per entry and at most 256 entries, hence the 768. A bad length is refused
      // before the body is read.
      if (FChunkLength % 3 != 0 || FChunkLength == 0 || FChunkLength > 768)
        RaiseInvalidGraphicFmt(SInvalidPalette, {"PNG"});
      ReadChunkBody();
      // In the other colour types the palette is not needed to decode pixels; its body has been
      // read and checked, and is then dropped.
      if (FInfo.ColorType == 3) {
        const void* colours[] = {FChunkBuffer.data()};
        // Must come before the palette is made, because it sets the converter's input and output
        // bits. The returned pixel size is not needed here.
        ConfigureColorDepth(FInfo.ColorType, FBitDepth);
        // The bitmap's palette follows the indices as the converter spreads them (2-bit index v becomes
        // 5 v); entries the file lacks stay black, so out-of-range indices draw black.
        FBitmapPalette = FConverter.MakeColorPalette(colours, 0, FChunkLength / 3, false);
        // One entry for each value an output index can take: 4 output bits give 16 entries.
        FBitmapPalette.resize(std::size_t(1) << FConverter.OutBits());
        // The colours by file index, for the 32-bit form and the background.
        FPalette.assign(256, TColorEntry{});
        // Gamma correction is switched on by a gAMA chunk, so it affects these colours only if
        // that chunk came before the palette.
        const bool gamma = FConverter.OutOptions() & coGammaCorrect;
        for (std::size_t i = 0; i < FChunkLength / 3; ++i) {
          const Byte* rgb = FChunkBuffer.data() + i * 3;
          const auto& lut = FConverter.GammaLut();
          FPalette[i] = gamma ? TColorEntry{lut[rgb[0]], lut[rgb[1]], lut[rgb[2]]}
                              : TColorEntry{rgb[0], rgb[1], rgb[2]};
        }
        FHasPalette = true;
      }
    } else if (ChunkIs("gAMA") && FirstOfItsKind(TOnceChunk::Gamma)) {
      ReadChunkBody();
      if (FChunkBuffer.size() >= 4) {
        FConverter.SetGammaPair(LoadU32BE(FChunkBuffer.data()) / 100000.0, 2.2);
        FConverter.SetOutOptions(Byte(FConverter.OutOptions() | coGammaCorrect));
        FInfo.Flags |= 2;
      }
    } else if (ChunkIs("bKGD") && FirstOfItsKind(TOnceChunk::Background)) {
      ReadChunkBody();
      ReadBackground();
    } else if (ChunkIs("tRNS") && FirstOfItsKind(TOnceChunk::Transparency)) {
      ReadChunkBody();
      ReadTransparency();
    } else {
      if (ChunkIs("IEND")) break;
      // IDAT runs after the image are passed over; other critical chunks, and a second PLTE, are refused.
      if (!(FChunkType[0] & 0x20) && !ChunkIs("IDAT")) RaiseInvalidGraphic(SCriticalChunk);
      SkipChunkBody();
    }
    ReadChunkHead();
  }
  // Ended explicitly so that a failure raises; the destructor would ignore it.
  inflater.EndInflate();
}

// Sets up the converter and the target for a colour type and depth, and returns the bytes per
// pixel that the row filters use as their distance: 6 for RGB with 16-bit samples, 1 for grey with
// 1 bit. An invalid combination breaks out of the switch and reaches the raise at its end.
int TPngReader::ConfigureColorDepth(Byte colorType, Byte bitDepth) {
  auto valid = [&](std::initializer_list<int> depths) {
    return std::find(depths.begin(), depths.end(), bitDepth) != depths.end();
  };
  FConverter.SetInBits(bitDepth);
  switch (colorType) {
    case 0:
      if (!valid({1, 2, 4, 8, 16})) break;
      FConverter.SetInScheme(TColorScheme::Gray), FConverter.SetInSamples(1);
      FConverter.SetOutScheme(TColorScheme::Gray), FConverter.SetOutSamples(1);
      // 2-bit grey is widened to 4 bits and 16-bit grey reduced to 8; other depths stay as they
      // are.
      FConverter.SetOutBits(bitDepth == 2 ? 4 : bitDepth == 16 ? 8 : bitDepth);
      FTarget.SetTargetPixelBits(FConverter.ToolkitPixelFormat(true));
      FTarget.SetTargetPalette(FConverter.MakeGrayPalette(false));
      return (bitDepth + 7) / 8;
    case 2:
      if (!valid({8, 16})) break;
      FConverter.SetInScheme(TColorScheme::RGB), FConverter.SetInSamples(3);
      FConverter.SetOutScheme(TColorScheme::BGR), FConverter.SetOutSamples(3), FConverter.SetOutBits(8);
      FTarget.SetTargetPixelBits(24);
      return bitDepth * 3 / 8;
    case 3:
      if (!valid({1, 2, 4, 8})) break;
      FConverter.SetInScheme(TColorScheme::Indexed), FConverter.SetInSamples(1);
      FConverter.SetOutScheme(TColorScheme::Indexed), FConverter.SetOutSamples(1);
      FConverter.SetOutBits(bitDepth == 2 ? 4 : bitDepth);
      FTarget.SetTargetPixelBits(FConverter.ToolkitPixelFormat(true));
      return 1;
    case 4:
      // Grey with alpha keeps its alpha in a 32-bit bitmap (the skins draw with it); rows are expanded here.
      if (!valid({8, 16})) break;
      FTarget.SetTargetPixelBits(32);
      return bitDepth * 2 / 8;
    case 6:
      if (!valid({8, 16})) break;
      FConverter.SetInScheme(TColorScheme::RGBA), FConverter.SetInSamples(4);
      FConverter.SetOutScheme(TColorScheme::BGRA), FConverter.SetOutSamples(4), FConverter.SetOutBits(8);
      FTarget.SetTargetPixelBits(32);
      return bitDepth * 4 / 8;
    default:
      break;
  }
  RaiseInvalidGraphicFmt(SInvalidColorFormat, {"PNG"});
}

void TPngReader::ReadImageData() {
  FTarget.ReportProgress(TPngProgress::Starting, 0, FProgressArea, "Transfering...");
  const Byte colorType = FInfo.ColorType;
  if (colorType == 3 && !FHasPalette) RaiseInvalidGraphicFmt(SInvalidPalette, {"PNG"});
  // A palette image was set up by its PLTE chunk.
  FBytesPerPixel = colorType == 3 ? 1 : ConfigureColorDepth(colorType, FBitDepth);
  // Checked before the target is sized and the row buffers are allocated. The product is formed in
  // 64 bits so that it cannot wrap.
  if (FInfo.Width > Cardinal(PngReaderMaxSide) || FInfo.Height > Cardinal(PngReaderMaxSide) ||
      Int64(FInfo.Width) * Int64(FInfo.Height) > PngReaderMaxPixels)
    RaiseInvalidGraphicFmt(SImageTooLarge, {"PNG"});
  // These two cases carry alpha that ConvertRow merges itself, so they need a 32-bit target. For a
  // palette image this replaces the indexed format chosen when PLTE was read.
  FExpandToAlpha = colorType == 4 || (colorType == 3 && FHasPaletteAlphas);
  if (colorType == 3) {
    if (FExpandToAlpha)
      FTarget.SetTargetPixelBits(32);
    else
      FTarget.SetTargetPalette(FBitmapPalette);
  }
  const int width = int(FInfo.Width), height = int(FInfo.Height);
  FTarget.SetTargetSize(width, height);
  // Rows that never arrive keep this colour, since DecodeRow may end the image early without an
  // error.
  FTarget.FillTarget(FFillColor);
  if (FPendingTransparentColor != 0x1FFFFFFF) FTarget.SetTargetTransparentColor(FPendingTransparentColor);
  // Samples per pixel for depths of 8 and 16, and 1 for packed pixels: RGB with 16 bits gives 6 /
  // 2 = 3. For ten such pixels rowBytes gives (160 + 7) / 8 * 3 = 60; for ten 1-bit pixels it
  // gives 17 / 8 = 2.
  const std::size_t samples = FBitDepth == 16 ? std::size_t(FBytesPerPixel) / 2 : std::size_t(FBytesPerPixel);
  auto rowBytes = [&](std::size_t n) { return (n * FBitDepth + 7) / 8 * samples; };
  // The extra byte holds the row's filter type. The previous row starts as zeros, which is what
  // PNG filters assume above the first row.
  std::vector<Byte> current(rowBytes(std::size_t(width)) + 1), previous(current.size(), 0);
  const int stride = std::max(1, FBytesPerPixel);
  if (FInfo.Interlaced) {
    for (int pass = 0; pass < 7 && !FDataEnded; ++pass) {
      const TAdam7Pass& p = Adam7Passes[pass];
      // A pass without columns has no rows in the data, not even filter bytes. With width 3 the
      // second pass, which starts at column 4, must be left out, or the following passes would be
      // read from the wrong place.
      if (p.Column >= width) continue;
      const std::size_t length =
          rowBytes(std::size_t((width + p.ColumnStep - p.Column - 1) / p.ColumnStep)) + 1;
      // Each pass is filtered as an image of its own, so its first row must not see the last row
      // of the pass before.
      std::fill(previous.begin(), previous.begin() + std::ptrdiff_t(length), Byte(0));
      for (int y = p.Row; y < height; y += p.RowStep) {
        if (!DecodeRow(current.data(), length)) break;
        UnfilterRow(current[0], current.data() + 1, previous.data() + 1, length - 1, stride);
        ConvertRow(current.data() + 1, y, kPixelMasks[pass]);
        // The finished row becomes the reference for the next one without copying, and the older
        // buffer is overwritten.
        current.swap(previous);
      }
    }
  } else {
    for (int y = 0; y < height; ++y) {
      if (!DecodeRow(current.data(), current.size())) break;
      UnfilterRow(current[0], current.data() + 1, previous.data() + 1, current.size() - 1, stride);
      ConvertRow(current.data() + 1, y, 0xFF);
      current.swap(previous);
    }
  }
  // The IDAT chunks the image did not need are read and checked, not used.
  while (ChunkIs("IDAT")) {
    ReadChunkBody();
    ReadChunkHead();
  }
}

// Fills `count` bytes, taking as many IDAT payloads as needed; input left over stays for the next
// row. Returns false when the run of IDAT chunks ends first, and raises on damaged data.
bool TPngReader::DecodeRow(Byte* buffer, std::size_t count) {
  Byte* dest = buffer;
  std::size_t left = count;
  while (left > 0) {
    // A stream that ends before the image's rows do is damaged, not a short image.
    if (FStreamEnded) RaiseInvalidGraphicFmt(SExtraCompressedData, {"PNG"});
    if (FDataEnded) return false;
    if (FIdatBytesLeft == 0) {
      // The next payload, when the chunk under the head is image data; else the image ends here.
      while (FIdatBytesLeft == 0) {
        if (!ChunkIs("IDAT")) {
          FDataEnded = true;
          return false;
        }
        ReadChunkBody();
        // Points into FChunkBuffer, so no other body may be read until this payload is used up.
        // Reading the next head below is allowed because it leaves the buffer alone.
        FReadPointer = FChunkBuffer.data();
        FIdatBytesLeft = FChunkBuffer.size();
        ReadChunkHead();
      }
    }
    Byte* before = dest;
    FInflater->InflateSome(FReadPointer, dest, left, FIdatBytesLeft);
    FIdatBytesLeft = FInflater->InputLeft();
    left -= std::size_t(dest - before);
    const int result = FInflater->LastResult();
    // Bytes after the end of the stream are never read: the IDAT chunks that hold them are skipped.
    if (result == Z_STREAM_END)
      FStreamEnded = true;
    else if (result != Z_OK)
      RaiseInvalidGraphicFmt(SCompressionError, {"PNG"});
  }
  return true;
}

void TPngReader::ConvertRow(const Byte* row, int y, Byte mask) {
  Byte* line = FTarget.TargetRow(y);
  const std::size_t width = FInfo.Width;
  if (!FExpandToAlpha) {
    const void* sources[] = {row};
    FConverter.ConvertPixelRow(sources, line, width, mask);
    return;
  }
  const bool wide = FBitDepth == 16;
  std::size_t source = 0;
  // `x` walks the target's columns while `source` counts the pixels present in the row, which
  // holds only those of its pass. With mask 0x22 the packed pixels 0 and 1 go to columns 2 and 6.
  for (std::size_t x = 0; x < width; ++x) {
    if (!(mask & (0x80 >> (x & 7)))) continue;
    Byte* q = line + x * 4;
    if (FInfo.ColorType == 4) {
      // With 16-bit samples a pixel takes 4 bytes, grey then alpha, each scaled from 0..65535 to
      // 0..255; with 8-bit samples it takes 2.
      const Byte grey = wide ? Byte(ScaleWord(LoadU16BE(row + source * 4), 255, 65535)) : row[source * 2];
      const Byte alpha =
          wide ? Byte(ScaleWord(LoadU16BE(row + source * 4 + 2), 255, 65535)) : row[source * 2 + 1];
      q[0] = q[1] = q[2] = grey;
      q[3] = alpha;
    } else {
      const Byte index = FBitDepth == 8 ? row[source] : ReadPackedSample(row, source, FBitDepth);
      // FPalette was given 256 entries when PLTE was read, so any index byte is in range, and
      // those the file does not define are black.
      const TColorEntry& c = FPalette[index];
      q[0] = c.Blue, q[1] = c.Green, q[2] = c.Red, q[3] = FPaletteAlphas[index];
    }
    ++source;
  }
}

// Stretches a sample to 0..255 so that the largest value gives full white: 3 * 85 = 255 for 2
// bits, 15 * 17 = 255 for 4 bits. The masks drop bits above the depth.
Byte TPngReader::GreyLevel(Word sample) const {
  switch (FBitDepth) {
    case 1:
      return sample & 1 ? 255 : 0;
    case 2:
      return Byte((sample & 3) * 85);
    case 4:
      return Byte((sample & 15) * 17);
    case 16:
      return Byte(ScaleWord(sample, 255, 65535));
    default:
      return Byte(sample);
  }
}

void TPngReader::ReadBackground() {
  const Byte* p = FChunkBuffer.data();
  const std::size_t n = FChunkBuffer.size();
  auto level = [&](const Byte* s) {
    // The chunk stores each RGB sample in two bytes at either depth, so an 8-bit level is in the
    // second byte.
    return FBitDepth == 16 ? Byte(ScaleWord(LoadU16BE(s), 255, 65535)) : s[1];
  };
  switch (FInfo.ColorType) {
    case 2:
    case 6:
      if (n >= 6)
        FFillColor = Cardinal(level(p)) | Cardinal(level(p + 2)) << 8 | Cardinal(level(p + 4)) << 16;
      break;
    case 0:
    case 4:
      // The multiplication copies the grey level into all three colour bytes: 0x80 becomes
      // 0x808080. A chunk that is too short leaves the default fill colour.
      if (n >= 2) FFillColor = Cardinal(GreyLevel(LoadU16BE(p))) * 0x010101u;
      break;
    case 3:
      // FPalette is empty until a PLTE chunk has been used, so a background index that comes
      // earlier is ignored.
      if (n >= 1 && p[0] < FPalette.size()) {
        const TColorEntry& c = FPalette[p[0]];
        FFillColor = Cardinal(c.Red) | Cardinal(c.Green) << 8 | Cardinal(c.Blue) << 16;
      }
      break;
    default:
      break;
  }
}

void TPngReader::ReadTransparency() {
  const Byte* p = FChunkBuffer.data();
  const std::size_t n = FChunkBuffer.size();
  auto level = [&](const Byte* s) {
    return FBitDepth == 16 ? Byte(ScaleWord(LoadU16BE(s), 255, 65535)) : s[1];
  };
  switch (FInfo.ColorType) {
    case 0:
      // Only stored here, because the target is not set up yet; ReadImageData passes it on after
      // sizing the target.
      if (n >= 2) FPendingTransparentColor = Cardinal(GreyLevel(LoadU16BE(p))) * 0x010101u;
      break;
    case 2:
      if (n >= 6)
        FPendingTransparentColor =
            Cardinal(level(p)) | Cardinal(level(p + 2)) << 8 | Cardinal(level(p + 4)) << 16;
      break;
    case 3:
      FPaletteAlphas.fill(255);
      // The chunk may list fewer alphas than there are colours; three bytes set entries 0 to 2 and
      // the rest stay opaque at 255. Bytes beyond 256 are ignored.
      std::copy_n(p, std::min<std::size_t>(n, 256), FPaletteAlphas.begin());
      // An empty chunk leaves the image in its indexed form instead of expanding it to 32 bits.
      FHasPaletteAlphas = n > 0;
      break;
    default:
      break;
  }
}

}  // namespace tk
