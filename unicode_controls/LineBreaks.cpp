// Line-break conversion.
#include "unicode_controls/LineBreaks.h"

namespace tk {

namespace {
// Calls `text` for each run of ordinary characters and `lineBreak` for each break.
template <class Text, class Break>
void WalkBreaks(std::u16string_view s, Text text, Break lineBreak) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c != u'\r' && c != u'\n' && c != kLineSeparator) continue;
    // Two breaks in a row give an empty run here, and so does a break at the start.
    text(s.substr(start, i - start));
    // CR LF is one break, so its LF is stepped over: "a\r\nb" calls `lineBreak` once, while
    // "a\n\rb" calls it twice.
    if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    lineBreak();
    start = i + 1;
  }
  // The tail goes out even when empty, so `text` runs once more than `lineBreak`.
  text(s.substr(start));
}

std::u16string_view BreakOf(TLineBreakStyle style) {
  switch (style) {
    case lbsLF:
      return u"\n";
    case lbsCR:
      return u"\r";
    case lbsCRLF:
      break;
  }
  return u"\r\n";
}
}  // namespace

size_t ConvertedLength(std::u16string_view s, TLineBreakStyle style) {
  size_t n = 0;
  const size_t breakLength = BreakOf(style).size();
  WalkBreaks(
      s, [&](std::u16string_view t) { n += t.size(); }, [&] { n += breakLength; });
  return n;
}

WideString ConvertLineBreaks(std::u16string_view s, TLineBreakStyle style) {
  WideString out;
  // The text is walked twice, first to measure, then to write: "a\nb" in lbsCRLF reserves 4.
  out.reserve(ConvertedLength(s, style));
  const std::u16string_view br = BreakOf(style);
  WalkBreaks(
      s, [&](std::u16string_view t) { out += t; }, [&] { out += br; });
  return out;
}

}  // namespace tk
