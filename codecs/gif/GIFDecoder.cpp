// The GIF LZW decoder: variable-width codes, least significant bit first, read from data sub-blocks.
#include "codecs/gif/GIFDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codecs/gif/GIFStreamIO.h"
#include "codecs/gif/GIFSubImage.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

constexpr int TableSize = 4096;
// The longest string a valid table holds; a longer prefix chain can only come from a corrupt table.
constexpr int MaxStringLength = TableSize;

class TLZWDecoder {
 public:
  TLZWDecoder(TGIFSubImage* frame, TStream* stream, int minCodeSize)
      : FFrame(frame), FStream(stream), FMinCodeSize(minCodeSize) {
    FClearValue = 1 << minCodeSize;
    FEndValue = FClearValue + 1;
    FCodeSize = minCodeSize + 1;
    FGrowAt = 2 * FClearValue;
    FNextCode = FClearValue + 2;
  }

  // The next pixel; negative at the end of the data (-2: the end code).
  int ReadPixel() { return FStackTop > 0 ? FStack[--FStackTop] : NextPixel(); }
  // Up to `n` pixels into `out`, whole strings at a time; fewer at the end of the data.
  int ReadPixels(Byte* out, int n) {
    int done = 0;
    while (done < n) {
      if (FStackTop == 0) {
        const int p = NextPixel();
        if (p < 0) return done;
        out[done++] = static_cast<Byte>(p);
        continue;
      }
      const int take = std::min(FStackTop, n - done);
      for (int k = 0; k < take; ++k) out[done++] = FStack[static_cast<size_t>(--FStackTop)];
    }
    return done;
  }
  bool EndCodeSeen() const { return FEndCodeSeen; }
  // Skips what is left of the image data, up to its terminator.
  void SkipRest() {
    if (!FEndBlockSeen) SkipSubBlocks(FStream);
    FEndBlockSeen = FNoMoreData = true;
  }

 private:
  int NextPixel();
  int ReadCode();
  void ResetTable();
  void Push(int value) {
    if (FStackTop >= static_cast<int>(FStack.size())) RaiseGIF(sCircularTable);
    FStack[static_cast<size_t>(FStackTop++)] = static_cast<Byte>(value);
  }

  TGIFSubImage* FFrame;
  TStream* FStream;
  int FMinCodeSize;
  int FClearValue, FEndValue, FCodeSize, FGrowAt, FNextCode;
  int FFirstCode = 0, FOldCode = 0;
  bool FEndCodeSeen = false;
  std::array<Word, TableSize> FPrefix{};
  std::array<Byte, TableSize> FSuffix{};
  std::array<Byte, MaxStringLength + 1> FStack{};
  int FStackTop = 0;

  // The bit reader: bits not yet taken, least significant first, and the current sub-block.
  Cardinal FBits = 0;
  int FBitCount = 0;
  std::array<Byte, 255> FBlock{};
  int FBlockLength = 0, FBlockPos = 0;
  bool FEndBlockSeen = false;  // the terminator has been read
  bool FNoMoreData = false;    // no further sub-block will be read
  bool FStartPending = true;   // the first request answers a clear code without reading
};

void TLZWDecoder::ResetTable() {
  for (int k = 0; k < TableSize; ++k) {
    FPrefix[static_cast<size_t>(k)] = 0;
    FSuffix[static_cast<size_t>(k)] = k < FClearValue ? static_cast<Byte>(k) : 0;
  }
  FCodeSize = FMinCodeSize + 1;
  FGrowAt = 2 * FClearValue;
  FNextCode = FClearValue + 2;
  FStackTop = 0;
}

int TLZWDecoder::ReadCode() {
  if (FStartPending) {
    FStartPending = false;
    return FClearValue;
  }
  // Sub-blocks are loaded until the code is complete: a block may hold fewer bits than one code.
  while (FBitCount < FCodeSize) {
    if (FBlockPos < FBlockLength) {
      FBits |= Cardinal{FBlock[static_cast<size_t>(FBlockPos++)]} << FBitCount;
      FBitCount += 8;
      continue;
    }
    if (FNoMoreData) {
      if (FBitCount == 0) FFrame->Warn(1, sBitBufferUnderrun);
      return -1;
    }
    Byte length = 0;
    if (!TryReadByte(FStream, length)) return -1;
    if (length == 0) {
      FEndBlockSeen = FNoMoreData = true;
      continue;
    }
    const Longint got = FStream->Read(FBlock.data(), length);
    if (got < length) FFrame->Warn(1, sPrematureEnd);
    FBlockLength = got;
    FBlockPos = 0;
  }
  const int code = static_cast<int>(FBits & ((1u << FCodeSize) - 1));
  FBits >>= FCodeSize;
  FBitCount -= FCodeSize;
  return code;
}

int TLZWDecoder::NextPixel() {
  int code = ReadCode();
  if (code < 0) return code;
  if (code == FClearValue) {
    ResetTable();
    do code = ReadCode();
    while (code == FClearValue);
    if (code < 0) return code;
    FFirstCode = FOldCode = code;
    return code & 0xFF;
  }
  if (code == FEndValue) {
    FEndCodeSeen = true;
    if (!FEndBlockSeen) SkipRest();
    return -2;
  }
  const int inCode = code;
  if (code >= FNextCode) {
    Push(FFirstCode);
    code = FOldCode;
  }
  // Push raises once the chain is longer than any valid string: no corrupt table can loop or overrun.
  while (code >= FClearValue) {
    Push(FSuffix[static_cast<size_t>(code)]);
    if (FPrefix[static_cast<size_t>(code)] == code) RaiseGIF(sCircularTable);
    code = FPrefix[static_cast<size_t>(code)];
  }
  FFirstCode = FSuffix[static_cast<size_t>(code)];
  Push(FFirstCode);
  if (FNextCode < TableSize) {
    FPrefix[static_cast<size_t>(FNextCode)] = static_cast<Word>(FOldCode);
    FSuffix[static_cast<size_t>(FNextCode)] = static_cast<Byte>(FFirstCode);
    ++FNextCode;
    if (FNextCode >= FGrowAt && FGrowAt < TableSize) {
      FGrowAt *= 2;
      ++FCodeSize;
    }
  }
  FOldCode = inCode;
  return FStack[static_cast<size_t>(--FStackTop)];
}

}  // namespace

void DecodeFrame(TGIFSubImage* frame, TStream* stream) {
  frame->AllocatePixels();
  if (frame->HasTransparency && frame->GraphicControlExtension && !frame->PixelData.empty())
    std::memset(frame->PixelData.data(), frame->GraphicControlExtension->TransparentIndex(),
                frame->PixelData.size());
  Byte minCodeSize = 0;
  if (!TryReadByte(stream, minCodeSize)) return;
  if (minCodeSize > 8) minCodeSize = 8;
  TLZWDecoder decoder(frame, stream, minCodeSize);
  const int width = frame->Width(), height = frame->Height();
  Byte* pixels = frame->PixelData.data();
  auto readRow = [&](int row) { return decoder.ReadPixels(pixels + Int64{row} * width, width) == width; };
  bool complete = true;
  if (!frame->IsInterlaced()) {
    // Rows follow each other in memory: one run over the whole frame.
    const Int64 count = Int64{width} * height;
    for (Int64 at = 0; at < count && complete;) {
      const int n = static_cast<int>(std::min<Int64>(count - at, 1 << 30));
      complete = decoder.ReadPixels(pixels + at, n) == n;
      at += n;
    }
  } else {
    static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4 && complete; ++pass)
      for (int y = start[pass]; y < height && complete; y += step[pass]) complete = readRow(y);
  }
  if (decoder.EndCodeSeen()) return;
  // Data normally ends with the end code right after the last pixel; data that holds more codes than
  // pixels is skipped to its terminator, so that the next block is read where it starts.
  decoder.ReadPixel();
  decoder.SkipRest();
}

}  // namespace tk
