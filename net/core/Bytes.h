// TNetBytes, the library's byte array, with the routines that count, copy, convert and stream byte ranges.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Indexed from 0; an empty array and an absent one are the same thing.
using TNetBytes = std::vector<Byte>;
using TNetWideChars = std::vector<WideChar>;

// How many of `count` items (all of them for a negative count) lie at or after `index`: texts count from
// position 1, arrays from index 0, streams from their position. A precondition failure (index below
// its base) raises EAssertionFailed.
int AvailableTextCount(std::string_view text, int count, int index);
int AvailableByteCount(const TNetBytes& bytes, int count, int index);
Int64 AvailableStreamCount(TStream* stream, Int64 count);

void CopyByteRange(const TNetBytes& source, int sourceIndex, TNetBytes& dest, int destIndex, int count);
void AppendByteRange(TNetBytes& bytes, const TNetBytes& source, int index = 0, int count = -1);
void AppendOneByte(TNetBytes& bytes, Byte b);
void FillByteArray(TNetBytes& bytes, int count, Byte value);
TNetBytes ByteSubArray(const TNetBytes& bytes, int count, int index);
TNetBytes MemoryToByteArray(const void* memory, size_t size);
void ByteArrayToMemory(const TNetBytes& bytes, void* memory, int count);
// The bytes of the range as the characters of a text, one to one.
AnsiString ByteArrayToRawText(const TNetBytes& bytes, int index = 0, int count = -1);
TNetBytes RawTextToByteArray(std::string_view text);

// Fixed-width values in host order (little-endian on every target of the system).
TNetBytes Int64ToByteArray(Int64 value);
TNetBytes UInt32ToByteArray(Cardinal value);
TNetBytes Int32ToByteArray(Longint value);
TNetBytes UInt16ToByteArray(Word value);
TNetBytes ByteToByteArray(Byte value);
Int64 ReadInt64At(const TNetBytes& bytes, int index);
Cardinal ReadUInt32At(const TNetBytes& bytes, int index);
Word ReadUInt16At(const TNetBytes& bytes, int index);
void StoreUInt32At(Cardinal value, TNetBytes& bytes, int index);
void StoreUInt16At(Word value, TNetBytes& bytes, int index);
// Two upper-case hexadecimal digits per byte of the range.
AnsiString ByteRangeToHex(const TNetBytes& bytes, int count = -1, int index = 0);
inline Word LittleEndian16(Word v) { return v; }
inline Cardinal LittleEndian32(Cardinal v) { return v; }

// Streams and byte arrays. StreamReadInto grows the array to offset + count when shorter and returns the
// bytes read; a negative count reads to the end. StreamWriteFrom writes the available range.
struct TNetStreamHelperTk {
  static Int64 StreamReadInto(TStream* stream, TNetBytes& bytes, Int64 count = -1, int offset = 0);
  static int StreamWriteFrom(TStream* stream, const TNetBytes& bytes, int count = -1, int offset = 0);
  static Int64 StreamSeekTo(TStream* stream, Int64 offset, TSeekOrigin origin);
};
Int64 ReadByteArrayFromStream(TStream* stream, TNetBytes& bytes, Int64 count = -1, int index = 0);
int WriteByteArrayToStream(TStream* stream, const TNetBytes& bytes, int count = -1, int index = 0);

// A file opened for reading while others may read it too but not write it.
class TNetReadFileExclusiveStream : public TFileStream {
  TK_CLASS(TNetReadFileExclusiveStream)
  explicit TNetReadFileExclusiveStream(const AnsiString& fileName)
      : TFileStream(fileName, fmOpenRead | fmShareDenyWrite) {}
};

// Raises EAssertionFailed naming the net unit when `condition` fails.
void NetAssert(bool condition, std::string_view what);

}  // namespace tk
