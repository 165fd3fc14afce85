// The JSON text sinks.
#include "json/JsonWriter.h"

#include <algorithm>
#include <array>

#include "json/JsonGuard.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {
// Units converted to bytes per round, so that a long text needs no buffer of its size.
constexpr Longint kChunkUnits = 2048;
}  // namespace

Longint TJsonWriterString::WriteChars(const WideChar* chars, Longint count) {
  if (count <= 0) return count;
  return JsonNoThrow(Longint(-1), [&] {
    const size_t n = static_cast<size_t>(count);
    const size_t position = buffer_.size();
    // The next capacity is at least double the last one, so many small writes cause few
    // reallocations. With 30 units held of 32, a write of 2 makes it max(64, 40) = 64; a first
    // write of 100 makes it max(64, 108) = 108.
    if (n >= capacity_ - position) {
      capacity_ = std::max(capacity_ * 2, n + position + 8);
      buffer_.reserve(capacity_);
    }
    buffer_.append(chars, n);
    return count;
  });
}

void TJsonWriterStringStage::Flush() {
  sink_->Append({block_, used_});
  used_ = 0;
}

// Reached when the piece exceeds the room left. The gathered text goes out first, or the sink
// would get the pieces out of order. With 4000 units held, a piece of 200 starts a new block,
// while one of 5000 skips the block.
void TJsonWriterStringStage::AppendLong(std::u16string_view s) {
  Flush();
  if (s.size() > kBlockUnits) return sink_->Append(s);
  std::copy(s.begin(), s.end(), block_);
  used_ = s.size();
}

void TJsonUtf8WriterStage::Flush() {
  sink_->AppendUtf8({block_, used_});
  used_ = 0;
}

Longint TJsonUtf8WriterString::WriteChars(const WideChar* chars, Longint count) {
  if (count <= 0) return count;
  return JsonNoThrow(Longint(-1), [&] {
    Append({chars, static_cast<size_t>(count)});
    return count;
  });
}

void TJsonUtf8WriterString::ResetOutput() {
  text_.clear();
  used_ = 0;
  // A half kept here would otherwise come out at the head of the next text.
  pendingHigh_ = 0;
}

void TJsonUtf8WriterString::Append(std::u16string_view s) {
  if (s.empty()) return;
  if (pendingHigh_) {
    const WideChar pair[2] = {pendingHigh_, s.front()};
    pendingHigh_ = 0;
    const bool joined = platform::IsLowSurrogate(s.front());
    // Without a low half to follow, only the waiting unit is encoded, as a lone half, and the
    // front of s stays for the code below.
    EncodeInBlocks({pair, joined ? 2u : 1u});
    if (joined) s.remove_prefix(1);
  }
  // A high half at the end may have its partner in the next write, so it waits. The piece may be
  // empty by now, if its one unit completed the pair above.
  if (!s.empty() && platform::IsHighSurrogate(s.back())) {
    pendingHigh_ = s.back();
    s.remove_suffix(1);
  }
  EncodeInBlocks(s);
}

void TJsonUtf8WriterString::AppendUtf8(std::string_view utf8) {
  if (pendingHigh_) EncodeLoneHigh();
  // The block holds text written earlier, so it has to reach text_ before these bytes do.
  Flush();
  text_.append(utf8);
}

const UTF8String& TJsonUtf8WriterString::Text() {
  if (pendingHigh_) EncodeLoneHigh();
  Flush();
  return text_;
}

void TJsonUtf8WriterString::EncodeInBlocks(std::u16string_view s) {
  // A piece goes in as much as the room left surely takes (most units take one byte of the three they
  // may, so a block fills before it is handed on), never cut between the halves of a pair.
  constexpr size_t kLeastUnits = 64;
  while (!s.empty()) {
    if (kBlockBytes - used_ < kLeastUnits * kUtf8BytesPerUnit + kUtf8Slack) Flush();
    size_t take = std::min(s.size(), (kBlockBytes - used_ - kUtf8Slack) / kUtf8BytesPerUnit);
    // A cut piece has at least 64 units after the check above, so giving one back still leaves
    // progress. A high half that ends s itself is not held back here.
    if (take < s.size() && platform::IsHighSurrogate(s[take - 1])) --take;
    used_ = static_cast<size_t>(UTF8EncodeInto(s.substr(0, take), block_ + used_) - block_);
    s.remove_prefix(take);
  }
}

void TJsonUtf8WriterString::EncodeLoneHigh() {
  const WideChar lone = pendingHigh_;
  pendingHigh_ = 0;
  // Append would only store the half as pending again; EncodeInBlocks encodes it.
  EncodeInBlocks({&lone, 1});
}

void TJsonUtf8WriterString::Flush() {
  text_.append(block_, used_);
  used_ = 0;
}

void TJsonWriterStream::ResetOutput() {
  // This also drops whatever the stream held before the writer was given it.
  JsonNoThrow([&] { stream_->SetSize(0); });
}

Longint TJsonWriterStream::WriteBytes(const Byte* bytes, Longint count) {
  // A short write counts as a failure and is not continued.
  return JsonNoThrow(Longint(-1),
                     [&] { return stream_->Write(bytes, count) == count ? count : Longint(-1); });
}

Longint TJsonAnsiWriterStream::WriteChars(const WideChar* chars, Longint count) {
  std::array<Byte, kChunkUnits> bytes;
  Longint written = 0;
  while (written < count) {
    // 5000 units go out as 2048, 2048 and 904.
    const Longint n = std::min(count - written, kChunkUnits);
    for (Longint i = 0; i < n; ++i) bytes[size_t(i)] = Byte(chars[written + i]);
    if (WriteBytes(bytes.data(), n) < 0) return -1;
    written += n;
  }
  return written;
}

Longint TJsonUnicodeWriterStream::WriteChars(const WideChar* chars, Longint count) {
  std::array<Byte, 2 * kChunkUnits> bytes;
  Longint written = 0;
  while (written < count) {
    const Longint n = std::min(count - written, kChunkUnits);
    for (Longint i = 0; i < n; ++i) StoreU16LE(&bytes[size_t(2 * i)], chars[written + i]);
    if (WriteBytes(bytes.data(), 2 * n) < 0) return -1;
    written += n;
  }
  // The result is in bytes, 6 for 3 units, where the 8-bit sinks return units. The value writer
  // tests it only for being negative.
  return 2 * written;
}

Longint TJsonWriterSock::WriteChars(const WideChar* chars, Longint count) {
  std::array<Byte, kChunkUnits> bytes;
  Longint written = 0;
  while (written < count) {
    const Longint n = std::min(count - written, kChunkUnits);
    for (Longint i = 0; i < n; ++i) bytes[size_t(i)] = Byte(chars[written + i]);
    // A send may take fewer bytes than offered: keep sending the rest.
    for (Longint sent = 0; sent < n;) {
      const Longint r = JsonNoThrow(Longint(-1), [&] { return send_(bytes.data() + sent, n - sent); });
      // Zero has to fail too, or the loop would never end, and a result above what was offered
      // would carry sent past n.
      if (r <= 0 || r > n - sent) return -1;
      sent += r;
      // Counted per send, so the size includes bytes accepted before a later failure.
      size_ += r;
    }
    written += n;
  }
  return written;
}

}  // namespace tk
