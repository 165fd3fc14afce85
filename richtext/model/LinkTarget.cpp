// Link targets held as UTF-8, and those held before as 8-bit text of a code page.
#include "richtext/model/LinkTarget.h"

#include <cctype>

#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk {

namespace {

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

// 8-bit pieces through the code page, the escapes of characters it lacks as those characters. Other
// escapes (of a character the code page holds, or not UTF-8) stay as written.
WideString EarlierTargetChars(std::string_view text, Cardinal codePage) {
  WideString out;
  size_t literal = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t end = EscapedRunEnd(text, i);
    if (end == i) {
      ++i;
      continue;
    }
    WideString chars;
    if (platform::TryUTF8Decode(DecodeUrlEscapes(text.substr(i, end - i)), chars) &&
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

WideString LinkTargetChars(std::string_view target, Cardinal codePage) {
  WideString chars;
  if (platform::TryUTF8Decode(target, chars)) return chars;
  return EarlierTargetChars(target, codePage);
}

}  // namespace tk
