// UTF-16 little-endian text in streams.
#include "unicode_controls/Utf16Stream.h"

#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

std::string ReadStreamRest(TStream* stream) {
  const Int64 rest = stream->Size() - stream->Position();
  if (rest <= 0) return {};
  if (rest > 0x7FFFFFFF) RaiseRangeError();  // ReadBuffer counts in 32 bits
  std::string bytes(static_cast<size_t>(rest), '\0');
  stream->ReadBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  return bytes;
}

WideString ReadUtf16LE(TStream* stream) {
  const std::string bytes = ReadStreamRest(stream);
  WideString text(bytes.size() / 2, 0);
  for (size_t i = 0; i < text.size(); ++i)
    text[i] =
        static_cast<WideChar>(static_cast<Byte>(bytes[2 * i]) | static_cast<Byte>(bytes[2 * i + 1]) << 8);
  return text;
}

void WriteUtf16LE(TStream* stream, std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  if (bytes.size() > 0x7FFFFFFF) RaiseRangeError();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
}

}  // namespace tk
