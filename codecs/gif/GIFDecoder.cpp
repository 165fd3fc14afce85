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
      : frame_(frame), stream_(stream), minCodeSize_(minCodeSize) {
    clearValue_ = 1 << minCodeSize;
    endValue_ = clearValue_ + 1;
    codeSize_ = minCodeSize + 1;
    growAt_ = 2 * clearValue_;
    nextCode_ = clearValue_ + 2;
  }

  // The next pixel; negative at the end of the data (-2: the end code).
  int ReadPixel() { return stackTop_ > 0 ? stack_[--stackTop_] : NextPixel(); }
  // Up to `n` pixels into `out`, whole strings at a time; fewer at the end of the data.
  int ReadPixels(Byte* out, int n) {
    int done = 0;
    while (done < n) {
      if (stackTop_ == 0) {
        const int p = NextPixel();
        if (p < 0) return done;
        out[done++] = static_cast<Byte>(p);
        continue;
      }
      const int take = std::min(stackTop_, n - done);
      for (int k = 0; k < take; ++k) out[done++] = stack_[static_cast<size_t>(--stackTop_)];
    }
    return done;
  }
  bool EndCodeSeen() const { return endCodeSeen_; }
  // Skips what is left of the image data, up to its terminator.
  void SkipRest() {
    if (!endBlockSeen_) SkipSubBlocks(stream_);
    endBlockSeen_ = noMoreData_ = true;
  }

 private:
  int NextPixel();
  int ReadCode();
  void ResetTable();
  void Push(int value) {
    if (stackTop_ >= static_cast<int>(stack_.size())) RaiseGIF(sCircularTable);
    stack_[static_cast<size_t>(stackTop_++)] = static_cast<Byte>(value);
  }

  TGIFSubImage* frame_;
  TStream* stream_;
  int minCodeSize_;
  int clearValue_, endValue_, codeSize_, growAt_, nextCode_;
  int firstCode_ = 0, oldCode_ = 0;
  bool endCodeSeen_ = false;
  std::array<Word, TableSize> prefix_{};
  std::array<Byte, TableSize> suffix_{};
  std::array<Byte, MaxStringLength + 1> stack_{};
  int stackTop_ = 0;

  // The bit reader: bits not yet taken, least significant first, and the current sub-block.
  Cardinal bits_ = 0;
  int bitCount_ = 0;
  std::array<Byte, 255> block_{};
  int blockLength_ = 0, blockPos_ = 0;
  bool endBlockSeen_ = false;  // the terminator has been read
  bool noMoreData_ = false;    // no further sub-block will be read
  bool startPending_ = true;   // the first request answers a clear code without reading
};

void TLZWDecoder::ResetTable() {
  for (int k = 0; k < TableSize; ++k) {
    prefix_[static_cast<size_t>(k)] = 0;
    suffix_[static_cast<size_t>(k)] = k < clearValue_ ? static_cast<Byte>(k) : 0;
  }
  codeSize_ = minCodeSize_ + 1;
  growAt_ = 2 * clearValue_;
  nextCode_ = clearValue_ + 2;
  stackTop_ = 0;
}

int TLZWDecoder::ReadCode() {
  if (startPending_) {
    startPending_ = false;
    return clearValue_;
  }
  // Sub-blocks are loaded until the code is complete: a block may hold fewer bits than one code.
  while (bitCount_ < codeSize_) {
    if (blockPos_ < blockLength_) {
      bits_ |= Cardinal{block_[static_cast<size_t>(blockPos_++)]} << bitCount_;
      bitCount_ += 8;
      continue;
    }
    if (noMoreData_) {
      if (bitCount_ == 0) frame_->Warn(1, sBitBufferUnderrun);
      return -1;
    }
    Byte length = 0;
    if (!TryReadByte(stream_, length)) return -1;
    if (length == 0) {
      endBlockSeen_ = noMoreData_ = true;
      continue;
    }
    const Longint got = stream_->Read(block_.data(), length);
    if (got < length) frame_->Warn(1, sPrematureEnd);
    blockLength_ = got;
    blockPos_ = 0;
  }
  const int code = static_cast<int>(bits_ & ((1u << codeSize_) - 1));
  bits_ >>= codeSize_;
  bitCount_ -= codeSize_;
  return code;
}

int TLZWDecoder::NextPixel() {
  int code = ReadCode();
  if (code < 0) return code;
  if (code == clearValue_) {
    ResetTable();
    do code = ReadCode();
    while (code == clearValue_);
    if (code < 0) return code;
    firstCode_ = oldCode_ = code;
    return code & 0xFF;
  }
  if (code == endValue_) {
    endCodeSeen_ = true;
    if (!endBlockSeen_) SkipRest();
    return -2;
  }
  const int inCode = code;
  if (code >= nextCode_) {
    Push(firstCode_);
    code = oldCode_;
  }
  // Push raises once the chain is longer than any valid string: no corrupt table can loop or overrun.
  while (code >= clearValue_) {
    Push(suffix_[static_cast<size_t>(code)]);
    if (prefix_[static_cast<size_t>(code)] == code) RaiseGIF(sCircularTable);
    code = prefix_[static_cast<size_t>(code)];
  }
  firstCode_ = suffix_[static_cast<size_t>(code)];
  Push(firstCode_);
  if (nextCode_ < TableSize) {
    prefix_[static_cast<size_t>(nextCode_)] = static_cast<Word>(oldCode_);
    suffix_[static_cast<size_t>(nextCode_)] = static_cast<Byte>(firstCode_);
    ++nextCode_;
    if (nextCode_ >= growAt_ && growAt_ < TableSize) {
      growAt_ *= 2;
      ++codeSize_;
    }
  }
  oldCode_ = inCode;
  return stack_[static_cast<size_t>(--stackTop_)];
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
