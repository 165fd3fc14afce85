// The second PNG reader's decoding, portable: TLZ77Decoder (its zlib wrapper) and TPngReader, which decodes a
// PNG stream row by row through a colour manager straight into the scan lines of a bitmap it is given
// (TPngBitmapTarget). TPNGGraphic is such a bitmap in the Windows build; tests use a plain one.
#pragma once

#include <zlib.h>

#include <array>
#include <vector>

#include "codecs/png/ColorManager.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TStream;

TK_DECLARE_EXCEPTION(EGraphicCompression, Exception)

extern const char* const SLZ77Error;          // "LZ77 decompression error."
extern const char* const SInvalidFormat;      // "Cannot load image. Invalid or unexpected %s image format."
extern const char* const SCrcError;           // "Cannot load image. CRC error found in %s file."
extern const char* const SNotSupported;       // "Cannot load image. %s not supported for %s files."
extern const char* const SCompressionScheme;  // "The compression scheme is"
extern const char* const SInvalidPalette;     // "Cannot load image. Palette in %s file is invalid."
extern const char* const SCriticalChunk;  // "Cannot load PNG image. Unexpected but critical chunk detected."
extern const char* const SInvalidColorFormat;  // "Invalid color format in %s file."
extern const char* const SCompressionError;    // "Cannot load image. Compression error found in %s file."
extern const char* const SImageTooLarge;       // "Cannot load image. The %s image is too large."
extern const char* const
    SExtraCompressedData;  // "Cannot load image. Extra compressed data found in %s file."

// The largest image the reader makes, as the toolkit's bitmaps allow: sides up to 16384 pixels and at most
// 64 Mi pixels. Beyond them EInvalidGraphic (SImageTooLarge) before the bitmap is sized.
constexpr int PngReaderMaxSide = 16384;
constexpr Int64 PngReaderMaxPixels = Int64{64} * 1024 * 1024;

// CRC-32 of the PNG format continued from `crc` (0 starts one); 0 without data.
Cardinal ReaderCrc32(Cardinal crc, const void* data, std::size_t size);
// Reverses the byte order of `count` 32-bit values in place.
void SwapLongs(Cardinal* values, std::size_t count);
// (a x b) div c on 16-bit operands.
constexpr Word ScaleWord(Word a, Word b, Word c) { return Word(unsigned(a) * b / c); }
[[noreturn]] void RaiseInvalidGraphic(const AnsiString& message);
[[noreturn]] void RaiseInvalidGraphicFmt(const char* format, std::initializer_list<TVarRec> args);
[[noreturn]] void RaiseCompressionError(const AnsiString& message);

class TLZ77Decoder {
 public:
  TLZ77Decoder(int flushKind, bool resetEachCall) : FFlushKind(flushKind), FResetEachCall(resetEachCall) {}
  ~TLZ77Decoder();
  TLZ77Decoder(const TLZ77Decoder&) = delete;
  TLZ77Decoder& operator=(const TLZ77Decoder&) = delete;

  // EGraphicCompression when zlib cannot start.
  void BeginInflate();
  // Inflates from `source` into `dest`; both advance past what was consumed and produced.
  void InflateSome(const Byte*& source, Byte*& dest, std::size_t destSize, std::size_t sourceSize);
  void EndInflate();
  std::size_t InputLeft() const { return FZ.avail_in; }
  std::size_t OutputLeft() const { return FZ.avail_out; }
  int LastResult() const { return FLastResult; }

 private:
  z_stream FZ{};
  int FLastResult = Z_OK;
  int FFlushKind;
  bool FResetEachCall;
  bool FStarted = false;
};

// The progress stages the reader reports.
enum class TPngProgress { Starting, Running, Ending };

// The bitmap the reader decodes into.
class TPngBitmapTarget {
 public:
  virtual ~TPngBitmapTarget() = default;
  // Bits per pixel of the bitmap's form (1, 4, 8, 24 or 32), 0 while it has the device's form.
  virtual TColorPixelBits TargetPixelBits() = 0;
  virtual void SetTargetPixelBits(TColorPixelBits bits) = 0;
  virtual void SetTargetPalette(const std::vector<TColorEntry>& entries) = 0;
  virtual void SetTargetSize(int width, int height) = 0;
  // Fills the whole bitmap with an RGB colour (red in the low byte).
  virtual void FillTarget(Cardinal rgb) = 0;
  // Makes the bitmap transparent with that key colour.
  virtual void SetTargetTransparentColor(Cardinal rgb) = 0;
  // Row `row`, 0 at the top.
  virtual Byte* TargetRow(int row) = 0;
  virtual void ReportProgress(TPngProgress, Byte /*percent*/, const TRect& /*area*/,
                              const AnsiString& /*message*/) {}
};

// The facts of the file read before decoding.
struct TPngImageInfo {
  Byte Flags = 0;  // bit 0: header read; bit 1: gamma applied
  Cardinal Width = 0, Height = 0;
  TColorScheme ColorScheme = TColorScheme::None;
  Byte BitsPerSample = 0, SamplesPerPixel = 0, BitsPerPixel = 0;
  Byte Compression = 0;  // 2 deflate, 0 other
  double FileGamma = 1;
  bool Interlaced = false;
  bool HasAlpha = false;
  Byte FilterMethod = 0;
  Byte ColorType = 0;
};

class TPngReader {
 public:
  // `converter` is borrowed: the graphic owns it.
  TPngReader(TColorManager& converter, TPngBitmapTarget& target) : FConverter(converter), FTarget(target) {}

  // Decodes the PNG that starts at the stream's position.
  void LoadFromStream(TStream* stream);
  // Reads the signature, the header and the gamma; false when it is no PNG this reader can take.
  bool ReadImageInfo(TStream* stream);
  const TPngImageInfo& ImageInfo() const { return FInfo; }
  const std::array<Byte, 256>& PaletteAlphas() const { return FPaletteAlphas; }
  // The chunks whose bodies the last load read and acted on: its work besides skipping, which every chunk
  // the format allows once (PLTE, gAMA, bKGD, tRNS) adds to at most once however often a file repeats it.
  std::size_t ChunksHandled() const { return FChunksHandled; }

 private:
  // The chunks the format allows once before the image data, each a bit of FHandledOnce.
  enum class TOnceChunk : Byte { Palette = 1, Gamma = 2, Background = 4, Transparency = 8 };
  // True the first time; a repeat is passed over (or, for PLTE, refused as a critical chunk out of place).
  bool FirstOfItsKind(TOnceChunk kind);
  void ReadChunkHead();
  void ReadChunkBody();
  void SkipChunkBody();
  bool ChunkIs(const char* code) const;
  // Bytes per pixel of the file's rows; sets the converter and the bitmap's form.
  int ConfigureColorDepth(Byte colorType, Byte bitDepth);
  void ReadImageData();
  // Fills `count` bytes of `buffer` with image data; false when the data ended first.
  bool DecodeRow(Byte* buffer, std::size_t count);
  void ConvertRow(const Byte* row, int y, Byte mask);
  void ReadBackground();
  void ReadTransparency();
  // A grey sample of the file's depth as the 8-bit level it shows.
  Byte GreyLevel(Word sample) const;

  TColorManager& FConverter;
  TPngBitmapTarget& FTarget;
  TStream* FStream = nullptr;
  Int64 FStreamStart = 0;
  TPngImageInfo FInfo;
  TLZ77Decoder* FInflater = nullptr;
  std::size_t FIdatBytesLeft = 0;
  std::vector<Byte> FChunkBuffer;
  const Byte* FReadPointer = nullptr;
  Cardinal FChunkLength = 0;
  std::array<Byte, 4> FChunkType{};
  Cardinal FRunningCrc = 0;
  int FBytesPerPixel = 1;
  Byte FBitDepth = 0;
  std::vector<TColorEntry> FPalette;        // the PLTE colours by file index, gamma applied
  std::vector<TColorEntry> FBitmapPalette;  // the same by bitmap index
  bool FHasPalette = false;
  std::array<Byte, 256> FPaletteAlphas{};
  bool FHasPaletteAlphas = false;
  Cardinal FPendingTransparentColor = 0x1FFFFFFF;
  Cardinal FFillColor = 0xFFFFFF;
  bool FImageDataRead = false;
  Byte FHandledOnce = 0;
  std::size_t FChunksHandled = 0;
  bool FDataEnded = false;    // no image data chunk follows: the rows not reached keep the fill
  bool FStreamEnded = false;  // the zlib stream has ended: every row after it is missing
  // Grey with alpha, and palettes with transparency, are made 32-bit with their alpha.
  bool FExpandToAlpha = false;
  TRect FProgressArea;
};

}  // namespace tk
