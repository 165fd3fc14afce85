// The gzip header skip and the deflate hand-over of the content-coding base.
#include "net/core/ZLibCompressorBase.h"

#include "net/core/Bytes.h"
#include "net/core/Exceptions.h"

namespace tk {

const char* const SNetGzipTruncated = "The gzip body ends inside its header or trailer.";

TK_IMPLEMENT_CLASS(TNetZLibCompressorBase, TNetBaseComponent)

namespace {

// RFC 1952 header flags.
constexpr Byte kFlagHeaderCrc = 2;
constexpr Byte kFlagExtra = 4;
constexpr Byte kFlagName = 8;
constexpr Byte kFlagComment = 16;
constexpr Int64 kFixedHeaderSize = 10;
constexpr Int64 kTrailerSize = 8;  // CRC-32 and length

[[noreturn]] void RaiseTruncated() { throw ENetException(SNetGzipTruncated); }

// Passes a zero-terminated field byte by byte; the end of the stream before the zero is a truncation.
void SkipZeroTerminated(TStream* input) {
  Byte b = 0;
  do {
    if (input->Read(&b, 1) != 1) RaiseTruncated();
  } while (b != 0);
}

}  // namespace

void TNetZLibCompressorBase::DecompressDeflate(TStream* input, TStream* output) {
  NetAssert(input != nullptr, "DecompressDeflate: no input stream");
  InflateStream(input, output);
}

void TNetZLibCompressorBase::DecompressGzip(TStream* input, TStream* output) {
  NetAssert(input != nullptr, "DecompressGzip: no input stream");
  const Int64 size = input->Size();
  const Int64 start = input->Position();
  // The identification bytes and the method are not compared: any body offered as gzip is read as one.
  if (size - start < kFixedHeaderSize) RaiseTruncated();
  Byte flags = 0;
  input->Seek(start + 3, soBeginning);
  input->ReadBuffer(&flags, 1);
  Int64 pos = input->Seek(start + kFixedHeaderSize, soBeginning);
  if (flags & kFlagExtra) {
    Byte length[2];
    if (size - pos < 2) RaiseTruncated();
    input->ReadBuffer(length, 2);
    pos += 2 + (Int64(length[0]) | Int64(length[1]) << 8);
    if (pos > size) RaiseTruncated();
    input->Seek(pos, soBeginning);
  }
  if (flags & kFlagName) SkipZeroTerminated(input);
  if (flags & kFlagComment) SkipZeroTerminated(input);
  pos = input->Position();
  if (flags & kFlagHeaderCrc) pos += 2;
  if (size - pos < kTrailerSize) RaiseTruncated();

  // The header's last two bytes become a zlib header (deflate, 32 KiB window, default level) in place.
  static const Byte zlibHeader[2] = {0x78, 0x9C};
  input->Seek(pos - 2, soBeginning);
  input->WriteBuffer(zlibHeader, 2);
  input->Seek(pos - 2, soBeginning);
  input->SetSize(size - kTrailerSize);
  InflateStream(input, output);
}

}  // namespace tk
