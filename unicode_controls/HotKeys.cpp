// Hot keys of wide captions. Every look-ahead is bounded by the text's length: a "&" at the end, or a
// group cut short, is read as far as it goes and no further.
#include "unicode_controls/HotKeys.h"

#include <algorithm>

#include "toolkit/platform/Utf8.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideCompare.h"

namespace tk {

namespace {

constexpr WideChar kPrefix = u'&';
// "(&X)": an opening parenthesis, the prefix, the hot key and the closing parenthesis.
constexpr size_t kGroupLength = 4;

// Whether a Far East hot-key group starts at `i`.
bool IsFarEastGroup(const WideString& s, size_t i) {
  return SysLocale().FarEast && i + kGroupLength <= s.size() && s[i] == u'(' && s[i + 1] == kPrefix &&
         s[i + 2] != kPrefix && s[i + 3] == u')';
}

}  // namespace

WideString StripHotKey(const WideString& text) {
  WideString result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsFarEastGroup(text, i)) {
      i += kGroupLength - 1;
    } else if (text[i] == kPrefix) {
      if (i + 1 < text.size() && text[i + 1] == kPrefix) result += text[++i];
    } else {
      result += text[i];
    }
  }
  return result;
}

int HotKeyPosition(const WideString& text) {
  int position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kPrefix || i + 1 >= text.size()) continue;
    if (text[i + 1] == kPrefix) {
      ++i;
      continue;
    }
    position = static_cast<int>(i + 2);
  }
  return position;
}

WideString GetHotKey(const WideString& text) {
  const int position = HotKeyPosition(text);
  if (position == 0) return {};
  const size_t i = static_cast<size_t>(position - 1);
  const bool pair =
      platform::IsHighSurrogate(text[i]) && i + 1 < text.size() && platform::IsLowSurrogate(text[i + 1]);
  const size_t width = pair ? 2 : 1;
  return text.substr(i, width);
}

bool WideSameCaption(const WideString& a, const WideString& b) {
  return WideLocaleCompare(StripHotKey(a), StripHotKey(b), true) == 0;
}

bool WideSameCaptionStr(const WideString& a, const WideString& b) {
  return WideLocaleCompare(StripHotKey(a), StripHotKey(b), false) == 0;
}

void SyncHotKeyPosition(const WideString& pattern, WideString& caption) {
  const AnsiString narrowPattern = Narrow(pattern);
  if (narrowPattern == Narrow(caption)) return;
  auto roundTrip = [](const WideString& s) { return CodePageToWide(Narrow(s), DefaultAnsiCodePage); };
  if (!WideSameCaptionStr(roundTrip(pattern), roundTrip(caption))) return;
  // The stripped caption and the stripped pattern run in step; each prefix of the pattern goes into the
  // caption at the same place. Of "&&" only the first is added: the stripped caption has the second.
  WideString result = StripHotKey(caption);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const size_t at = std::min(i, result.size());
    if (IsFarEastGroup(pattern, i)) {
      result.insert(at, pattern, i, kGroupLength);
      i += kGroupLength - 1;
    } else if (pattern[i] == kPrefix) {
      result.insert(at, 1, kPrefix);
      if (i + 1 < pattern.size() && pattern[i + 1] == kPrefix) ++i;
    }
  }
  const AnsiString narrowResult = Narrow(result);
  if (narrowResult != narrowPattern)
    throw EUniInternalError("Internal Error: SyncHotKeyPosition Failed (\"" + narrowResult + "\" <> \"" +
                            narrowPattern + "\").");
  caption = result;
}

}  // namespace tk
