// The GIF frame encoders and the sub-block writer.
#include "codecs/gif/GIFEncoder.h"

#include <algorithm>
#include <cstring>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFStreamIO.h"
#include "codecs/gif/GIFSubImage.h"

namespace tk {

// Turns a frame's colour indices into GIF image data: the minimum code size byte, LZW codes packed
// into sub-blocks, and a zero terminator. CompressFrame picks an encoder, and Run prepares the
// widths and row order before calling its EncodePixels. Codes then pass through PutCode, which
// joins their bits into bytes for TGIFWriter. CodeWidth is shared by the packer and the encoders,
// so it may change only after a code has been packed, at the same code where a decoder widens.
TK_IMPLEMENT_CLASS(TGIFStream, TStream)
TK_IMPLEMENT_CLASS(TGIFWriter, TGIFStream)

Longint TGIFStream::Read(void*, Longint) { throw Exception(AnsiString(sInvalidStreamOperation)); }
Longint TGIFStream::Write(const void*, Longint) { throw Exception(AnsiString(sInvalidStreamOperation)); }
Int64 TGIFStream::Seek(Int64, TSeekOrigin) { throw Exception(AnsiString(sInvalidStreamOperation)); }

// PutByte leaves Pending false when its byte completes a block, so nothing more is written here; a
// block of length 0 would read as the terminator.
TGIFWriter::~TGIFWriter() {
  if (Pending) EmitBlock();
}

Longint TGIFWriter::Write(const void* buffer, Longint count) {
  Pending = true;
  auto* bytes = static_cast<const Byte*>(buffer);
  Longint left = count;
  while (left > 0) {
    const int n = std::min<int>(left, 256 - FillCount);
    std::memcpy(BlockBytes.data() + FillCount, bytes, static_cast<size_t>(n));
    FillCount += n;
    bytes += n;
    left -= n;
    if (FillCount == 256) EmitBlock();
  }
  return count;
}

void TGIFWriter::PutByte(Byte value) {
  Pending = true;
  BlockBytes[static_cast<size_t>(FillCount++)] = value;
  if (FillCount == 256) EmitBlock();
}

// Slot 0 is reserved for the length and FillCount includes it: 256 means 255 data bytes.
// Restarting at 1 keeps that slot free for the next block.
void TGIFWriter::EmitBlock() {
  BlockBytes[0] = static_cast<Byte>(FillCount - 1);
  Target->WriteBuffer(BlockBytes.data(), FillCount);
  FillCount = 1;
  Pending = false;
}

// A step of Slots - h taken downwards equals moving up by h modulo 8009: key 300 hashes to 318,
// then tries 636 and 954. Keys must fit in 20 bits and differ from 0xFFFFF, the free mark; stored
// codes end at 4094, so the largest key is 0xFFEFF.
void THashTable::Put(Cardinal key, int code) {
  int h = static_cast<int>((key ^ (key >> 4)) % Slots);
  const int step = h == 0 ? 1 : Slots - h;
  // 8009 is prime, so the fixed step visits every slot: a free one is always found.
  while ((FSlots[static_cast<size_t>(h)] >> 12) != 0xFFFFF) {
    h -= step;
    if (h < 0) h += Slots;
  }
  FSlots[static_cast<size_t>(h)] = (key << 12) | static_cast<Cardinal>(code);
}

// The probe sequence must match Put's. A free slot proves the key absent because entries are
// removed only by Reset, all at once.
int THashTable::Find(Cardinal key) const {
  int h = static_cast<int>((key ^ (key >> 4)) % Slots);
  const int step = h == 0 ? 1 : Slots - h;
  for (;;) {
    const Cardinal slot = FSlots[static_cast<size_t>(h)];
    if ((slot >> 12) == 0xFFFFF) return -1;
    if ((slot >> 12) == key) return static_cast<int>(slot & 0xFFF);
    h -= step;
    if (h < 0) h += Slots;
  }
}

void TGIFEncoder::Run(TStream* target, int minCodeSize, int pixelsPerRow, int rowCount, bool interlacedOrder,
                      const Byte* source, int colorLimit) {
  Target = target;
  MinCodeSize = std::clamp(minCodeSize, 2, 8);
  PixelsPerRow = pixelsPerRow;
  RowCount = rowCount;
  InterlacedOrder = interlacedOrder;
  Source = source;
  ColorLimit = colorLimit;
  StartWidth = MinCodeSize + 1;
  WriteByteTo(target, static_cast<Byte>(MinCodeSize));
  CodeWidth = StartWidth;
  WidthLimit = (1 << CodeWidth) - 1;
  ClearValue = 1 << MinCodeSize;
  EndValue = ClearValue + 1;
  FirstTableCode = ClearValue + 2;
  BitAccumulator = 0;
  AccumulatedBits = 0;
  // The row order is fixed before encoding, so encoders need not know about interlacing. Ten
  // interlaced rows go out as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  FOrder.clear();
  if (interlacedOrder) {
    static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < rowCount; y += step[pass]) FOrder.push_back(y);
  } else {
    for (int y = 0; y < rowCount; ++y) FOrder.push_back(y);
  }
  BlockWriter = std::make_unique<TGIFWriter>(target);
  if (source && pixelsPerRow > 0 && rowCount > 0) EncodePixels();
  // The qualified call bypasses the LZW override: the end code goes out at the current width, and
  // no widening follows it.
  TGIFEncoder::PutCode(EndValue);
  // Destroying the writer flushes the last partial block, which has to precede the terminator.
  BlockWriter.reset();
  WriteByteTo(target, 0);
}

// New bits go above those still waiting. At width 3 the codes 4, 1, 5 add up to 4 + 8 + 320 = 332,
// giving the byte 0x4C and one bit left over; if 5 is the end code, that bit is flushed as 0x01.
void TGIFEncoder::PutCode(int code) {
  BitAccumulator = AccumulatedBits == 0 ? static_cast<Cardinal>(code)
                                        : (static_cast<Cardinal>(code) << AccumulatedBits) |
                                              (BitAccumulator & ((1u << AccumulatedBits) - 1));
  AccumulatedBits += CodeWidth;
  while (AccumulatedBits > 7) {
    BlockWriter->PutByte(static_cast<Byte>(BitAccumulator));
    BitAccumulator >>= 8;
    AccumulatedBits -= 8;
  }
  if (code == EndValue && AccumulatedBits > 0) {
    BlockWriter->PutByte(static_cast<Byte>(BitAccumulator & ((1u << AccumulatedBits) - 1)));
    AccumulatedBits = 0;
  }
}

// NextFree is the entry the caller stores after this code, while a decoder is one entry behind.
// With 3-bit codes, writing a code while NextFree is 8 makes the decoder store entry 7 and widen,
// so the next code takes 4 bits.
void TLZWEncoder::PutCode(int code) {
  TGIFEncoder::PutCode(code);
  if (JustCleared) {
    CodeWidth = StartWidth;
    WidthLimit = (1 << CodeWidth) - 1;
    JustCleared = false;
  } else if (NextFree > WidthLimit) {
    ++CodeWidth;
    WidthLimit = CodeWidth == 12 ? 4096 : (1 << CodeWidth) - 1;
  }
}

void TLZWEncoder::EmitClear() {
  // Set before PutCode, so the clear code itself keeps the old width and only the codes after it
  // use the start width.
  JustCleared = true;
  PutCode(ClearValue);
  StringIndex->Reset();
  NextFree = ClearValue + 2;
}

// CurrentCode stands for the longest known string ending at the current pixel. Pixels 1, 1, 1 with
// a minimum code size of 2 give 4 (clear), 1 and 6: the first pair is stored as 6 and found again
// at the third pixel.
void TLZWEncoder::EncodePixels() {
  StringIndex = std::make_unique<THashTable>();
  EmitClear();
  bool first = true;
  ForEachPixel([&](Byte p) {
    if (first) {
      CurrentCode = p;
      first = false;
      return;
    }
    const Cardinal key = static_cast<Cardinal>(CurrentCode) * 256 + p;
    const int code = StringIndex->Find(key);
    if (code >= 0) {
      CurrentCode = code;
      return;
    }
    PutCode(CurrentCode);
    CurrentCode = p;
    // Clearing here keeps codes within 12 bits. The pair just met is not stored, as it belongs to
    // the discarded table.
    if (NextFree > 4094) {
      EmitClear();
    } else {
      StringIndex->Put(key, NextFree);
      ++NextFree;
    }
  });
  // The last string is still unwritten; Run calls this only with at least one pixel, so
  // CurrentCode is set.
  PutCode(CurrentCode);
  StringIndex.reset();
}

// Rounds down; values up to 1 come back unchanged. Newton steps stop once they differ by at most
// 1, and the loops after them settle the exact root: 30 starts at 4 and ends at 5.
int IntegerRoot(int x) {
  if (x <= 1) return x;
  int r = 1;
  while (r * r < x / 4) r *= 2;
  for (;;) {
    const int next = (r + x / r) / 2;
    if (std::abs(next - r) <= 1) {
      r = std::min(r, next);
      while (Int64{r + 1} * (r + 1) <= x) ++r;
      while (Int64{r} * r > x) --r;
      return r;
    }
    r = next;
  }
}

// Successive codes cover 1, 2, up to r pixels, so r codes cover r(r+1)/2. For n = 17 and r = 4,
// four codes cover 10 and the remaining 7 need four more, since 1+2+3 is only 6: the cost is 8. r
// must be at least 1.
int RunCodeCost(int n, int r) {
  const Int64 whole = Int64{r} * (r + 1) / 2;
  Int64 cost = (n / whole) * r;
  const Int64 rest = n % whole;
  if (rest > 0) {
    Int64 k = IntegerRoot(static_cast<int>(2 * rest));
    while (k * (k + 1) < 2 * rest) ++k;
    while (k > 1 && (k - 1) * k >= 2 * rest) --k;
    cost += k;
  }
  return static_cast<int>(cost);
}

void TRLEEncoder::EncodePixels() {
  WidenAtStart = ClearValue - 1;
  // Above 3 bits the clear comes one code before widening would: with 4 bits after 14 codes
  // instead of 15. Smaller sizes would clear too often that way, so they accept one widening and
  // clear after 9.
  ClearAtStart = MinCodeSize > 3 ? ClearValue - 2 : 9;
  // Clearing at this count comes before a decoder's table fills and before a 13th bit would be
  // needed.
  CodeBudget = 4095 - FirstTableCode;
  EmitClear();
  RunPixel = -1;
  int count = 0;
  ForEachPixel([&](Byte p) {
    if (count > 0 && p != RunPixel) {
      WriteRun(count);
      count = 0;
    }
    if (p == RunPixel) {
      ++count;
    } else {
      RunPixel = p;
      count = 1;
    }
  });
  WriteRun(count);
}

void TRLEEncoder::EmitClear() {
  WidenAt = WidenAtStart;
  ClearAt = ClearAtStart;
  CodesSinceClear = 0;
  LongestRunCode = 0;
  JustCleared = true;
  PutCode(ClearValue);
  CodeWidth = StartWidth;
}

// Counts the codes since the clear to mirror the decoder's table growth. Widening is handled
// before clearing, because a clear code sent at that point must already have the new width.
void TRLEEncoder::PutPlain(int code) {
  JustCleared = false;
  PutCode(code);
  ++CodesSinceClear;
  if (CodesSinceClear >= WidenAt) {
    WidenAt += 1 << CodeWidth;
    ++CodeWidth;
  }
  if (CodesSinceClear >= ClearAt) EmitClear();
}

void TRLEEncoder::WriteRun(int n) {
  if (n <= 0) return;
  if (n == 1)
    PutPlain(RunPixel);
  else if (JustCleared)
    WriteRunAfterClear(n);
  else if (LongestRunCode > 1 && RunCodePixel == RunPixel)
    WriteRunWithTable(n);
  else
    WriteRunClearOrRepeat(n);
}

// Needs a freshly cleared table. Each code names the entry the decoder is just about to create,
// one pixel longer than the last: a run of 8 goes out as the pixel, then codes for 2, 3 and 2
// pixels. That last code also creates the entry for 4, hence the increment of LongestRunCode.
void TRLEEncoder::WriteRunAfterClear(int n) {
  ClearAt = CodeBudget;
  RunCodePixel = RunPixel;
  int k = 1;
  while (n > 0) {
    if (k == 1) {
      LongestRunCode = 1;
      PutPlain(RunPixel);
      n -= 1;
    } else if (n >= k) {
      LongestRunCode = k;
      PutPlain(FirstTableCode + k - 2);
      n -= k;
    } else if (n == 1) {
      ++LongestRunCode;
      PutPlain(RunPixel);
      break;
    } else {
      ++LongestRunCode;
      PutPlain(FirstTableCode + n - 2);
      break;
    }
    // PutPlain may have cleared the table at the budget; the run codes are then gone and growth
    // restarts from one pixel.
    k = CodesSinceClear == 0 ? 1 : k + 1;
  }
  RestoreClearLimit();
}

void TRLEEncoder::RestoreClearLimit() {
  ClearAt = ClearAtStart;
  if (CodesSinceClear >= ClearAt) EmitClear();
}

// Clearing costs one extra code. A run of 5 takes 3 + 1 codes against 5 and clears; a run of 4
// would take 3 + 1 against 4 and is repeated pixel by pixel.
void TRLEEncoder::WriteRunClearOrRepeat(int n) {
  if (RunCodeCost(n, CodeBudget) + 1 < n) {
    EmitClear();
    WriteRunAfterClear(n);
    return;
  }
  for (int i = 0; i < n; ++i) PutPlain(RunPixel);
}

void TRLEEncoder::WriteRunWithTable(int n) {
  // Copied because a clear during the repeats sets LongestRunCode to 0. With r = 5, a run of 23
  // becomes four codes for 5 pixels and one for 3.
  const int r = LongestRunCode;
  int repeats = n / r, leftover = n % r, extra = leftover > 0 ? 1 : 0;
  // When the budget is too small, the repeats use it up exactly; the last one triggers the clear,
  // and the leftover is written as a new run after it.
  if (CodesSinceClear + repeats + extra > CodeBudget) {
    repeats = CodeBudget - CodesSinceClear;
    leftover = n - r * repeats;
    extra = RunCodeCost(leftover, CodeBudget) + 1;
  }
  if (RunCodeCost(n, CodeBudget) + 1 < repeats + extra) {
    EmitClear();
    WriteRunAfterClear(n);
    return;
  }
  ClearAt = CodeBudget;
  for (int i = 0; i < repeats; ++i) PutPlain(FirstTableCode + r - 2);
  if (leftover > 0) {
    if (JustCleared)
      WriteRunAfterClear(leftover);
    else if (leftover == 1)
      PutPlain(RunPixel);
    else
      PutPlain(FirstTableCode + leftover - 2);
  }
  RestoreClearLimit();
}

// Without a colour table the picture's bit depth sets both limits, or 8 bits when there is no
// picture. Run-length encoding needs a picture that asks for it; otherwise LZW is used.
void CompressFrame(TGIFSubImage* frame, TStream* stream) {
  int colorLimit, minCodeSize;
  if (frame->ColorTable->Count > 0) {
    colorLimit = frame->ColorTable->Count;
    minCodeSize = frame->ColorTable->IndexBits();
  } else {
    const int bits = frame->Picture ? frame->Picture->BitsPerPixel() : 8;
    colorLimit = 1 << bits;
    minCodeSize = bits;
  }
  std::unique_ptr<TGIFEncoder> encoder;
  if (frame->Picture && frame->Picture->FrameEncoding == ecRLE)
    encoder = std::make_unique<TRLEEncoder>();
  else
    encoder = std::make_unique<TLZWEncoder>();
  encoder->Run(stream, minCodeSize, frame->Width(), frame->Height(), frame->IsInterlaced(),
               frame->PixelData.data(), colorLimit);
}

}  // namespace tk
