// The UTF-8 check of 8-bit text, whole or streamed in blocks.
#include "toolkit/rtl/Utf8Detection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

constexpr bool IsContinuation(Byte b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at p[0] of the `count` bytes there; 0 when the bytes are
// not one, or when the character runs past them.
size_t WellFormedLengthAt(const Byte* p, size_t count) {
  const Byte b = p[0];
  if (b < 0x80) return 1;
  size_t n;
  Byte low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (count < n || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < n; ++i)
    if (!IsContinuation(p[i])) return 0;
  return n;
}

// The verdict over pieces of one text. A character that the end of a piece cuts is left for the next.
class TUtf8Scan {
 public:
  // Scans data[0, count) and returns how many bytes it took; the rest, the start of a cut character,
  // leads the next piece. `last` says no piece follows.
  size_t Feed(const Byte* data, size_t count, bool last) {
    size_t i = 0;
    while (i < count && valid_) {
      if (data[i] < 0x80) {
        ++i;
        continue;
      }
      const size_t length = WellFormedLengthAt(data + i, count - i);
      if (length == 0) {
        // A character is at most four bytes long: a shorter rest may be cut, unless nothing follows.
        if (last || count - i >= 4) valid_ = false;
        break;
      }
      wide_ = true;
      i += length;
    }
    if (last && i != count) valid_ = false;
    return i;
  }
  bool Valid() const { return valid_; }
  bool Verdict() const { return valid_ && wide_; }

 private:
  bool valid_ = true;
  bool wide_ = false;
};

constexpr size_t kBlockSize = 32768;

}  // namespace

bool IsUtf8Text(std::string_view bytes) {
  TUtf8Scan scan;
  scan.Feed(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), true);
  return scan.Verdict();
}

bool StreamIsUtf8Text(TStream* stream) {
  const Int64 start = stream->Position();
  std::vector<Byte> block(kBlockSize + 4);
  size_t carried = 0;  // the start of a character cut by the block before, moved to the front
  TUtf8Scan scan;
  for (;;) {
    const Longint n = stream->Read(block.data() + carried, static_cast<Longint>(kBlockSize));
    const size_t count = carried + static_cast<size_t>(std::max<Longint>(n, 0));
    const bool last = n <= 0;
    const size_t taken = scan.Feed(block.data(), count, last);
    if (last || !scan.Valid()) break;
    carried = count - taken;
    std::memmove(block.data(), block.data() + taken, carried);
  }
  stream->Seek(start, soBeginning);
  return scan.Verdict();
}

}  // namespace tk
