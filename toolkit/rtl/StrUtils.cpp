// The ASCII string routines.
#include "toolkit/rtl/StrUtils.h"

#include <algorithm>
#include <cstdint>

namespace tk {

namespace {

// Implements the byte-wise string routines over string views, with results returned as new strings
// and Delete and Insert editing in place. Positions arrive 1-based; Copy and Delete share Clip,
// which turns them into a 0-based range inside the text. Both unquoting functions share
// ExtractQuoted, which consumes its view as it reads, and they differ in how they treat an
// unclosed string or leftover text. Case folding touches ASCII letters alone, so the result does
// not depend on a locale.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A 1-based index and count over a text of `length` bytes as a 0-based range, clipped to the text.
// 64-bit so that index + count cannot overflow.
struct TRange {
  size_t start, count;
};
TRange Clip(size_t length, int index, int count) {
  const std::int64_t len = static_cast<std::int64_t>(length);
  // An index below 1 moves to the start without shortening the count. With length 5, index 4 and
  // count 10, start is 3 and the count becomes min(10, 2) = 2.
  const std::int64_t start = std::max<std::int64_t>(index, 1) - 1;
  if (start >= len || count <= 0) return {0, 0};
  return {static_cast<size_t>(start), static_cast<size_t>(std::min<std::int64_t>(count, len - start))};
}

// Reads the quoted string at the front of `src` (which starts with `quote`); `closed` tells whether its
// closing quote was found.
AnsiString ExtractQuoted(std::string_view& src, char quote, bool& closed) {
  AnsiString out;
  closed = false;
  size_t i = 1;  // after the opening quote
  for (; i < src.size(); ++i) {
    if (src[i] != quote) {
      out += src[i];
    } else if (i + 1 < src.size() && src[i + 1] == quote) {
      out += quote;
      ++i;
    } else {
      closed = true;
      ++i;
      break;
    }
  }
  // Without a closing quote the loop has run to the end, so this empties `src`.
  src.remove_prefix(std::min(i, src.size()));
  return out;
}

std::string_view WithoutLeadingBlanks(std::string_view s) {
  const auto it = std::find_if_not(s.begin(), s.end(), IsBlank);
  return s.substr(static_cast<size_t>(it - s.begin()));
}

std::string_view WithoutTrailingBlanks(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

}  // namespace

AnsiString Trim(std::string_view s) { return AnsiString(WithoutTrailingBlanks(WithoutLeadingBlanks(s))); }
AnsiString TrimLeft(std::string_view s) { return AnsiString(WithoutLeadingBlanks(s)); }
AnsiString TrimRight(std::string_view s) { return AnsiString(WithoutTrailingBlanks(s)); }

char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

AnsiString UpperCase(std::string_view s) {
  AnsiString out(s);
  std::transform(out.begin(), out.end(), out.begin(), UpCase);
  return out;
}

AnsiString LowerCase(std::string_view s) {
  AnsiString out(s);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

int CompareText(std::string_view s1, std::string_view s2) {
  const size_t n = std::min(s1.size(), s2.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    // Folding to upper case puts "_" (0x5F) after the letters.
    const auto a = static_cast<unsigned char>(UpCase(s1[i]));
    const auto b = static_cast<unsigned char>(UpCase(s2[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  // With an equal common prefix the shorter string comes first: "ab" before "ABC".
  return s1.size() == s2.size() ? 0 : s1.size() < s2.size() ? -1 : 1;
}

bool SameText(std::string_view s1, std::string_view s2) {
  return s1.size() == s2.size() && CompareText(s1, s2) == 0;
}

int Pos(std::string_view sub, std::string_view s, int offset) {
  if (sub.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  // Pos("b", "abcb", 3) searches from 0-based 2, finds 3 and returns 4.
  const size_t at = s.find(sub, static_cast<size_t>(offset) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
}

AnsiString Copy(std::string_view s, int index, int count) {
  const TRange r = Clip(s.size(), index, count);
  return AnsiString(s.substr(r.start, r.count));
}

void Delete(AnsiString& s, int index, int count) {
  // Clip would raise an index of 0 to 1 and the first bytes would be removed.
  if (index < 1) return;
  const TRange r = Clip(s.size(), index, count);
  s.erase(r.start, r.count);
}

void Insert(std::string_view sub, AnsiString& s, int index) {
  // For a text of 3 bytes, index 9 is clamped to 4 and becomes offset 3, which appends.
  const std::int64_t at = std::clamp<std::int64_t>(index, 1, static_cast<std::int64_t>(s.size()) + 1) - 1;
  s.insert(static_cast<size_t>(at), sub);
}

AnsiString StringOfChar(char c, int count) {
  return count > 0 ? AnsiString(static_cast<size_t>(count), c) : "";
}

AnsiString AnsiQuotedStr(std::string_view s, char quote) {
  AnsiString out(1, quote);
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

AnsiString AnsiExtractQuotedStr(std::string_view& src, char quote) {
  if (src.empty() || src[0] != quote) return AnsiString();
  bool closed;
  return ExtractQuoted(src, quote, closed);
}

AnsiString AnsiDequotedStr(std::string_view s, char quote) {
  if (s.empty() || s[0] != quote) return AnsiString(s);
  std::string_view rest = s;
  bool closed;
  AnsiString out = ExtractQuoted(rest, quote, closed);
  // Text left after the closing quote, as in "a"b, means `s` is not one quoted string, so it comes
  // back whole.
  return closed && rest.empty() ? out : AnsiString(s);
}

bool IsValidIdent(std::string_view s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  for (char c : s.substr(1))
    if (!IsIdentStart(c) && !IsDecimalChar(c)) return false;
  return true;
}

AnsiString UIntToHex(std::uint64_t value, int digits) {
  // Sixteen hexadecimal digits hold any 64-bit value; to_chars adds no NUL, so the length comes
  // from r.ptr.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
  AnsiString out = UpperCase(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
  // Pads but never truncates: 255 with 4 digits gives "00FF", with 1 digit "FF".
  if (digits > static_cast<int>(out.size())) out.insert(0, static_cast<size_t>(digits) - out.size(), '0');
  return out;
}

}  // namespace tk
