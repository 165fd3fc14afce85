// The gzip member framing and the deflate hand-over of the content-coding base.
#include "net/core/ZLibCompressorBase.h"

#include <algorithm>
#include <array>

#include "net/core/Bytes.h"
#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

const char* const SNetGzipTruncated = "The gzip body ends inside its header or trailer.";
const char* const SNetGzipBadTrailer = "The gzip body's checksum or length does not match its data.";
const char* const SNetGzipTrailingData = "The gzip body holds data after its last member.";
const char* const SNetInflatedTooLarge = "The decoded body exceeds the limit of %s bytes.";

TK_IMPLEMENT_CLASS(TNetZLibCompressorBase, TNetBaseComponent)
TK_PROPERTIES(TNetZLibCompressorBase, TK_PROPERTY(MaxInflatedSize, MaxInflatedSize, MaxInflatedSize,
                                                  TK_DEFAULT(TNetZLibCompressorBase::DefaultMaxInflatedSize)))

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
  // Through a plain pointer: every body byte passes here, and an unoptimised build calls the array's
  // operator[] for each (a 256 MiB body spent half its inflation there).
  const Cardinal* entries = table.data();
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = entries[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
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

// The inflated bytes on their way to the caller's stream (or to nowhere): counted against the limit
// of the whole body, and each member's length and CRC-32 kept for its trailer.
class TInflatedOutput : public TStream {
 public:
  TInflatedOutput(TStream* target, Int64 limit)
      : FTarget(target),
        FMemory(dynamic_cast<TMemoryStream*>(target)),
        FLimit(limit),
        FMost(target ? target->Position() + limit : 0) {}

  Longint Read(void*, Longint) override { return 0; }
  Longint Write(const void* buffer, Longint count) override {
    if (count <= 0) return 0;
    // The output gets all that fits, so that it ends exactly at the limit.
    const Longint taken = static_cast<Longint>(std::min<Int64>(count, FLimit - FTotal));
    FTotal += taken;
    FMemberSize += taken;
    FMemberCrc = UpdateCrc32(FMemberCrc, static_cast<const Byte*>(buffer), static_cast<size_t>(taken));
    if (FMemory && taken > 0) MakeRoom(taken);
    if (FTarget && taken > 0) FTarget->WriteBuffer(buffer, taken);
    if (taken < count) throw ENetException(FormatEnglish(SNetInflatedTooLarge, {IntToStr(FLimit)}));
    return count;
  }
  using TStream::Seek;
  Int64 Seek(Int64, TSeekOrigin) override { return FTotal; }

  void StartMember() {
    FMemberSize = 0;
    FMemberCrc = 0;
  }
  Int64 MemberSize() const { return FMemberSize; }
  Cardinal MemberCrc() const { return FMemberCrc; }

 private:
  // A memory stream grows by moving its block into a larger one, both held while the bytes move. So the
  // room grows by half as the body inflates: an honest body takes about what it holds, and needs no block
  // of the limit's size, which a 32-bit process may not find in one piece. Room past half the limit goes
  // to the limit at once, since growing again from there would hold the old block and its copy, the limit
  // and more.
  void MakeRoom(Int64 count) {
    const Int64 end = FMemory->Position() + count;
    const Int64 capacity = FMemory->Capacity();
    if (end <= capacity) return;
    Int64 room = std::max(end, capacity + capacity / 2);
    if (room - (FMost - FLimit) > FLimit / 2) room = std::max(end, FMost);
    FMemory->Reserve(room);
  }

  TStream* FTarget;        // borrowed; null drops the data
  TMemoryStream* FMemory;  // the target when it is a memory stream
  Int64 FLimit;
  Int64 FMost;  // the end of the target's data at the limit
  Int64 FTotal = 0;
  Int64 FMemberSize = 0;
  Cardinal FMemberCrc = 0;
};

}  // namespace

void TNetZLibCompressorBase::DecompressDeflate(TStream* input, TStream* output) {
  NetAssert(input != nullptr, "DecompressDeflate: no input stream");
  TInflatedOutput limited(output, MaxInflatedSize);
  InflateStream(input, &limited);
}

void TNetZLibCompressorBase::DecompressGzip(TStream* input, TStream* output) {
  NetAssert(input != nullptr, "DecompressGzip: no input stream");
  const Int64 size = input->Size();
  TInflatedOutput limited(output, MaxInflatedSize);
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
    limited.StartMember();
    InflateStream(input, &limited);
    Byte trailer[kTrailerSize];
    if (input->Read(trailer, kTrailerSize) != kTrailerSize) RaiseTruncated();
    // The length is kept modulo 2^32.
    if (LoadU32LE(trailer) != limited.MemberCrc() ||
        LoadU32LE(trailer + 4) != static_cast<Cardinal>(limited.MemberSize()))
      throw ENetException(SNetGzipBadTrailer);
  }
}

}  // namespace tk
