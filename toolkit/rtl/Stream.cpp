// TStream: seek forwarding, Size by three seeks, the exact-count reads and writes, and CopyFrom.
#include "toolkit/rtl/Stream.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
// Builds the shared stream operations on the virtual Read, Write and Seek of descendants. The two
// default Seek forms forward to each other, and a flag held during the 64-bit form's call turns
// endless recursion into an error when neither is overridden. Size and CopyFrom work through the
// 64-bit form, and values that do not fit raise instead of being truncated.
const char* const SReadError = "Stream read error";
const char* const SWriteError = "Stream write error";
const char* const SSeekNotImplemented = "%s.Seek not implemented";
const char* const SSeekOutOfRange = "Stream position out of the 32-bit range";
const char* const SNegativeCopyCount = "Invalid stream copy count";

// CopyFrom moves data through a buffer of at most this size.
constexpr Int64 MaxCopyBuffer = 0xF000;

bool Fits32(Int64 v) {
  return v >= std::numeric_limits<Longint>::min() && v <= std::numeric_limits<Longint>::max();
}
}  // namespace

TK_IMPLEMENT_CLASS(TStream, TObject)

Int64 TStream::Seek(Int64 offset, TSeekOrigin origin) {
  // The default serves descendants that implement the 32-bit form; the flag lets the default 32-bit form
  // tell when neither is implemented.
  if (!Fits32(offset)) throw ERangeError(SSeekOutOfRange);
  TemporaryChange forwarding(forwardingSeek_, true);
  // The argument types pick the 32-bit overload; the guard resets the flag even if this raises.
  return Seek(static_cast<Longint>(offset), static_cast<Word>(origin));
}

Longint TStream::Seek(Longint offset, Word origin) {
  if (forwardingSeek_) throw EStreamError(SSeekNotImplemented, {ClassName()});
  const Int64 result = Seek(Int64{offset}, static_cast<TSeekOrigin>(origin));
  if (!Fits32(result)) throw ERangeError(SSeekOutOfRange);
  return static_cast<Longint>(result);
}

Int64 TStream::Size() {
  const Int64 pos = Seek(Int64{0}, soCurrent);
  const Int64 size = Seek(Int64{0}, soEnd);
  // Restores the position, so measuring does not disturb a read in progress.
  Seek(pos, soBeginning);
  return size;
}

std::optional<Int64> TStream::SeekBase(TSeekOrigin origin, Int64 position, Int64 size) {
  switch (origin) {
    case soBeginning:
      return 0;
    case soCurrent:
      return position;
    case soEnd:
      return size;
  }
  return std::nullopt;
}

void TStream::ReadBuffer(void* buffer, Longint count) {
  // A short count is an error here, not a cue to read again.
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, Longint count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

Int64 TStream::CopyFrom(TStream* source, Int64 count) {
  if (count < 0) throw EStreamError(SNegativeCopyCount);
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  const Int64 total = count;
  // Sized to the smaller of count and limit: 100000 bytes go through a 61440-byte buffer as 61440,
  // then 38560.
  std::vector<Byte> buffer(static_cast<size_t>(std::min(count, MaxCopyBuffer)));
  while (count != 0) {
    const auto n = static_cast<Longint>(std::min(count, MaxCopyBuffer));
    // If this raises, the chunks already written stay in the destination.
    source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    count -= n;
  }
  return total;
}

}  // namespace tk
