// The byte queue: lazy compaction, growth with slack, removal notifications.
#include "net/core/Buffer.h"

#include <cstring>
#include <limits>

#include "net/core/Exceptions.h"
#include "net/core/Stack.h"

namespace tk {

// Holds received bytes in FStorage, where FHeadIndex marks the first unread byte and FUnreadCount
// says how many follow. Appending writes behind the unread bytes, moving them to the front first
// if needed. The Take methods copy or decode from the head and then go through DiscardBytes, which
// advances the head and fires OnBytesRemoved. Peeking and searching leave the position alone, and
// FindBytes counts its offsets from the head.
const char* const SNetTooMuchDataInBuffer = "Too much data in buffer.";
const char* const SNetNotEnoughDataInBuffer = "Not enough data in buffer. (%d/%d)";
const char* const SNetBufferTerminatorEmpty = "Buffer terminator must be specified.";
const char* const SNetBufferStartInvalid = "Buffer start position is invalid.";

TK_IMPLEMENT_CLASS(TNetBuffer, TObject)

TNetBuffer::TNetBuffer(TBytesRemovedEvent onBytesRemoved) : OnBytesRemoved(std::move(onBytesRemoved)) {
  TNetStack::AcquireStack();
}

// Balances the constructor's AcquireStack. Unread bytes are dropped without OnBytesRemoved, which
// only DiscardBytes fires.
TNetBuffer::~TNetBuffer() {
  ResetBuffer();
  TNetStack::ReleaseStack();
}

void TNetBuffer::ResetBuffer() {
  FStorage.clear();
  // Must follow the clear: shrink_to_fit can only give back memory beyond the vector's current
  // size.
  ReleaseExcess();
  FHeadIndex = 0;
  FUnreadCount = 0;
}

void TNetBuffer::ReleaseExcess() {
  if (FStorage.capacity() > static_cast<size_t>(KeptMemory)) FStorage.shrink_to_fit();
}

void TNetBuffer::AppendToBuffer(const TNetBytes& bytes, int count, int offset) {
  const int n = AvailableByteCount(bytes, count, offset);
  if (n == 0) return;
  // Subtracting instead of adding keeps the test itself from overflowing an int.
  if (std::numeric_limits<int>::max() - n < FUnreadCount)
    throw ENetTooMuchDataInBuffer(SNetTooMuchDataInBuffer);
  if (FUnreadCount == 0) {
    FHeadIndex = 0;
    FStorage.assign(bytes.begin() + offset, bytes.begin() + offset + n);
    FUnreadCount = n;
    return;
  }
  // Afterwards the unread bytes start at index 0, so FUnreadCount is also the write position for
  // the memcpy below.
  CompactFront(false);
  if (BufferCapacity() - FUnreadCount < n) {
    // The slack is a convenience; near the limit of an int the buffer grows by exactly what is needed.
    const Int64 wanted = Int64{n} + FUnreadCount + FGrowthSize;
    FStorage.resize(static_cast<size_t>(std::min<Int64>(wanted, std::numeric_limits<int>::max())));
  }
  std::memcpy(FStorage.data() + FUnreadCount, bytes.data() + offset, static_cast<size_t>(n));
  FUnreadCount += n;
}

void TNetBuffer::TakeBytes(TNetBytes& bytes, int count, bool append) {
  if (count < 0) count = FUnreadCount;
  if (count < 1) return;
  if (count > FUnreadCount) throw ENetNotEnoughDataInBuffer(SNetNotEnoughDataInBuffer, {count, FUnreadCount});
  const size_t at = append ? bytes.size() : 0;
  // The array only ever grows: without append, a longer one keeps its old bytes behind the copied
  // ones.
  if (bytes.size() < at + static_cast<size_t>(count)) bytes.resize(at + static_cast<size_t>(count));
  std::memcpy(bytes.data() + at, FStorage.data() + FHeadIndex, static_cast<size_t>(count));
  DiscardBytes(count);
}

void TNetBuffer::TakeToStream(TStream* stream, int count) {
  if (count < 0) count = FUnreadCount;
  if (count < 1) return;
  if (count > FUnreadCount) throw ENetNotEnoughDataInBuffer(SNetNotEnoughDataInBuffer, {count, FUnreadCount});
  TNetStreamHelperTk::StreamWriteFrom(stream, FStorage, count, FHeadIndex);
  DiscardBytes(count);
}

AnsiString TNetBuffer::TakeText(int count, const TNetTextEncoding* byteEncoding,
                                const TNetTextEncoding* textEncoding) {
  if (count < 0) count = FUnreadCount;
  if (count < 1) return AnsiString();
  if (count > FUnreadCount) throw ENetNotEnoughDataInBuffer(SNetNotEnoughDataInBuffer, {count, FUnreadCount});
  // Decoding comes before the discard, so an exception from it leaves the bytes unread.
  AnsiString text = PeekText(count, byteEncoding, textEncoding);
  DiscardBytes(count);
  return text;
}

AnsiString TNetBuffer::PeekText(int count, const TNetTextEncoding* byteEncoding,
                                const TNetTextEncoding* textEncoding) const {
  AnsiString text;
  PeekTextInto(text, count, byteEncoding, textEncoding);
  return text;
}

void TNetBuffer::PeekTextInto(AnsiString& text, int count, const TNetTextEncoding* byteEncoding,
                              const TNetTextEncoding* textEncoding) const {
  ResolveEncoding(byteEncoding, encLibraryDefault);
  ResolveEncoding(textEncoding, encOSDefault);
  ByteArrayToTextInto(text, FStorage, FHeadIndex, count, byteEncoding, textEncoding);
}

void TNetBuffer::DiscardBytes(int count) {
  if (count <= 0) return;
  if (count < FUnreadCount) {
    FHeadIndex += count;
    FUnreadCount -= count;
    // Waiting until the head passes FGrowthSize spares a memmove on every small read.
    if (FHeadIndex > FGrowthSize) CompactFront(true);
  } else {
    ResetBuffer();
  }
  // Fired last, so a handler already sees the reduced buffer.
  if (OnBytesRemoved) OnBytesRemoved(this, count);
}

void TNetBuffer::CompactFront(bool mayShrink) {
  if (FHeadIndex == 0) return;
  std::memmove(FStorage.data(), FStorage.data() + FHeadIndex, static_cast<size_t>(FUnreadCount));
  FHeadIndex = 0;
  // With 1000 bytes of storage, 100 unread and a growth size of 200, the 900 spare bytes exceed
  // 200 and storage is cut to 300.
  if (mayShrink && BufferCapacity() - FUnreadCount > FGrowthSize) {
    FStorage.resize(static_cast<size_t>(FUnreadCount + FGrowthSize));
    ReleaseExcess();
  }
}

int TNetBuffer::FindBytes(const TNetBytes& pattern, int start) const {
  return FindBytes(pattern.data(), static_cast<int>(pattern.size()), start);
}

int TNetBuffer::FindBytes(const Byte* pattern, int length, int start) const {
  if (FUnreadCount == 0) return -1;
  if (length <= 0) throw ENetException(SNetBufferTerminatorEmpty);
  if (start < 0 || start >= FUnreadCount) throw ENetException(SNetBufferStartInvalid);
  // Also catches a pattern longer than the unread data, so last never falls before data. With 10
  // unread bytes, length 3 and start 8, 7 < 8 gives -1.
  if (FUnreadCount - length < start) return -1;
  const Byte* data = FStorage.data() + FHeadIndex;
  const Byte* const last = data + (FUnreadCount - length);
  // Every line read searches for its end here: the first byte is looked for by the library's scan.
  for (const Byte* at = data + start; at <= last; ++at) {
    // The scan stops at last, the final position where the whole pattern fits, so memcmp stays
    // within the unread bytes. With 10 unread and length 3, a scan from 5 covers offsets 5 to 7.
    at = static_cast<const Byte*>(std::memchr(at, pattern[0], static_cast<size_t>(last - at + 1)));
    if (!at) return -1;
    if (std::memcmp(at, pattern, static_cast<size_t>(length)) == 0) return static_cast<int>(at - data);
  }
  return -1;
}

}  // namespace tk
