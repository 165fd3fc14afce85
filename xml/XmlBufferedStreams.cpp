// The paged read buffer and the block write buffer of the XML streams.
#include "xml/XmlBufferedStreams.h"

#include <algorithm>
#include <cstring>

#include "toolkit/rtl/Exceptions.h"
#include "xml/XmlStreamErrors.h"

namespace tk {

// Buffers reads and writes in 64 KiB blocks between a caller and an underlying stream. The reader
// turns its logical position into a page number and an offset; Seek only moves that position and
// marks it, and the next Read has LoadPage fetch the page if it is a different one. The writer
// collects bytes until its buffer is full or Flush is called, and counts what it has taken as its
// position. The messages here are also raised by the codec stream.
const char* const SXmlEncodingStreamUnassigned = "Encoding stream unassigned";
const char* const SXmlUnsupportedEncoding = "Unsupported string encoding";
const char* const SXmlReadFromWritingStream = "Cannot read from a conversion stream opened for writing";
const char* const SXmlWriteToReadingStream = "Cannot write to an UTF stream opened for reading";
const char* const SXmlReadMultipleChars = "Cannot read multiple chars from conversion stream at once";
const char* const SXmlSeekBeforeUse = "Cannot seek before reading or writing in conversion stream";
const char* const SXmlCannotSeek = "Cannot perform seek on codec stream";
const char* const SXmlCannotWrite = "Cannot write to output stream";

TK_IMPLEMENT_CLASS(TXmlBufferedReadStream, TStream)
TK_IMPLEMENT_CLASS(TXmlBufferedWriteStream, TStream)

// ---- TXmlBufferedReadStream

TXmlBufferedReadStream::TXmlBufferedReadStream(TStream* stream, bool owned)
    : own_(owned ? stream : nullptr),
      stream_(stream),
      page_(XmlStreamPageSize),
      position_(stream ? stream->Position() : 0) {}

TXmlBufferedReadStream::~TXmlBufferedReadStream() = default;

void TXmlBufferedReadStream::LoadPage() {
  // Position 70000 gives page 1 and offset 4464.
  const Int64 pageNo = position_ / XmlStreamPageSize;
  pagePos_ = static_cast<Longint>(position_ % XmlStreamPageSize);
  if (pageNo != pageNo_) {
    pageNo_ = pageNo;
    pageLen_ = 0;
    stream_->Seek(pageNo * XmlStreamPageSize, soBeginning);
    // The stream may return fewer bytes than asked, so reading goes on until the page is full or
    // nothing more comes. Read relies on this: a short page means the end of the data.
    while (pageLen_ < XmlStreamPageSize) {
      const Longint n = stream_->Read(page_.data() + pageLen_, XmlStreamPageSize - pageLen_);
      if (n <= 0) break;
      pageLen_ += n;
    }
  }
  reload_ = false;
}

Longint TXmlBufferedReadStream::Read(void* buffer, Longint count) {
  if (reload_) LoadPage();
  // The quick path for single bytes; a page's last byte, and a position beyond the page after a
  // Seek, go through the loop.
  if (count == 1 && pageLen_ - pagePos_ >= 2) {
    *static_cast<Byte*>(buffer) = page_[static_cast<size_t>(pagePos_++)];
    ++position_;
    return 1;
  }
  auto* out = static_cast<Byte*>(buffer);
  Longint done = 0;
  while (done < count) {
    if (pagePos_ >= pageLen_) {
      // A page shorter than the page size is the last one.
      if (pageLen_ < XmlStreamPageSize) break;
      // position_ has moved in step with pagePos_, so it now stands at the start of the next page.
      LoadPage();
      // Data of exactly 65536 bytes ends with a full page, and the page after it loads empty.
      if (pagePos_ >= pageLen_) break;
    }
    const Longint n = std::min(count - done, pageLen_ - pagePos_);
    std::memcpy(out + done, page_.data() + pagePos_, static_cast<size_t>(n));
    pagePos_ += n;
    position_ += n;
    done += n;
  }
  return done;
}

Longint TXmlBufferedReadStream::Write(const void*, Longint) { throw EStreamError(SXmlWriteToReadingStream); }

Int64 TXmlBufferedReadStream::Seek(Int64 offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      position_ = offset;
      break;
    case soCurrent:
      // Asking for the position leaves reload_ alone.
      if (offset == 0) return position_;
      position_ += offset;
      break;
    case soEnd:
      position_ = stream_->Size() + offset;
      break;
  }
  reload_ = true;
  return position_;
}

// ---- TXmlBufferedWriteStream

TXmlBufferedWriteStream::TXmlBufferedWriteStream(TStream* stream, bool owned)
    : own_(owned ? stream : nullptr), stream_(stream), buffer_(XmlStreamPageSize) {}

TXmlBufferedWriteStream::~TXmlBufferedWriteStream() {
  try {
    // own_ is destroyed after this body, so an owned stream is still there to be written to.
    Flush();
  } catch (...) {
  }
}

Longint TXmlBufferedWriteStream::Read(void*, Longint) { throw EStreamError(SXmlReadFromWritingStream); }

Longint TXmlBufferedWriteStream::Write(const void* buffer, Longint count) {
  if (count <= 0) return 0;
  const auto* in = static_cast<const Byte*>(buffer);
  Longint done = 0;
  while (done < count) {
    // The buffer has free room here, as a full one is flushed at once. With 65530 bytes held, a
    // write of 10 copies 6, flushes, and keeps 4.
    const size_t n = std::min(static_cast<size_t>(count - done), buffer_.size() - count_);
    std::memcpy(buffer_.data() + count_, in + done, n);
    count_ += n;
    done += static_cast<Longint>(n);
    if (count_ == buffer_.size()) Flush();
  }
  position_ += count;
  return count;
}

Int64 TXmlBufferedWriteStream::Seek(Int64 offset, TSeekOrigin origin) {
  if ((origin == soBeginning && offset == position_) || (origin != soBeginning && offset == 0))
    return position_;
  throw EStreamError(SXmlCannotSeek);
}

void TXmlBufferedWriteStream::Flush() {
  if (count_ == 0) return;
  const auto n = static_cast<Longint>(count_);
  // Reset before the write, so that bytes whose write failed are not sent again by a later Flush
  // or the destructor.
  count_ = 0;
  if (stream_->Write(buffer_.data(), n) != n) throw EStreamError(SXmlCannotWrite);
}

}  // namespace tk
