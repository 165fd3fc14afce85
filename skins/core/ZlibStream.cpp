// The zlib inflation stream: its start, its errors and the decompression stream.
#include "skins/core/ZlibStream.h"

#include <algorithm>
#include <limits>

namespace tk {

// Inflates zlib data on demand, pulling blocks from a borrowed source into FBuffer. The
// constructor, StartNext and a seek to the start all go through Begin, which drops buffered input;
// Read then does the inflating, and Seek and ExpectEnd are built on it. FStreamPos ties the buffer
// to the source's position, and FLastResult remembers whether the stream has ended. Negative zlib
// results become exceptions in CheckInflateResult.
const char* const SZInvalidOperation = "Invalid ZStream operation!";

namespace {

const char* ZLibErrorText(int code) {
  switch (code) {
    case Z_NEED_DICT:
      return "need dictionary";
    case Z_STREAM_END:
      return "stream end";
    case Z_OK:
      return "ok";
    case Z_ERRNO:
      return "file error";
    case Z_STREAM_ERROR:
      return "stream error";
    case Z_DATA_ERROR:
      return "data error";
    case Z_MEM_ERROR:
      return "insufficient memory";
    case Z_BUF_ERROR:
      return "buffer error";
    case Z_VERSION_ERROR:
      return "incompatible version";
  }
  // An unlisted code gives an empty message; ErrorCode still holds the number.
  return "";
}

constexpr Longint SkipBlock = 8192;

// The most input a zlib stream of `inflatedSize` bytes takes as zlib writes it (a stream of stored blocks
// at worst), capped at `buffer`; the whole buffer when the size is unknown. A stream that takes more
// still reads, in whole buffers after the first.
Longint FirstReadSize(Longint inflatedSize, Longint buffer) {
  if (inflatedSize < 0 || inflatedSize >= buffer) return buffer;
  // By zlib's usual formula 1000 bytes give a first read of 1013 instead of 65536. Just under the
  // buffer's size the bound exceeds the buffer, hence the minimum.
  return std::min<Longint>(buffer, static_cast<Longint>(compressBound(static_cast<uLong>(inflatedSize))));
}

// Raises an error for a count beyond Longint's range, which the cast could otherwise turn
// negative.
Longint ToLongint(uLong v) {
  if (v > static_cast<uLong>(std::numeric_limits<Longint>::max())) throw ERangeError(SZInvalidOperation);
  return static_cast<Longint>(v);
}

}  // namespace

int InitInflateStream(z_stream& z) { return inflateInit(&z); }

EZLibError::EZLibError(int code) : Exception(ZLibErrorText(code)), ErrorCode(code) {}

// Z_STREAM_END and Z_NEED_DICT are positive and pass through, so the caller must handle them
// itself.
int CheckInflateResult(int code) {
  if (code < 0) throw EZDecompressionError(code);
  return code;
}

TK_IMPLEMENT_CLASS(EZLibError, Exception)
TK_IMPLEMENT_CLASS(EZDecompressionError, EZLibError)
TK_IMPLEMENT_CLASS(TCustomZStream, TStream)
TK_IMPLEMENT_CLASS(TZDecompressionStream, TCustomZStream)

TCustomZStream::TCustomZStream(TStream* source) : FSource(source), FStreamPos(source->Position()) {}

void TCustomZStream::NotifyProgress() {
  if (OnProgress) OnProgress(this);
}

TZDecompressionStream::TZDecompressionStream(TStream* source, Longint inflatedSize)
    : TCustomZStream(source),
      FStartPos(FStreamPos),
      FFirstReadSize(FirstReadSize(inflatedSize, static_cast<Longint>(FBuffer.size()))) {
  // Comes before inflateInit because zlib wants next_in and avail_in set by then.
  Begin();
  CheckInflateResult(InitInflateStream(FZStream));
}

// Call it once the current stream has ended: only then has Read moved the source back to just
// behind it. The reset also clears total_out, so Seek counts from 0 again.
void TZDecompressionStream::StartNext(Longint inflatedSize) {
  CheckInflateResult(inflateReset(&FZStream));
  FStartPos = FSource->Position();
  FFirstReadSize = FirstReadSize(inflatedSize, static_cast<Longint>(FBuffer.size()));
  Begin();
}

void TZDecompressionStream::Begin() {
  FZStream.next_in = FBuffer.data();
  FZStream.avail_in = 0;
  FLastResult = Z_OK;
  FStreamPos = FStartPos;
  FReadSize = FFirstReadSize;
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZStream); }

Longint TZDecompressionStream::Read(void* buffer, Longint count) {
  if (count <= 0) return 0;
  FZStream.next_out = static_cast<Bytef*>(buffer);
  FZStream.avail_out = static_cast<uInt>(count);
  // Checked once per call, so an OnProgress handler must leave the source where it stands.
  if (FSource->Position() != FStreamPos) FSource->SetPosition(FStreamPos);
  while (FZStream.avail_out > 0 && FLastResult != Z_STREAM_END) {
    if (FZStream.avail_in == 0) {
      const Longint got = FSource->Read(FBuffer.data(), FReadSize);
      FReadSize = static_cast<Longint>(FBuffer.size());
      // A source that runs dry gives a short count, not an error; ExpectEnd tells this apart from
      // a proper end.
      if (got <= 0) break;
      FZStream.next_in = FBuffer.data();
      FZStream.avail_in = static_cast<uInt>(got);
      FStreamPos = FSource->Position();
      NotifyProgress();
    }
    // Input and output space are both above 0 here, so inflate can advance and does not answer
    // Z_BUF_ERROR, which would throw.
    FLastResult = CheckInflateResult(inflate(&FZStream, Z_NO_FLUSH));
    // A stream that asks for a preset dictionary would ask again on every call without moving.
    if (FLastResult == Z_NEED_DICT) throw EZDecompressionError(Z_NEED_DICT);
  }
  if (FLastResult == Z_STREAM_END && FZStream.avail_in > 0) {
    // Hands back input read past the end: if the stream ends 300 bytes into a block of 65536, the
    // source moves back 65236.
    FSource->Seek(-static_cast<Int64>(FZStream.avail_in), soCurrent);
    FStreamPos = FSource->Position();
    // Keeps a further Read after the end from moving the source back a second time.
    FZStream.avail_in = 0;
  }
  return count - static_cast<Longint>(FZStream.avail_out);
}

Longint TZDecompressionStream::Write(const void*, Longint) { throw EZDecompressionError(SZInvalidOperation); }

Longint TZDecompressionStream::Seek(Longint offset, Word origin) {
  const uLong produced = FZStream.total_out;
  Byte scratch[SkipBlock];
  if (offset == 0 && origin == soFromBeginning) {
    CheckInflateResult(inflateReset(&FZStream));
    FSource->SetPosition(FStartPos);
    Begin();
  } else if ((origin == soFromCurrent && offset >= 0) ||
             (origin == soFromBeginning && offset >= 0 && static_cast<uLong>(offset) >= produced)) {
    // With 40 bytes produced, a seek to 100 from the beginning skips 60. A distance of 20000 takes
    // two blocks of 8192, then 3616.
    Longint distance = origin == soFromCurrent ? offset : offset - ToLongint(produced);
    for (; distance >= SkipBlock; distance -= SkipBlock) ReadBuffer(scratch, SkipBlock);
    ReadBuffer(scratch, distance);
  } else if (offset == 0 && origin == soFromEnd) {
    while (Read(scratch, SkipBlock) != 0) {
    }
  } else {
    throw EZDecompressionError(SZInvalidOperation);
  }
  return ToLongint(FZStream.total_out);
}

void TZDecompressionStream::ExpectEnd() {
  Byte extra;
  // After exactly the expected bytes the checksum may still be unread; asking for one more byte
  // makes zlib process it, so Ended can become true.
  if (Read(&extra, 1) != 0) throw EZDecompressionError(Z_DATA_ERROR);
  // zlib's own answer for input that stops before the stream's end.
  if (!Ended()) throw EZDecompressionError(Z_BUF_ERROR);
}

}  // namespace tk
