// The UTF-8 check of 8-bit text, whole or streamed in blocks.
#include "toolkit/rtl/Utf8Detection.h"

#include <cstdint>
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

constexpr size_t kBlockSize = 32768;

}  // namespace

void TUtf8TextCheck::Feed(const Byte* data, size_t count) {
  size_t i = 0;
  // First the rest of a character the last piece cut; a character is at most four bytes long.
  while (valid_ && carried_ > 0 && i < count) {
    carry_[carried_++] = data[i++];
    if (WellFormedLengthAt(carry_, carried_) > 0) {
      wide_ = true;
      carried_ = 0;
    } else if (carried_ == sizeof carry_) {
      valid_ = false;
    }
  }
  while (valid_ && i < count) {
    // Runs of ASCII, most of any text, eight bytes a step.
    for (std::uint64_t w; count - i >= 8; i += 8) {
      std::memcpy(&w, data + i, 8);
      if (w & 0x8080808080808080u) break;
    }
    if (i == count) break;
    if (data[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t length = WellFormedLengthAt(data + i, count - i);
    if (length == 0) {
      // Fewer bytes than a character may have are left for the next piece to complete.
      if (count - i >= sizeof carry_) {
        valid_ = false;
      } else {
        carried_ = count - i;
        std::memcpy(carry_, data + i, carried_);
      }
      return;
    }
    wide_ = true;
    i += length;
  }
}

bool IsUtf8Text(std::string_view bytes) {
  TUtf8TextCheck check;
  check.Feed(reinterpret_cast<const Byte*>(bytes.data()), bytes.size());
  return check.Verdict();
}

bool StreamIsUtf8Text(TStream* stream) {
  const Int64 start = stream->Position();
  std::vector<Byte> block(kBlockSize);
  TUtf8TextCheck check;
  for (Longint n = stream->Read(block.data(), static_cast<Longint>(kBlockSize)); n > 0 && !check.Failed();
       n = stream->Read(block.data(), static_cast<Longint>(kBlockSize)))
    check.Feed(block.data(), static_cast<size_t>(n));
  stream->Seek(start, soBeginning);
  return check.Verdict();
}

}  // namespace tk
