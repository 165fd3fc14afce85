// The GIF frame encoders: a true LZW encoder with a hash table of strings, and a run-length encoder that
// writes valid GIF LZW data without a string table; both pack codes into data sub-blocks.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "codecs/gif/GIFTypes.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

class TGIFSubImage;

// A stream that only the sub-block writer writes through.
class TGIFStream : public TStream {
  TK_CLASS(TGIFStream)

  explicit TGIFStream(TStream* target) : Target(target) {}
  Longint Read(void* buffer, Longint count) override;
  Longint Write(const void* buffer, Longint count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  using TStream::Seek;

  TStream* Target;  // borrowed
 protected:
  std::array<Byte, 256> BlockBytes{};
  int FillCount = 0;
};

// Packs what is written into sub-blocks of 255 bytes; destroying it writes the last, shorter one.
class TGIFWriter : public TGIFStream {
  TK_CLASS(TGIFWriter)

  explicit TGIFWriter(TStream* target) : TGIFStream(target) { FillCount = 1; }
  ~TGIFWriter() override;
  Longint Write(const void* buffer, Longint count) override;
  void PutByte(Byte value);
  void EmitBlock();

  bool Pending = false;
};

// Open addressing over 8009 slots; a slot holds Key x 4096 + Code, free slots have all top 20 bits set.
class THashTable {
 public:
  THashTable() { Reset(); }
  void Reset() { FSlots.fill(0xFFFFFFFF); }
  void Put(Cardinal key, int code);
  int Find(Cardinal key) const;

 private:
  static constexpr int Slots = 8009;
  std::array<Cardinal, Slots> FSlots;
};

class TGIFEncoder {
 public:
  virtual ~TGIFEncoder() = default;
  void Run(TStream* target, int minCodeSize, int pixelsPerRow, int rowCount, bool interlacedOrder,
           const Byte* source, int colorLimit);

 protected:
  virtual void PutCode(int code);
  virtual void EmitClear() = 0;
  virtual void EncodePixels() = 0;
  // The pixels in the order they are written (rows in pass order when interlaced); raises
  // "Color not in color table" for a value at or above ColorLimit.
  int PixelCount() const { return static_cast<int>(FOrder.size()) * PixelsPerRow; }
  template <class F>
  void ForEachPixel(F&& f) const {
    for (int row : FOrder) {
      const Byte* p = Source + Int64{row} * PixelsPerRow;
      for (int x = 0; x < PixelsPerRow; ++x) {
        if (p[x] >= ColorLimit) RaiseGIF(sColorNotInTable);
        f(p[x]);
      }
    }
  }

  int ColorLimit = 0;
  int MinCodeSize = 2;
  TStream* Target = nullptr;
  int PixelsPerRow = 0, RowCount = 0;
  bool InterlacedOrder = false;
  const Byte* Source = nullptr;
  std::unique_ptr<TGIFWriter> BlockWriter;
  Cardinal BitAccumulator = 0;
  int AccumulatedBits = 0;
  bool JustCleared = false;
  int CodeWidth = 0, StartWidth = 0, WidthLimit = 0;
  int ClearValue = 0, EndValue = 0, FirstTableCode = 0;

 private:
  std::vector<int> FOrder;
};

class TLZWEncoder : public TGIFEncoder {
 protected:
  void PutCode(int code) override;
  void EmitClear() override;
  void EncodePixels() override;

 private:
  std::unique_ptr<THashTable> StringIndex;
  int CurrentCode = 0;
  int NextFree = 0;
};

class TRLEEncoder : public TGIFEncoder {
 protected:
  void EmitClear() override;
  void EncodePixels() override;

 private:
  void PutPlain(int code);
  void WriteRun(int n);
  void WriteRunAfterClear(int n);
  void WriteRunClearOrRepeat(int n);
  void WriteRunWithTable(int n);
  void RestoreClearLimit();

  int RunPixel = -1;
  int CodesSinceClear = 0;
  int WidenAt = 0, WidenAtStart = 0, ClearAt = 0, ClearAtStart = 0;
  int CodeBudget = 0;
  int LongestRunCode = 0, RunCodePixel = 0;
};

// Codes needed for a run of n when codes for runs of 1 to r are at hand.
int RunCodeCost(int n, int r);
int IntegerRoot(int x);

// Writes the frame's minimum code size, its data sub-blocks and the terminator.
void CompressFrame(TGIFSubImage* frame, TStream* stream);

}  // namespace tk
