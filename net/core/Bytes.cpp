// Byte-array routines: counting, copying, fixed-width values, hexadecimal text and stream transfers.
#include "net/core/Bytes.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Holds the range arithmetic that the byte-array routines share. Optional counts pass through
// Clip, which turns a negative count into everything that is left and cuts an oversized one, so
// appending, slicing, hex text and stream writes take what is available. Copies, fills and
// fixed-width reads and stores go through RequireRange instead and raise rather than shorten. No
// state is kept between calls; arrays and streams belong to the caller.
TK_IMPLEMENT_CLASS(TNetReadFileExclusiveStream, TFileStream)

void NetAssert(bool condition, std::string_view what) { Assert(condition, what, "NetCore", 0); }

namespace {

// Takes the remainder as Int64, so that an index past the end arrives as a negative number and
// becomes 0 instead of wrapping. With 6 items left, count -1 gives 6, 20 gives 6 and 4 gives 4.
int Clip(Int64 available, int count) {
  if (available < 0) available = 0;
  // More items than an int can count are reported as the largest int, so "all" may then be less
  // than the whole.
  if (count < 0) return static_cast<int>(std::min<Int64>(available, std::numeric_limits<int>::max()));
  return static_cast<int>(std::min<Int64>(available, count));
}

// The range [index, index + count) must lie inside the array.
void RequireRange(const TNetBytes& bytes, Int64 index, Int64 count, std::string_view what) {
  NetAssert(FitsWithin(index, count, bytes.size()), what);
}

}  // namespace

int AvailableTextCount(std::string_view text, int count, int index) {
  NetAssert(index >= 1, "AvailableTextCount: index below 1");
  // The + 1 counts the character at index itself: 5 characters from position 2 leave 4, and
  // position 6 leaves 0.
  return Clip(static_cast<Int64>(text.size()) - index + 1, count);
}

int AvailableByteCount(const TNetBytes& bytes, int count, int index) {
  NetAssert(index >= 0, "AvailableByteCount: negative index");
  return Clip(static_cast<Int64>(bytes.size()) - index, count);
}

Int64 AvailableStreamCount(TStream* stream, Int64 count) {
  const Int64 available = std::max<Int64>(stream->Size() - stream->Position(), 0);
  return count < 0 ? available : std::min(available, count);
}

void CopyByteRange(const TNetBytes& source, int sourceIndex, TNetBytes& dest, int destIndex, int count) {
  // Returns before the range checks, so a count of 0 or less does not raise, whatever the indexes;
  // a negative count does not mean all here.
  if (count <= 0) return;
  RequireRange(source, sourceIndex, count, "CopyByteRange: source range");
  RequireRange(dest, destIndex, count, "CopyByteRange: destination range");
  // memmove, since source and dest may be the same array with overlapping ranges.
  std::memmove(dest.data() + destIndex, source.data() + sourceIndex, static_cast<size_t>(count));
}

void AppendByteRange(TNetBytes& bytes, const TNetBytes& source, int index, int count) {
  const int n = AvailableByteCount(source, count, index);
  // Ends here for an index at or past the end, before an iterator beyond the array could be
  // formed.
  if (n == 0) return;
  bytes.insert(bytes.end(), source.begin() + index, source.begin() + index + n);
}

void AppendOneByte(TNetBytes& bytes, Byte b) { bytes.push_back(b); }

void FillByteArray(TNetBytes& bytes, int count, Byte value) {
  if (count <= 0) return;
  RequireRange(bytes, 0, count, "FillByteArray: count");
  std::fill_n(bytes.begin(), count, value);
}

TNetBytes ByteSubArray(const TNetBytes& bytes, int count, int index) {
  const int n = AvailableByteCount(bytes, count, index);
  return TNetBytes(bytes.begin() + index, bytes.begin() + index + n);
}

TNetBytes MemoryToByteArray(const void* memory, size_t size) {
  const Byte* p = static_cast<const Byte*>(memory);
  return size ? TNetBytes(p, p + size) : TNetBytes();
}

void ByteArrayToMemory(const TNetBytes& bytes, void* memory, int count) {
  if (count <= 0) return;
  // Only the array's length can be checked; the caller must provide count writable bytes at
  // memory.
  RequireRange(bytes, 0, count, "ByteArrayToMemory: count");
  std::memcpy(memory, bytes.data(), static_cast<size_t>(count));
}

AnsiString ByteArrayToRawText(const TNetBytes& bytes, int index, int count) {
  const int n = AvailableByteCount(bytes, count, index);
  return n ? AnsiString(reinterpret_cast<const char*>(bytes.data()) + index, static_cast<size_t>(n))
           : AnsiString();
}

TNetBytes RawTextToByteArray(std::string_view text) { return MemoryToByteArray(text.data(), text.size()); }

namespace {
template <class T>
TNetBytes ValueBytes(T value) {
  return MemoryToByteArray(&value, sizeof value);
}
template <class T>
T ValueAt(const TNetBytes& bytes, int index) {
  RequireRange(bytes, index, sizeof(T), "read beyond the byte array");
  T value;
  // Copied bytewise because the address at index need not be aligned for T.
  std::memcpy(&value, bytes.data() + index, sizeof value);
  return value;
}
template <class T>
void StoreAt(T value, TNetBytes& bytes, int index) {
  // A store does not grow the array: in 10 bytes a Cardinal fits at index 6 but raises at index 7.
  RequireRange(bytes, index, sizeof(T), "store beyond the byte array");
  std::memcpy(bytes.data() + index, &value, sizeof value);
}
}  // namespace

TNetBytes Int64ToByteArray(Int64 value) { return ValueBytes(value); }
TNetBytes UInt32ToByteArray(Cardinal value) { return ValueBytes(value); }
TNetBytes Int32ToByteArray(Longint value) { return ValueBytes(value); }
TNetBytes UInt16ToByteArray(Word value) { return ValueBytes(value); }
TNetBytes ByteToByteArray(Byte value) { return ValueBytes(value); }
Int64 ReadInt64At(const TNetBytes& bytes, int index) { return ValueAt<Int64>(bytes, index); }
Cardinal ReadUInt32At(const TNetBytes& bytes, int index) { return ValueAt<Cardinal>(bytes, index); }
Word ReadUInt16At(const TNetBytes& bytes, int index) { return ValueAt<Word>(bytes, index); }
void StoreUInt32At(Cardinal value, TNetBytes& bytes, int index) { StoreAt(value, bytes, index); }
void StoreUInt16At(Word value, TNetBytes& bytes, int index) { StoreAt(value, bytes, index); }

AnsiString ByteRangeToHex(const TNetBytes& bytes, int count, int index) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int n = AvailableByteCount(bytes, count, index);
  AnsiString out;
  out.reserve(static_cast<size_t>(n) * 2);
  for (int i = index; i < index + n; ++i) {
    // High half first: 0x3C gives digit 3 and then digit 12, the text 3C.
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

Int64 TNetStreamHelperTk::StreamReadInto(TStream* stream, TNetBytes& bytes, Int64 count, int offset) {
  NetAssert(stream != nullptr, "StreamReadInto: no stream");
  NetAssert(offset >= 0, "StreamReadInto: negative offset");
  // Never grow the array beyond what the stream can still deliver, whatever count the caller names.
  count = AvailableStreamCount(stream, count);
  if (count == 0) return 0;
  // One read moves at most what a Longint counts; larger requests are the caller's loop.
  const Longint n =
      static_cast<Longint>(std::min<Int64>(count, std::numeric_limits<Longint>::max() - offset));
  // The cap on n keeps offset + n within a Longint. With offset 10, count 100 and 20 bytes left in
  // the stream, n is 20 and a shorter array grows to 30.
  const size_t end = static_cast<size_t>(offset) + static_cast<size_t>(n);
  if (bytes.size() < end) bytes.resize(end);
  // Read may deliver fewer than n bytes and the array is not cut back, so the result, not the
  // array's size, tells how much was read.
  return stream->Read(bytes.data() + offset, n);
}

int TNetStreamHelperTk::StreamWriteFrom(TStream* stream, const TNetBytes& bytes, int count, int offset) {
  NetAssert(stream != nullptr, "StreamWriteFrom: no stream");
  const int n = AvailableByteCount(bytes, count, offset);
  if (n == 0) return 0;
  return stream->Write(bytes.data() + offset, n);
}

Int64 TNetStreamHelperTk::StreamSeekTo(TStream* stream, Int64 offset, TSeekOrigin origin) {
  return stream->Seek(offset, origin);
}

Int64 ReadByteArrayFromStream(TStream* stream, TNetBytes& bytes, Int64 count, int index) {
  return TNetStreamHelperTk::StreamReadInto(stream, bytes, count, index);
}

int WriteByteArrayToStream(TStream* stream, const TNetBytes& bytes, int count, int index) {
  return TNetStreamHelperTk::StreamWriteFrom(stream, bytes, count, index);
}

}  // namespace tk
