// UTF-16 text in streams.
#include "unicode_controls/Utf16Stream.h"

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Moves text between streams and memory in one block, from the current position to the end when
// reading. UTF-16 units are assembled byte by byte in a stated order, so the result does not
// depend on the machine's own byte order.
std::string ReadStreamRest(TStream* stream) {
  const Int64 rest = stream->Size() - stream->Position();
  if (rest <= 0) return {};
  if (rest > 0x7FFFFFFF) RaiseRangeError();  // ReadBuffer counts in 32 bits
  std::string bytes(static_cast<size_t>(rest), '\0');
  stream->ReadBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  return bytes;
}

WideString ReadUtf16(TStream* stream, bool bigEndian) {
  const std::string bytes = ReadStreamRest(stream);
  // Halving drops an odd last byte: 5 bytes give 2 units.
  WideString text(bytes.size() / 2, 0);
  const auto* p = reinterpret_cast<const Byte*>(bytes.data());
  for (size_t i = 0; i < text.size(); ++i) text[i] = bigEndian ? LoadU16BE(p + 2 * i) : LoadU16LE(p + 2 * i);
  return text;
}

void WriteUtf16LE(TStream* stream, std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  auto* p = reinterpret_cast<Byte*>(bytes.data());
  for (size_t i = 0; i < text.size(); ++i) StoreU16LE(p + 2 * i, text[i]);
  // The limit is on bytes, so the longest text that can be written has 0x3FFFFFFF units.
  if (bytes.size() > 0x7FFFFFFF) RaiseRangeError();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
}

}  // namespace tk
