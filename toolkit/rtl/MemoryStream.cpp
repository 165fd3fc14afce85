// TCustomMemoryStream and TMemoryStream.
#include "toolkit/rtl/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"

namespace tk {

namespace {
// Streams over one contiguous block: the base class reads, seeks and saves through a raw pointer
// and a size, while the descendant keeps the bytes in a vector. Writes past the end and SetSize go
// through Resize, which sets the pointer again because the vector may have moved its bytes;
// Reserve does so too. Reads, writes and seeks share one position, which may lie past the end.
const char* const SMemoryStreamError = "Out of memory while expanding memory stream";
const char* const SSeekBeforeStart = "Stream position before the beginning";

template <class String>
void SaveFile(TCustomMemoryStream& self, const String& fileName) {
  TFileStream file(fileName, fmCreate);
  self.SaveToStream(&file);
}
}  // namespace

TK_IMPLEMENT_CLASS(TCustomMemoryStream, TStream)
TK_IMPLEMENT_CLASS(TMemoryStream, TCustomMemoryStream)

Longint TCustomMemoryStream::Read(void* buffer, Longint count) {
  // The position test also keeps the subtraction below positive when the position lies past the
  // end.
  if (count <= 0 || position_ >= size_) return 0;
  const auto n = static_cast<Longint>(std::min<Int64>(count, size_ - position_));
  std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

Int64 TCustomMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  const std::optional<Int64> base = SeekBase(origin, position_, size_);
  // Without a base the position stays put and is returned; nothing is raised.
  if (!base) return position_;
  Int64 target;
  // The sum goes into a local first, so a raise leaves the position untouched.
  if (__builtin_add_overflow(*base, offset, &target) || target < 0) throw EStreamError(SSeekBeforeStart);
  position_ = target;
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
  // WriteBuffer takes 32-bit counts; a larger block goes in pieces.
  for (Int64 done = 0; done < size_;) {
    // A block of 5368709120 bytes goes in three pieces: 2147483647 twice, then 1073741826.
    const auto n = static_cast<Longint>(std::min<Int64>(size_ - done, std::numeric_limits<Longint>::max()));
    stream->WriteBuffer(memory_ + done, n);
    done += n;
  }
}

void TCustomMemoryStream::SaveToFile(const AnsiString& fileName) { SaveFile(*this, fileName); }
void TCustomMemoryStream::SaveToFile(const WideString& fileName) { SaveFile(*this, fileName); }

void TMemoryStream::Resize(Int64 newSize) {
  if (newSize < 0 || static_cast<std::uint64_t>(newSize) > data_.max_size())
    throw EStreamError(SMemoryStreamError);
  try {
    data_.resize(static_cast<size_t>(newSize));
  } catch (const std::bad_alloc&) {
    throw EStreamError(SMemoryStreamError);
  } catch (const std::length_error&) {
    throw EStreamError(SMemoryStreamError);
  }
  SetPointer(data_.data(), newSize);
}

void TMemoryStream::Reserve(Int64 capacity) {
  // A negative request ends here too, since the capacity is at least 0.
  if (capacity <= Capacity()) return;
  if (static_cast<std::uint64_t>(capacity) > data_.max_size()) throw EStreamError(SMemoryStreamError);
  try {
    data_.reserve(static_cast<size_t>(capacity));
  } catch (const std::bad_alloc&) {
    throw EStreamError(SMemoryStreamError);
  } catch (const std::length_error&) {
    throw EStreamError(SMemoryStreamError);
  }
  // Only the address can have changed; the reserved bytes stay outside the readable size.
  SetPointer(data_.data(), size_);
}

Longint TMemoryStream::Write(const void* buffer, Longint count) {
  if (count <= 0) return 0;
  Int64 end;
  if (__builtin_add_overflow(position_, Int64{count}, &end)) throw EStreamError(SMemoryStreamError);
  // With size 4 and position 10, writing 3 bytes grows the block to 13: Resize zeroes bytes 4 to 9
  // and the copy fills 10 to 12.
  if (end > size_) Resize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

void TMemoryStream::SetSize(Int64 newSize) {
  Resize(newSize);
  // Resize has refused a negative size by now, so the position cannot drop below 0.
  position_ = std::min(position_, newSize);
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear alone would keep the capacity.
  data_.shrink_to_fit();
  SetPointer(nullptr, 0);
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  stream->SetPosition(0);
  const Int64 size = stream->Size();
  // The old content is given up before the first read, so a read that raises does not bring it
  // back.
  SetSize(size);
  for (Int64 done = 0; done < size;) {
    const auto n = static_cast<Longint>(std::min<Int64>(size - done, std::numeric_limits<Longint>::max()));
    stream->ReadBuffer(data_.data() + done, n);
    done += n;
  }
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TMemoryStream::LoadFromFile(const WideString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

}  // namespace tk
