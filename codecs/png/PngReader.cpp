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

TK_IMPLEMENT_CLASS(EGraphicCompression, Exception)

const char* const SLZ77Error = "LZ77 decompression error.";
const char* const SInvalidFormat = "Cannot load image. Invalid or unexpected %s image format.";
const char* const SCrcError = "Cannot load image. CRC error found in %s file.";
const char* const SNotSupported = "Cannot load image. %s not supported for %s files.";
const char* const SCompressionScheme = "The compression scheme is";
const char* const SInvalidPalette = "Cannot load image. Palette in %s file is invalid.";
const char* const SCriticalChunk = "Cannot load PNG image. Unexpected but critical chunk detected.";
const char* const SInvalidColorFormat = "Invalid color format in %s file.";
const char* const SCompressionError = "Cannot load image. Compression error found in %s file.";
const char* const SImageTooLarge = "Cannot load image. The %s image is too large.";

namespace {

const Byte kPixelMasks[7] = {0x80, 0x08, 0x88, 0x22, 0xAA, 0x55, 0xFF};

}  // namespace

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
  if (started_) inflateEnd(&z_);
}

void TLZ77Decoder::BeginInflate() {
  z_ = z_stream{};
  if (InitInflateStream(z_) < 0) RaiseCompressionError(SLZ77Error);
  started_ = true;
}

void TLZ77Decoder::InflateSome(const Byte*& source, Byte*& dest, std::size_t destSize,
                               std::size_t sourceSize) {
  z_.next_in = const_cast<Byte*>(source);
  z_.avail_in = uInt(sourceSize);
  if (resetEachCall_) lastResult_ = inflateReset(&z_);
  if (lastResult_ != Z_OK) return;
  z_.next_out = dest;
  z_.avail_out = uInt(destSize);
  lastResult_ = inflate(&z_, flushKind_);
  source = z_.next_in;
  dest = z_.next_out;
}

void TLZ77Decoder::EndInflate() {
  if (!started_) return;
  started_ = false;
  if (inflateEnd(&z_) < 0) RaiseCompressionError(SLZ77Error);
}

// ---- chunks

void TPngReader::ReadChunkHead() {
  Byte head[8];
  stream_->ReadBuffer(head, 8);
  chunkLength_ = LoadU32BE(head);
  std::memcpy(chunkType_.data(), head + 4, 4);
  runningCrc_ = ReaderCrc32(0, chunkType_.data(), 4);
}

void TPngReader::ReadChunkBody() {
  // A length the stream cannot hold fails as reading past its end would, before anything is allocated.
  if (chunkLength_ > 0x7FFFFFFF || Int64(chunkLength_) + 4 > BytesRemaining(stream_))
    throw EReadError(SReadError);
  chunkBuffer_.resize(chunkLength_);
  if (chunkLength_) stream_->ReadBuffer(chunkBuffer_.data(), Longint(chunkLength_));
  Byte crc[4];
  stream_->ReadBuffer(crc, 4);
  runningCrc_ = ReaderCrc32(runningCrc_, chunkBuffer_.data(), chunkBuffer_.size());
  if (LoadU32BE(crc) != runningCrc_) RaiseInvalidGraphicFmt(SCrcError, {"PNG"});
}

void TPngReader::SkipChunkBody() {
  if (chunkLength_ > 0x7FFFFFFF || Int64(chunkLength_) + 4 > BytesRemaining(stream_))
    throw EReadError(SReadError);
  stream_->Seek(Int64(chunkLength_) + 4, soCurrent);
}

bool TPngReader::ChunkIs(const char* code) const {
  for (int i = 0; i < 4; ++i)
    if ((chunkType_[i] & ~0x20) != (Byte(code[i]) & ~0x20)) return false;
  return true;
}

// ---- the header

bool TPngReader::ReadImageInfo(TStream* stream) {
  stream_ = stream;
  info_ = TPngImageInfo();
  Byte signature[8];
  if (ReadUpTo(stream, signature, 8) < 8 || std::memcmp(signature, PngSignature, 8) != 0) return false;
  ReadChunkHead();
  if (!ChunkIs("IHDR")) return false;
  info_.Flags |= 1;
  ReadChunkBody();
  if (chunkBuffer_.size() < 13) return false;
  const Byte* p = chunkBuffer_.data();
  info_.Width = LoadU32BE(p);
  info_.Height = LoadU32BE(p + 4);
  if (info_.Width == 0 || info_.Height == 0) return false;
  const Byte depth = p[8], colorType = p[9];
  info_.Compression = p[10] == 0 ? 2 : 0;
  info_.BitsPerSample = depth;
  info_.ColorType = colorType;
  switch (colorType) {
    case 0:
      info_.ColorScheme = TColorScheme::Gray, info_.SamplesPerPixel = 1;
      break;
    case 2:
      info_.ColorScheme = TColorScheme::RGB, info_.SamplesPerPixel = 3;
      break;
    case 3:
      info_.ColorScheme = TColorScheme::Indexed, info_.SamplesPerPixel = 1;
      break;
    case 4:
      info_.ColorScheme = TColorScheme::GrayAlpha, info_.SamplesPerPixel = 1;
      break;
    case 6:
      info_.ColorScheme = TColorScheme::RGBA, info_.SamplesPerPixel = 4;
      break;
    default:
      info_.ColorScheme = TColorScheme::None, info_.SamplesPerPixel = 1;
  }
  info_.BitsPerPixel = Byte(info_.SamplesPerPixel * depth);
  info_.FilterMethod = p[11];
  info_.Interlaced = p[12] != 0;
  info_.HasAlpha = info_.ColorScheme == TColorScheme::GrayAlpha || info_.ColorScheme == TColorScheme::RGBA;
  for (;;) {
    ReadChunkHead();
    if (ChunkIs("gAMA")) {
      ReadChunkBody();
      if (chunkBuffer_.size() >= 4) info_.FileGamma = LoadU32BE(chunkBuffer_.data()) / 100000.0;
      break;
    }
    if (ChunkIs("IEND")) break;
    SkipChunkBody();
  }
  return true;
}

// ---- loading

void TPngReader::LoadFromStream(TStream* stream) {
  streamStart_ = stream->Position();
  stream_ = stream;
  ScopeGuard end([&] {
    chunkBuffer_.clear();
    chunkBuffer_.shrink_to_fit();
    target_.ReportProgress(TPngProgress::Ending, 0, progressArea_, "");
  });
  if (!ReadImageInfo(stream)) RaiseInvalidGraphicFmt(SInvalidFormat, {"PNG"});
  stream->SetPosition(streamStart_ + 8);
  progressArea_ = TRect{0, 0, Longint(std::min<Cardinal>(info_.Width, 0x7FFFFFFF)), 1};
  target_.ReportProgress(TPngProgress::Starting, 0, progressArea_, "Preparing...");
  // Nothing of an earlier image carries over: gamma, options and the transparent colour start afresh.
  converter_.SetOutOptions(0);
  converter_.SetInOptions(coByteSwapped16);
  converter_.SetGammaPair(1, 2.2);
  palette_.clear();
  bitmapPalette_.clear();
  idatBytesLeft_ = 0;
  hasPalette_ = hasPaletteAlphas_ = false;
  paletteAlphas_.fill(255);
  fillColor_ = 0xFFFFFF;
  pendingTransparentColor_ = 0x1FFFFFFF;
  imageDataRead_ = dataEnded_ = expandToAlpha_ = false;
  ReadChunkHead();
  ReadChunkBody();  // the header, known to be sound
  bitDepth_ = info_.BitsPerSample;
  if (info_.Compression != 2) RaiseInvalidGraphicFmt(SNotSupported, {SCompressionScheme, "PNG"});
  TLZ77Decoder inflater(Z_PARTIAL_FLUSH, false);
  inflater_ = &inflater;
  ScopeGuard release([&] { inflater_ = nullptr; });
  inflater.BeginInflate();
  ReadChunkHead();
  for (;;) {
    if (ChunkIs("IDAT") && !imageDataRead_) {
      target_.ReportProgress(TPngProgress::Ending, 0, progressArea_, "");
      ReadImageData();  // leaves the head of the chunk after the image data read
      imageDataRead_ = true;
      continue;
    }
    if (ChunkIs("PLTE") && !imageDataRead_) {
      if (chunkLength_ % 3 != 0 || chunkLength_ == 0 || chunkLength_ > 768)
        RaiseInvalidGraphicFmt(SInvalidPalette, {"PNG"});
      ReadChunkBody();
      if (info_.ColorType == 3) {
        const void* colours[] = {chunkBuffer_.data()};
        ConfigureColorDepth(info_.ColorType, bitDepth_);
        // The bitmap's palette follows the indices as the converter spreads them (2-bit index v becomes
        // 5 v); entries the file lacks stay black, so out-of-range indices draw black.
        bitmapPalette_ = converter_.MakeColorPalette(colours, 0, chunkLength_ / 3, false);
        bitmapPalette_.resize(std::size_t(1) << converter_.OutBits());
        // The colours by file index, for the 32-bit form and the background.
        palette_.assign(256, TColorEntry{});
        const bool gamma = converter_.OutOptions() & coGammaCorrect;
        for (std::size_t i = 0; i < chunkLength_ / 3; ++i) {
          const Byte* rgb = chunkBuffer_.data() + i * 3;
          const auto& lut = converter_.GammaLut();
          palette_[i] = gamma ? TColorEntry{lut[rgb[0]], lut[rgb[1]], lut[rgb[2]]}
                              : TColorEntry{rgb[0], rgb[1], rgb[2]};
        }
        hasPalette_ = true;
      }
    } else if (ChunkIs("gAMA")) {
      ReadChunkBody();
      if (chunkBuffer_.size() >= 4) {
        converter_.SetGammaPair(LoadU32BE(chunkBuffer_.data()) / 100000.0, 2.2);
        converter_.SetOutOptions(Byte(converter_.OutOptions() | coGammaCorrect));
        info_.Flags |= 2;
      }
    } else if (ChunkIs("bKGD")) {
      ReadChunkBody();
      ReadBackground();
    } else if (ChunkIs("tRNS")) {
      ReadChunkBody();
      ReadTransparency();
    } else {
      if (ChunkIs("IEND")) break;
      // IDAT runs after the image are passed over; other critical chunks are refused.
      if (!(chunkType_[0] & 0x20) && !ChunkIs("IDAT")) RaiseInvalidGraphic(SCriticalChunk);
      SkipChunkBody();
    }
    ReadChunkHead();
  }
  inflater.EndInflate();
}

int TPngReader::ConfigureColorDepth(Byte colorType, Byte bitDepth) {
  auto valid = [&](std::initializer_list<int> depths) {
    return std::find(depths.begin(), depths.end(), bitDepth) != depths.end();
  };
  converter_.SetInBits(bitDepth);
  switch (colorType) {
    case 0:
      if (!valid({1, 2, 4, 8, 16})) break;
      converter_.SetInScheme(TColorScheme::Gray), converter_.SetInSamples(1);
      converter_.SetOutScheme(TColorScheme::Gray), converter_.SetOutSamples(1);
      converter_.SetOutBits(bitDepth == 2 ? 4 : bitDepth == 16 ? 8 : bitDepth);
      target_.SetTargetPixelBits(converter_.ToolkitPixelFormat(true));
      target_.SetTargetPalette(converter_.MakeGrayPalette(false));
      return (bitDepth + 7) / 8;
    case 2:
      if (!valid({8, 16})) break;
      converter_.SetInScheme(TColorScheme::RGB), converter_.SetInSamples(3);
      converter_.SetOutScheme(TColorScheme::BGR), converter_.SetOutSamples(3), converter_.SetOutBits(8);
      target_.SetTargetPixelBits(24);
      return bitDepth * 3 / 8;
    case 3:
      if (!valid({1, 2, 4, 8})) break;
      converter_.SetInScheme(TColorScheme::Indexed), converter_.SetInSamples(1);
      converter_.SetOutScheme(TColorScheme::Indexed), converter_.SetOutSamples(1);
      converter_.SetOutBits(bitDepth == 2 ? 4 : bitDepth);
      target_.SetTargetPixelBits(converter_.ToolkitPixelFormat(true));
      return 1;
    case 4:
      // Grey with alpha keeps its alpha in a 32-bit bitmap (the skins draw with it); rows are expanded here.
      if (!valid({8, 16})) break;
      target_.SetTargetPixelBits(32);
      return bitDepth * 2 / 8;
    case 6:
      if (!valid({8, 16})) break;
      converter_.SetInScheme(TColorScheme::RGBA), converter_.SetInSamples(4);
      converter_.SetOutScheme(TColorScheme::BGRA), converter_.SetOutSamples(4), converter_.SetOutBits(8);
      target_.SetTargetPixelBits(32);
      return bitDepth * 4 / 8;
    default:
      break;
  }
  RaiseInvalidGraphicFmt(SInvalidColorFormat, {"PNG"});
}

void TPngReader::ReadImageData() {
  target_.ReportProgress(TPngProgress::Starting, 0, progressArea_, "Transfering...");
  const Byte colorType = info_.ColorType;
  if (colorType == 3 && !hasPalette_) RaiseInvalidGraphicFmt(SInvalidPalette, {"PNG"});
  // A palette image was set up by its PLTE chunk.
  bytesPerPixel_ = colorType == 3 ? 1 : ConfigureColorDepth(colorType, bitDepth_);
  if (info_.Width > Cardinal(PngReaderMaxSide) || info_.Height > Cardinal(PngReaderMaxSide) ||
      Int64(info_.Width) * Int64(info_.Height) > PngReaderMaxPixels)
    RaiseInvalidGraphicFmt(SImageTooLarge, {"PNG"});
  expandToAlpha_ = colorType == 4 || (colorType == 3 && hasPaletteAlphas_);
  if (colorType == 3) {
    if (expandToAlpha_)
      target_.SetTargetPixelBits(32);
    else
      target_.SetTargetPalette(bitmapPalette_);
  }
  const int width = int(info_.Width), height = int(info_.Height);
  target_.SetTargetSize(width, height);
  target_.FillTarget(fillColor_);
  if (pendingTransparentColor_ != 0x1FFFFFFF) target_.SetTargetTransparentColor(pendingTransparentColor_);
  const std::size_t samples = bitDepth_ == 16 ? std::size_t(bytesPerPixel_) / 2 : std::size_t(bytesPerPixel_);
  auto rowBytes = [&](std::size_t n) { return (n * bitDepth_ + 7) / 8 * samples; };
  std::vector<Byte> current(rowBytes(std::size_t(width)) + 1), previous(current.size(), 0);
  const int stride = std::max(1, bytesPerPixel_);
  if (info_.Interlaced) {
    for (int pass = 0; pass < 7 && !dataEnded_; ++pass) {
      const TAdam7Pass& p = Adam7Passes[pass];
      if (p.Column >= width) continue;
      const std::size_t length =
          rowBytes(std::size_t((width + p.ColumnStep - p.Column - 1) / p.ColumnStep)) + 1;
      std::fill(previous.begin(), previous.begin() + std::ptrdiff_t(length), Byte(0));
      for (int y = p.Row; y < height; y += p.RowStep) {
        if (!DecodeRow(current.data(), length)) break;
        UnfilterRow(current[0], current.data() + 1, previous.data() + 1, length - 1, stride);
        ConvertRow(current.data() + 1, y, kPixelMasks[pass]);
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

bool TPngReader::DecodeRow(Byte* buffer, std::size_t count) {
  Byte* dest = buffer;
  std::size_t left = count;
  while (left > 0) {
    if (dataEnded_) return false;
    if (idatBytesLeft_ == 0) {
      // The next payload, when the chunk under the head is image data; else the image ends here.
      while (idatBytesLeft_ == 0) {
        if (!ChunkIs("IDAT")) {
          dataEnded_ = true;
          return false;
        }
        ReadChunkBody();
        readPointer_ = chunkBuffer_.data();
        idatBytesLeft_ = chunkBuffer_.size();
        ReadChunkHead();
      }
    }
    Byte* before = dest;
    inflater_->InflateSome(readPointer_, dest, left, idatBytesLeft_);
    idatBytesLeft_ = inflater_->InputLeft();
    left -= std::size_t(dest - before);
    const int result = inflater_->LastResult();
    // The end of the zlib stream ends the image: later rows keep the fill, trailing bytes are ignored.
    if (result == Z_STREAM_END) {
      dataEnded_ = true;
      return left == 0;
    }
    if (result != Z_OK) RaiseInvalidGraphicFmt(SCompressionError, {"PNG"});
  }
  return true;
}

void TPngReader::ConvertRow(const Byte* row, int y, Byte mask) {
  Byte* line = target_.TargetRow(y);
  const std::size_t width = info_.Width;
  if (!expandToAlpha_) {
    const void* sources[] = {row};
    converter_.ConvertPixelRow(sources, line, width, mask);
    return;
  }
  const bool wide = bitDepth_ == 16;
  std::size_t source = 0;
  for (std::size_t x = 0; x < width; ++x) {
    if (!(mask & (0x80 >> (x & 7)))) continue;
    Byte* q = line + x * 4;
    if (info_.ColorType == 4) {
      const Byte grey = wide ? Byte(ScaleWord(LoadU16BE(row + source * 4), 255, 65535)) : row[source * 2];
      const Byte alpha =
          wide ? Byte(ScaleWord(LoadU16BE(row + source * 4 + 2), 255, 65535)) : row[source * 2 + 1];
      q[0] = q[1] = q[2] = grey;
      q[3] = alpha;
    } else {
      const Byte index = bitDepth_ == 8 ? row[source] : ReadPackedSample(row, source, bitDepth_);
      const TColorEntry& c = palette_[index];
      q[0] = c.Blue, q[1] = c.Green, q[2] = c.Red, q[3] = paletteAlphas_[index];
    }
    ++source;
  }
}

Byte TPngReader::GreyLevel(Word sample) const {
  switch (bitDepth_) {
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
  const Byte* p = chunkBuffer_.data();
  const std::size_t n = chunkBuffer_.size();
  auto level = [&](const Byte* s) {
    return bitDepth_ == 16 ? Byte(ScaleWord(LoadU16BE(s), 255, 65535)) : s[1];
  };
  switch (info_.ColorType) {
    case 2:
    case 6:
      if (n >= 6)
        fillColor_ = Cardinal(level(p)) | Cardinal(level(p + 2)) << 8 | Cardinal(level(p + 4)) << 16;
      break;
    case 0:
    case 4:
      if (n >= 2) fillColor_ = Cardinal(GreyLevel(LoadU16BE(p))) * 0x010101u;
      break;
    case 3:
      if (n >= 1 && p[0] < palette_.size()) {
        const TColorEntry& c = palette_[p[0]];
        fillColor_ = Cardinal(c.Red) | Cardinal(c.Green) << 8 | Cardinal(c.Blue) << 16;
      }
      break;
    default:
      break;
  }
}

void TPngReader::ReadTransparency() {
  const Byte* p = chunkBuffer_.data();
  const std::size_t n = chunkBuffer_.size();
  auto level = [&](const Byte* s) {
    return bitDepth_ == 16 ? Byte(ScaleWord(LoadU16BE(s), 255, 65535)) : s[1];
  };
  switch (info_.ColorType) {
    case 0:
      if (n >= 2) pendingTransparentColor_ = Cardinal(GreyLevel(LoadU16BE(p))) * 0x010101u;
      break;
    case 2:
      if (n >= 6)
        pendingTransparentColor_ =
            Cardinal(level(p)) | Cardinal(level(p + 2)) << 8 | Cardinal(level(p + 4)) << 16;
      break;
    case 3:
      paletteAlphas_.fill(255);
      std::copy_n(p, std::min<std::size_t>(n, 256), paletteAlphas_.begin());
      hasPaletteAlphas_ = n > 0;
      break;
    default:
      break;
  }
}

}  // namespace tk
