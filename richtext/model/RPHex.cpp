// Hexadecimal forms of bytes and UTF-16 text.
#include "richtext/model/RPHex.h"

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Turns bytes and UTF-16 text into hex digits and back. The encoders index this table with four
// bits at a time. The decoders check the text's length before reading, because HexPair reads the
// digit after hex[i] unchecked, and at the first bad pair they stop and keep what was decoded
// before it.
constexpr char kDigits[] = "0123456789ABCDEF";

// The byte of the pair at hex[i], or -1.
int HexPair(std::string_view hex, size_t i) {
  const int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

AnsiString StringToHex(std::string_view bytes) {
  AnsiString r;
  r.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    r += kDigits[b >> 4];
    r += kDigits[b & 15];
  }
  return r;
}

AnsiString MemoryStreamToHex(TMemoryStream* stream) {
  const auto* p = static_cast<const char*>(stream->Memory());
  stream->Seek(0, soEnd);
  return StringToHex(std::string_view(p, static_cast<size_t>(stream->Size())));
}

bool HexToMemoryStream(std::string_view hex, TMemoryStream* stream) {
  stream->Clear();
  if (hex.size() % 2 != 0) return false;
  stream->SetSize(static_cast<Int64>(hex.size() / 2));
  auto* out = static_cast<Byte*>(stream->Memory());
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int b = HexPair(hex, i);
    if (b < 0) {
      // Cuts off the part that was sized in advance but not filled: "41G0" fails at i = 2, so one
      // byte, 0x41, is left.
      stream->SetSize(static_cast<Int64>(i / 2));
      return false;
    }
    out[i / 2] = static_cast<Byte>(b);
  }
  // Leaves the stream ready to be read from its first byte.
  stream->Seek(0, soBeginning);
  return true;
}

AnsiString HexToString(std::string_view hex) {
  AnsiString r;
  if (hex.size() % 2 != 0) return r;
  r.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int b = HexPair(hex, i);
    if (b < 0) break;
    r += static_cast<char>(b);
  }
  return r;
}

AnsiString WideStringToHex(std::u16string_view text) {
  AnsiString r;
  r.reserve(text.size() * 4);
  // Shifts 12, 8, 4 and 0 take the highest digit first, so U+20AC becomes "20AC".
  for (char16_t c : text)
    for (int shift = 12; shift >= 0; shift -= 4) r += kDigits[(c >> shift) & 15];
  return r;
}

WideString HexToWideString(std::string_view hex) {
  WideString r;
  if (hex.size() % 4 != 0) return r;
  r.reserve(hex.size() / 4);
  for (size_t i = 0; i < hex.size(); i += 4) {
    const int hi = HexPair(hex, i), lo = HexPair(hex, i + 2);
    if (hi < 0 || lo < 0) break;
    const Byte unit[2] = {static_cast<Byte>(hi), static_cast<Byte>(lo)};
    // The first pair is the high byte whatever the machine's own byte order: 0x20 and 0xAC give
    // 0x20AC.
    r += static_cast<char16_t>(LoadU16BE(unit));
  }
  return r;
}

}  // namespace tk
