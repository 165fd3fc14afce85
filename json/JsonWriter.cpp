// The JSON text sinks.
#include "json/JsonWriter.h"

#include <algorithm>
#include <array>

#include "json/JsonGuard.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Stream.h"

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
    if (n >= capacity_ - position) {
      capacity_ = std::max(capacity_ * 2, n + position + 8);
      buffer_.reserve(capacity_);
    }
    buffer_.append(chars, n);
    return count;
  });
}

void TJsonWriterStream::ResetOutput() {
  JsonNoThrow([&] { stream_->SetSize(0); });
}

Longint TJsonWriterStream::WriteBytes(const Byte* bytes, Longint count) {
  return JsonNoThrow(Longint(-1),
                     [&] { return stream_->Write(bytes, count) == count ? count : Longint(-1); });
}

Longint TJsonAnsiWriterStream::WriteChars(const WideChar* chars, Longint count) {
  std::array<Byte, kChunkUnits> bytes;
  Longint written = 0;
  while (written < count) {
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
      if (r <= 0 || r > n - sent) return -1;
      sent += r;
      size_ += r;
    }
    written += n;
  }
  return written;
}

}  // namespace tk
