// Link targets between RTF and the documents' 8-bit targets: UTF-8 escapes for what the code page lacks
// on the way in, \u characters with fallbacks on the way out.
#include "richtext/formats/RTFLinkTargets.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// The end of the run of escapes "%XX" of bytes above 127 that begins at `at` (`at` when none begins there).
size_t EscapedRunEnd(std::string_view text, size_t at) {
  while (at + 3 <= text.size() && text[at] == '%' &&
         std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
         std::isxdigit(static_cast<unsigned char>(text[at + 2])) && text[at + 1] >= '8')
    at += 3;
  return at;
}

bool CodePageLacksAll(std::u16string_view chars, Cardinal codePage) {
  for (size_t i = 0; i < chars.size(); ++i) {
    const size_t n =
        i + 1 < chars.size() && platform::IsHighSurrogate(chars[i]) && platform::IsLowSurrogate(chars[i + 1])
            ? 2
            : 1;
    if (CanConvertRawUnicodeToAnsi(WideToRawUnicode(chars.substr(i, n)), codePage)) return false;
    i += n - 1;
  }
  return true;
}

// The text as characters: 8-bit pieces through the code page, the escapes EscapeStandIns makes as the
// characters they stand for. Other escapes (of a character the code page holds, or not UTF-8) stay as
// written, since the target was read with them.
WideString LinkTextToWide(std::string_view text, Cardinal codePage) {
  WideString out;
  size_t literal = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t end = EscapedRunEnd(text, i);
    if (end == i) {
      ++i;
      continue;
    }
    WideString chars;
    if (TryUTF8Decode(DecodeUrlEscapes(text.substr(i, end - i)), chars) &&
        CodePageLacksAll(chars, codePage)) {
      out += RawUnicodeToWide(AnsiToRawUnicode(text.substr(literal, i - literal), codePage));
      out += chars;
      literal = end;
    }
    i = end;
  }
  out += RawUnicodeToWide(AnsiToRawUnicode(text.substr(literal), codePage));
  return out;
}

}  // namespace

AnsiString EscapeStandIns(std::string_view instr, size_t from, size_t to,
                          const std::vector<TRPRTFStandIn>& standIns) {
  AnsiString out;
  auto next = standIns.begin();
  for (size_t i = from; i < to && i < instr.size();) {
    while (next != standIns.end() && next->At < i) ++next;
    if (next == standIns.end() || next->At != i) {
      out += instr[i++];
      continue;
    }
    // Neighbouring stand-ins are encoded together: the halves of a pair make one character.
    WideString chars;
    for (; next != standIns.end() && next->At == i && i < to; ++next, ++i) chars += next->Char;
    for (const char b : UTF8Encode(chars)) {
      out += '%';
      out += kUpperHex[static_cast<Byte>(b) >> 4];
      out += kUpperHex[static_cast<Byte>(b) & 15];
    }
  }
  return out;
}

AnsiString MakeRtfLinkText(std::string_view text, Cardinal codePage, bool argument, Longint uc) {
  AnsiString out, ascii;
  const auto flush = [&] {
    out += argument ? MakeRtfFieldArgument(ascii)
                    : MakeRtfText(ascii, codePage, /*isRtfCode=*/false, /*useNamedChars=*/false);
    ascii.clear();
  };
  bool wide = false;
  const WideString chars =
      argument ? LinkTextToWide(text, codePage) : RawUnicodeToWide(AnsiToRawUnicode(text, codePage));
  for (const WideChar c : chars) {
    if (c != 0 && c < 128) {
      ascii += static_cast<char>(c);
      continue;
    }
    flush();
    // Every character keeps a fallback, for readers that know no \u: the count it needs is set here and
    // the one in force given back at the end.
    if (!wide && uc != 1) out += "\\uc1 ";
    wide = true;
    const AnsiString ansi = RawUnicodeToAnsi(WideToRawUnicode(std::u16string_view(&c, 1)), codePage);
    if (ansi.size() != 1) out += "\\uc" + std::to_string(ansi.size());
    out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + " ";
    out += MakeRtfText(ansi, codePage, /*isRtfCode=*/false, /*useNamedChars=*/false);
    if (ansi.size() != 1) out += "\\uc1 ";
  }
  flush();
  if (wide && uc != 1) out += "\\uc" + std::to_string(uc) + " ";
  return out;
}

}  // namespace tk
