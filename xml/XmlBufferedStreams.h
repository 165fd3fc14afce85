// TXmlBufferedReadStream and TXmlBufferedWriteStream: 64 KiB buffers between the codec streams and the
// caller's stream, so that character-sized work touches the caller's stream once per 64 KiB.
#pragma once

#include <vector>

#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

constexpr Longint XmlStreamPageSize = 65536;

// Reads the underlying stream in pages aligned on multiples of the page size; reading only.
class TXmlBufferedReadStream : public TStream {
  TK_CLASS(TXmlBufferedReadStream)

  // Starts at the underlying stream's current position; frees it at the end only when `owned`.
  TXmlBufferedReadStream(TStream* stream, bool owned);
  ~TXmlBufferedReadStream() override;
  TXmlBufferedReadStream(const TXmlBufferedReadStream&) = delete;
  TXmlBufferedReadStream& operator=(const TXmlBufferedReadStream&) = delete;

  using TStream::Seek;
  Longint Read(void* buffer, Longint count) override;
  // Always raises EStreamError.
  Longint Write(const void* buffer, Longint count) override;
  // Moves the logical position; the loaded page is kept when the position stays in it.
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;

 private:
  void LoadPage();

  TOwned<TStream> own_;  // the stream when it was given owned
  TStream* stream_;      // borrowed unless own_ holds it
  std::vector<Byte> page_;
  Int64 pageNo_ = -1;
  Longint pagePos_ = 0;
  Longint pageLen_ = 0;
  Int64 position_;
  bool reload_ = true;
};

// Collects written bytes and passes them on in blocks; writing only, and no seeking away from the end.
class TXmlBufferedWriteStream : public TStream {
  TK_CLASS(TXmlBufferedWriteStream)

  TXmlBufferedWriteStream(TStream* stream, bool owned);
  // Writes what is still buffered; a failure then is swallowed, since a destructor cannot report it:
  // callers that need to know call Flush first.
  ~TXmlBufferedWriteStream() override;
  TXmlBufferedWriteStream(const TXmlBufferedWriteStream&) = delete;
  TXmlBufferedWriteStream& operator=(const TXmlBufferedWriteStream&) = delete;

  // Always raises EStreamError.
  Longint Read(void* buffer, Longint count) override;
  Longint Write(const void* buffer, Longint count) override;
  using TStream::Seek;
  // Answers only the questions that do not move: the position (from the beginning at the position, or
  // from the current position or the end with offset 0), which is the number of bytes taken so far.
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;

  // Writes the buffered bytes to the underlying stream; a short write raises EStreamError.
  void Flush();

 private:
  TOwned<TStream> own_;  // the stream when it was given owned
  TStream* stream_;      // borrowed unless own_ holds it
  std::vector<Byte> buffer_;
  size_t count_ = 0;
  Int64 position_ = 0;
};

}  // namespace tk
