// The gzip member framing and the deflate hand-over of the content-coding base.
#include "net/core/ZLibCompressorBase.h"

#include <array>

#include "net/core/Bytes.h"
#include "net/core/Exceptions.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

const char* const SNetGzipTruncated = "The gzip body ends inside its header or trailer.";
const char* const SNetGzipBadTrailer = "The gzip body's checksum or length does not match its data.";
const char* const SNetGzipTrailingData = "The gzip body holds data after its last member.";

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

// The CRC-32 of RFC 1952 (reflected polynomial 0xEDB88320), continued from `crc`.
Cardinal UpdateCrc32(Cardinal crc, const Byte* data, size_t count) {
  static const std::array<Cardinal, 256> table = [] {
    std::array<Cardinal, 256> t{};
    for (Cardinal n = 0; n < 256; ++n) {
      Cardinal c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Passes the header of the member at the input's position and leaves the position on its deflate data.
// Nothing is changed when the header or the room for a trailer after it is missing.
void SkipGzipHeader(TStream* input, Int64 size) {
  const Int64 start = input->Position();
  if (size - start < kFixedHeaderSize) RaiseTruncated();
  Byte flags = 0;
  input->Seek(start + 3, soBeginning);
  input->ReadBuffer(&flags, 1);
  Int64 pos = input->Seek(start + kFixedHeaderSize, soBeginning);
  if (flags & kFlagExtra) {
    Byte length[2];
    if (size - pos < 2) RaiseTruncated();
    input->ReadBuffer(length, 2);
    pos += 2 + Int64{LoadU16LE(length)};
    if (pos > size) RaiseTruncated();
    input->Seek(pos, soBeginning);
  }
  if (flags & kFlagName) SkipZeroTerminated(input);
  if (flags & kFlagComment) SkipZeroTerminated(input);
  pos = input->Position();
  if (flags & kFlagHeaderCrc) pos += 2;
  if (size - pos < kTrailerSize) RaiseTruncated();
  input->Seek(pos, soBeginning);
}

}  // namespace

void TNetZLibCompressorBase::DecompressDeflate(TStream* input, TStream* output) {
  NetAssert(input != nullptr, "DecompressDeflate: no input stream");
  InflateStream(input, output);
}

void TNetZLibCompressorBase::DecompressGzip(TStream* input, TStream* output) {
  NetAssert(input != nullptr, "DecompressGzip: no input stream");
  const Int64 size = input->Size();
  // A body may hold several members one after the other: each is inflated and checked against its
  // trailer, and the output gets their data in order.
  for (bool first = true; first || input->Position() < size; first = false) {
    // The identification bytes of the first member are not compared: any body offered as gzip is read as
    // one. After a member, only another member may follow.
    if (!first) {
      Byte id[2] = {0, 0};
      if (input->Read(id, 2) != 2 || id[0] != 0x1F || id[1] != 0x8B)
        throw ENetException(SNetGzipTrailingData);
      input->Seek(Int64{-2}, soCurrent);
    }
    SkipGzipHeader(input, size);
    // The header's last two bytes become a zlib header (deflate, 32 KiB window, default level) in place.
    static const Byte zlibHeader[2] = {0x78, 0x9C};
    const Int64 pos = input->Position();
    input->Seek(pos - 2, soBeginning);
    input->WriteBuffer(zlibHeader, 2);
    input->Seek(pos - 2, soBeginning);
    TMemoryStream member;
    InflateStream(input, &member);
    Byte trailer[kTrailerSize];
    if (input->Read(trailer, kTrailerSize) != kTrailerSize) RaiseTruncated();
    const auto* data = static_cast<const Byte*>(member.Memory());
    const Cardinal crc = UpdateCrc32(0, data, static_cast<size_t>(member.Size()));
    // The length is kept modulo 2^32.
    if (LoadU32LE(trailer) != crc || LoadU32LE(trailer + 4) != static_cast<Cardinal>(member.Size()))
      throw ENetException(SNetGzipBadTrailer);
    if (output && member.Size() > 0)
      output->WriteBuffer(member.Memory(), static_cast<Longint>(member.Size()));
  }
}

}  // namespace tk
