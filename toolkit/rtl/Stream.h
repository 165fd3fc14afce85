// TStream: the byte-stream protocol every stream of the system follows (read, write, seek, size, copy).
#pragma once

#include <optional>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

enum class TSeekOrigin : Word { soBeginning, soCurrent, soEnd };
using enum TSeekOrigin;

// Origins of the 32-bit Seek.
constexpr Word soFromBeginning = 0;
constexpr Word soFromCurrent = 1;
constexpr Word soFromEnd = 2;

// A descendant implements Read and Write and overrides one of the two Seek forms; each default form
// forwards to the other. A descendant that overrides one form brings the other into scope with
// `using TStream::Seek;`. Positions and sizes are 64-bit.
class TStream : public TObject {
  TK_CLASS(TStream)

  // Read and Write return the number of bytes moved, which may be less than asked.
  virtual Longint Read(void* buffer, Longint count) = 0;
  virtual Longint Write(const void* buffer, Longint count) = 0;
  // Moves the position and returns the new one.
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin);
  virtual Longint Seek(Longint offset, Word origin);

  Int64 Position() { return Seek(Int64{0}, soCurrent); }
  void SetPosition(Int64 pos) { Seek(pos, soBeginning); }
  // Three seeks: to the current position, to the end, and back to the beginning plus the saved position.
  // Streams that answer a seek in their own way depend on exactly this sequence.
  Int64 Size();
  // Cuts or extends the stream; the base stream cannot change its size and does nothing.
  virtual void SetSize(Int64 newSize) {}

  // Read or write exactly `count` bytes, or raise EReadError / EWriteError.
  void ReadBuffer(void* buffer, Longint count);
  void WriteBuffer(const void* buffer, Longint count);
  // Copies `count` bytes from the source's position; a count of 0 copies the whole source from its
  // beginning. Returns the number of bytes copied.
  Int64 CopyFrom(TStream* source, Int64 count);

 protected:
  // Where a seek from `origin` counts from, for a stream of `size` bytes at `position`; none for a value
  // outside the origins.
  static std::optional<Int64> SeekBase(TSeekOrigin origin, Int64 position, Int64 size);

 private:
  bool forwardingSeek_ = false;  // the default 64-bit Seek is calling the 32-bit one
};

}  // namespace tk
