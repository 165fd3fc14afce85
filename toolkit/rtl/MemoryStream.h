// TCustomMemoryStream, a stream over a block of memory, and TMemoryStream, which owns a growing block.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/rtl/Stream.h"

namespace tk {

// Reads and seeks over a block set by the descendant. The position may lie beyond the end (reads there
// give nothing); a seek before the beginning raises EStreamError and leaves the position alone.
class TCustomMemoryStream : public TStream {
  TK_CLASS(TCustomMemoryStream)

  const void* Memory() const { return memory_; }
  // The whole block as bytes, valid until the stream changes.
  std::string_view Bytes() const {
    return {reinterpret_cast<const char*>(memory_), static_cast<size_t>(size_)};
  }

  using TStream::Seek;
  Longint Read(void* buffer, Longint count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;

  void SaveToStream(TStream* stream);
  void SaveToFile(const AnsiString& fileName);
  void SaveToFile(const WideString& fileName);

 protected:
  TCustomMemoryStream() = default;
  // The block the stream reads; the position stays where it is.
  void SetPointer(const Byte* memory, Int64 size) {
    memory_ = memory;
    size_ = size;
  }
  const Byte* memory_ = nullptr;
  Int64 size_ = 0;
  Int64 position_ = 0;
};

// A stream over memory it owns. Writing past the end grows the block to exactly the bytes written;
// nothing is set aside for a size a caller has not reached or asked for with SetSize.
class TMemoryStream : public TCustomMemoryStream {
  TK_CLASS(TMemoryStream)

  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  using TCustomMemoryStream::Memory;
  void* Memory() { return data_.data(); }

  Longint Write(const void* buffer, Longint count) override;
  // New bytes are zero. A position beyond the new end moves to the end.
  void SetSize(Int64 newSize) override;
  // Frees the block; size and position become 0.
  void Clear();
  // Sets aside room for `capacity` bytes in all, so that writes up to it move nothing; the size stays.
  // Room already there is kept.
  void Reserve(Int64 capacity);
  Int64 Capacity() const { return static_cast<Int64>(data_.capacity()); }

  // Replaces the content with the whole of `stream`, read from its beginning; the position becomes 0.
  void LoadFromStream(TStream* stream);
  void LoadFromFile(const AnsiString& fileName);
  void LoadFromFile(const WideString& fileName);

 private:
  void Resize(Int64 newSize);
  std::vector<Byte> data_;
};

}  // namespace tk
