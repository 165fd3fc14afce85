// TNetBuffer: the growable byte queue behind the IO handler, appended at the back and taken from the front.
#pragma once

#include <functional>

#include "net/core/Bytes.h"
#include "net/core/TextEncoding.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

extern const char* const SNetTooMuchDataInBuffer;    // "Too much data in buffer."
extern const char* const SNetNotEnoughDataInBuffer;  // "Not enough data in buffer. (%d/%d)"
extern const char* const SNetBufferTerminatorEmpty;  // "Buffer terminator must be specified."
extern const char* const SNetBufferStartInvalid;     // "Buffer start position is invalid."

// Bytes are taken from the front by moving HeadIndex; the unread bytes move only when more than
// GrowthSize bytes were consumed or before an append. Growth adds GrowthSize bytes of slack and
// compaction gives back all but GrowthSize bytes of free space; the memory behind up to KeptMemory bytes
// stays allocated through both and through a reset, so that a connection's next exchange reuses it. A
// buffer holds a usage of the socket stack for its lifetime. No lock: it belongs to its handler's thread.
class TNetBuffer : public TObject {
  TK_CLASS(TNetBuffer)
  using TBytesRemovedEvent = std::function<void(TNetBuffer* buffer, int count)>;

  explicit TNetBuffer(TBytesRemovedEvent onBytesRemoved = nullptr);
  TNetBuffer(const TNetBuffer&) = delete;
  TNetBuffer& operator=(const TNetBuffer&) = delete;
  ~TNetBuffer() override;

  static constexpr int KeptMemory = 64 << 10;

  int UnreadCount() const { return FUnreadCount; }
  int BufferCapacity() const { return static_cast<int>(FStorage.size()); }
  int HeadIndex() const { return FHeadIndex; }
  int GrowthSize() const { return FGrowthSize; }
  // Told of every removal from the front, with the count asked for.
  TBytesRemovedEvent OnBytesRemoved;

  void ResetBuffer();
  // Appends AvailableByteCount(bytes, count, offset) bytes at the back; more than 2^31 - 1 unread
  // bytes raises ENetTooMuchDataInBuffer.
  void AppendToBuffer(const TNetBytes& bytes, int count = -1, int offset = 0);
  // Moves `count` bytes (all for -1) from the front into `bytes`, after its content with `append`, else
  // from its start (the array grows and never shrinks). More than are unread raises
  // ENetNotEnoughDataInBuffer and leaves the buffer as it was.
  void TakeBytes(TNetBytes& bytes, int count = -1, bool append = true);
  void TakeToStream(TStream* stream, int count = -1);
  // The bytes as text (ByteArrayToText); a missing byte encoding is the library default, a missing text
  // encoding the OS default.
  AnsiString TakeText(int count = -1, const TNetTextEncoding* byteEncoding = nullptr,
                      const TNetTextEncoding* textEncoding = nullptr);
  // The first `count` unread bytes as TakeText gives them, left in the buffer; the caller has checked
  // the count.
  AnsiString PeekText(int count, const TNetTextEncoding* byteEncoding,
                      const TNetTextEncoding* textEncoding) const;
  // PeekText into `text`, whose memory it reuses.
  void PeekTextInto(AnsiString& text, int count, const TNetTextEncoding* byteEncoding,
                    const TNetTextEncoding* textEncoding) const;
  void DiscardBytes(int count);
  void CompactFront(bool mayShrink);
  // The position (from the first unread byte) of `pattern` at or after `start`, or -1.
  int FindBytes(const TNetBytes& pattern, int start = 0) const;
  int FindBytes(const Byte* pattern, int length, int start = 0) const;
  // The unread byte at `index` (from the first unread byte); the caller has checked the index.
  Byte PeekByte(int index) const { return FStorage[static_cast<size_t>(FHeadIndex + index)]; }

 private:
  // Gives the memory back when it is more than KeptMemory.
  void ReleaseExcess();

  TNetBytes FStorage;
  int FGrowthSize = 2048;
  int FHeadIndex = 0;
  int FUnreadCount = 0;
};

}  // namespace tk
