// TStringStream.
#include "toolkit/rtl/StringStream.h"

#include <algorithm>
#include <cstring>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
// Reads and writes a string in memory through the stream interface. Reading, writing, seeking and
// resizing share one position, which stays between 0 and the text's size; the unsigned subtraction
// data_.size() - position_ relies on that. WriteString goes through Write, while ReadString copies
// straight out of the text.
const char* const SStringStreamTooLong = "String stream too long";
}

TK_IMPLEMENT_CLASS(TStringStream, TStream)

Longint TStringStream::Read(void* buffer, Longint count) {
  if (count <= 0) return 0;
  // With 10 bytes and position 8, a request for 5 copies 2; at the end it copies 0.
  const size_t n = std::min(static_cast<size_t>(count), data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += n;
  return static_cast<Longint>(n);
}

Longint TStringStream::Write(const void* buffer, Longint count) {
  if (count <= 0) return 0;
  const size_t n = static_cast<size_t>(count);
  // Tested by subtraction, because position_ + n could wrap around.
  if (n > data_.max_size() - position_) throw EStreamError(SStringStreamTooLong);
  if (position_ + n > data_.size()) data_.resize(position_ + n);
  std::memcpy(data_.data() + position_, buffer, n);
  position_ += n;
  return count;
}

Int64 TStringStream::Seek(Int64 offset, TSeekOrigin origin) {
  const auto size = static_cast<Int64>(data_.size());
  const std::optional<Int64> base = SeekBase(origin, static_cast<Int64>(position_), size);
  if (!base) return static_cast<Int64>(position_);
  // Clamped offset first, so the sum cannot overflow.
  const Int64 target = *base + std::clamp(offset, -*base, size - *base);
  // With size 10 and base 4, offset -9 is clamped to -4 and gives 0; offset 20 is clamped to 6 and
  // gives 10.
  position_ = static_cast<size_t>(target);
  return target;
}

void TStringStream::SetSize(Int64 newSize) {
  if (newSize < 0 || static_cast<std::uint64_t>(newSize) > data_.max_size())
    throw EStreamError(SStringStreamTooLong);
  data_.resize(static_cast<size_t>(newSize));
  // After a cut the old position could lie past the end, and the next read's subtraction would
  // wrap.
  position_ = std::min(position_, data_.size());
}

AnsiString TStringStream::ReadString(Longint count) {
  if (count <= 0) return {};
  const size_t n = std::min(static_cast<size_t>(count), data_.size() - position_);
  AnsiString result = data_.substr(position_, n);
  position_ += n;
  return result;
}

void TStringStream::WriteString(const AnsiString& text) {
  // A text longer than a 32-bit count is written in pieces.
  for (size_t done = 0; done < text.size();) {
    const size_t n = std::min<size_t>(text.size() - done, 0x7FFFFFFF);
    Write(text.data() + done, static_cast<Longint>(n));
    done += n;
  }
}

}  // namespace tk
