// Text routines the protocol code shares.
#include "net/http/ProtocolUtils.h"

#include <algorithm>

#include "net/core/IPText.h"
#include "net/core/TextRoutines.h"
#include "toolkit/platform/Process.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Takes header text apart, rebuilds and folds it, and answers small questions about hosts, paths
// and media types; no routine keeps state between calls. Parameter editing runs in a circle:
// SplitSubItems turns a header value into unquoted name=value lines, ReplaceSubItem changes one of
// them, and QuoteSubItemValue puts quotes and escapes back. Both directions need the same quoting
// type, because these specials decide where an unquoted value ends as well as which values need
// quotes. The tests on whole header values cut the parameters off before they compare.
std::string_view QuotingSpecials(HeaderQuoting quoting) {
  switch (quoting) {
    case hqRFC822:
      return "()<>@,;:\\\"./";
    case hqMIME:
      return "()<>@,;:\\\"/[]?=";
    case hqHTTP:
      return "()<>@,;:\\\"/[]?={} \t";
    default:
      return {};
  }
}

bool IsQuotingSeparator(char c, HeaderQuoting quoting) {
  // The cast matters where char is signed: a byte of 128 or more would be negative there and pass
  // for a control.
  const auto b = static_cast<Byte>(c);
  return b <= 32 || b == 127 || QuotingSpecials(quoting).find(c) != std::string_view::npos;
}

AnsiString CharSpan(char first, char last) {
  AnsiString result;
  // Counts in an int over unsigned byte values, so a span up to 255 ends instead of wrapping
  // round.
  for (int c = static_cast<Byte>(first); c <= static_cast<Byte>(last); ++c) result += static_cast<char>(c);
  return result;
}

bool IsLeadByte(Byte b) { return IsDBCSLeadByte(b); }

namespace {

// The 0-based range [from, to) that a start and length select, clipped to the text.
bool ScanRange(std::string_view text, int length, int start, size_t& from, size_t& to) {
  // A start outside 1..size selects nothing. A negative length means up to the end, and a length
  // of 0 leaves an empty range, which also returns false.
  if (start < 1 || static_cast<size_t>(start) > text.size()) return false;
  from = static_cast<size_t>(start) - 1;
  to = text.size();
  if (length >= 0) to = std::min(to, from + static_cast<size_t>(length));
  return from < to;
}

}  // namespace

int FirstIndexOfAny(std::string_view set, std::string_view text, int length, int start) {
  size_t from = 0, to = 0;
  if (set.empty() || !ScanRange(text, length, start, from, to)) return 0;
  for (size_t i = from; i < to; ++i)
    if (set.find(text[i]) != std::string_view::npos) return static_cast<int>(i) + 1;
  return 0;
}

int FirstIndexNotOf(std::string_view set, std::string_view text, int length, int start) {
  size_t from = 0, to = 0;
  if (!ScanRange(text, length, start, from, to)) return 0;
  if (set.empty()) return start;
  for (size_t i = from; i < to; ++i)
    if (set.find(text[i]) == std::string_view::npos) return static_cast<int>(i) + 1;
  return 0;
}

int LastIndexOfText(std::string_view part, std::string_view text, int start) {
  if (part.empty() || part.size() > text.size()) return 0;
  // The last position where the part still fits: "ab" in "abxab" gives 5 - 2 + 1 = 4. A later
  // `start` is lowered to it, which keeps the comparison inside the text; a `start` of 0 finds
  // nothing.
  int last = static_cast<int>(text.size() - part.size()) + 1;
  if (start >= 0) last = std::min(last, start);
  for (int p = last; p >= 1; --p)
    if (SameTextNoCase(text.substr(static_cast<size_t>(p) - 1, part.size()), part)) return p;
  return 0;
}

Cardinal RotateLeft32(Cardinal value, int count) {
  // The mask makes a negative count turn right: -1 becomes 31. A count of 0 is answered apart,
  // since shifting a 32-bit value by 32 is undefined.
  const unsigned n = static_cast<unsigned>(count) & 31u;
  return n == 0 ? value : static_cast<Cardinal>((value << n) | (value >> (32u - n)));
}

AnsiString HeaderMainValue(std::string_view value) { return AnsiString(HeaderMainView(value)); }

// The result points into the caller's text and must not outlive it. Without a ";" the whole value
// is taken.
std::string_view HeaderMainView(std::string_view value) {
  return TrimmedView(value.substr(0, value.find(';')));
}

// Works on a copy that shrinks from the front: each pass removes a name with its "=" and then the
// value, so the loop ends. Lines are appended, and whatever `items` held before stays.
void SplitSubItems(std::string_view value, TStrings* items, HeaderQuoting quoting) {
  const size_t semi = value.find(';');
  AnsiString v = semi == std::string_view::npos ? AnsiString() : AnsiString(value.substr(semi + 1));
  while (!v.empty()) {
    v = TrimLeft(v);
    if (v.empty()) break;
    AnsiString name;
    const size_t eq = v.find('=');
    if (eq == AnsiString::npos) {
      name = Trim(v);
      v.clear();
    } else {
      name = Trim(v.substr(0, eq));
      v.erase(0, eq + 1);
    }
    v = TrimLeft(v);
    AnsiString item;
    if (!v.empty() && v[0] == '"') {
      bool closed = false;
      size_t i = 1;
      while (i < v.size()) {
        const char c = v[i];
        // A backslash takes the next character literally, so an escaped quote does not close the
        // value: "a\"b" is stored as a"b.
        if (c == '\\' && i + 1 < v.size()) {
          item += v[i + 1];
          i += 2;
          continue;
        }
        if (c == '"') {
          closed = true;
          break;
        }
        item += c;
        ++i;
      }
      if (closed) {
        v.erase(0, i + 1);
        // Text between the closing quote and the next ";" is dropped. Without another ";" the rest
        // is read as the next parameter.
        const size_t next = v.find(';');
        if (next != AnsiString::npos) v.erase(0, next + 1);
      } else {
        // A quote that never closes makes the value's end unknown, so this parameter and
        // everything after it are given up; those already added stay.
        item.clear();
        v.clear();
      }
    } else {
      size_t end = 0;
      while (end < v.size() && !IsQuotingSeparator(v[end], quoting)) ++end;
      item = v.substr(0, end);
      // A ";" goes with the value, while another separator stays in front of the next name: with
      // hqHTTP, "a=b c=d" gives a=b and then c=d.
      if (end == v.size())
        v.clear();
      else
        v.erase(0, v[end] == ';' ? end + 1 : end);
    }
    if (!name.empty() && !item.empty()) items->Add(name + "=" + item);
  }
}

// Escaping and quoting are decided in one pass. With hqHTTP, a b becomes "a b" and a"b becomes
// "a\"b", while a value without separators, quotes or backslashes comes back unchanged.
AnsiString QuoteSubItemValue(std::string_view value, HeaderQuoting quoting) {
  if (value.empty()) return {};
  AnsiString result;
  bool quote = false;
  const bool escapeCR = quoting == hqRFC822 || quoting == hqMIME;
  for (const char c : value) {
    if (c == '"' || c == '\\' || (escapeCR && c == '\r')) {
      result += '\\';
      quote = true;
    } else if (IsQuotingSeparator(c, quoting)) {
      quote = true;
    }
    result += c;
  }
  return quote ? "\"" + result + "\"" : result;
}

// With hqHTTP, setting charset to "a b" in text/html; charset=utf-8 gives text/html; charset="a b"
// and an old value of utf-8. Only the first parameter of that name is touched. `newValue` must not
// point into `oldValue`, which is overwritten before the new value is read.
AnsiString ReplaceSubItem(std::string_view value, std::string_view name, std::string_view newValue,
                          HeaderQuoting quoting, AnsiString& oldValue) {
  TStringList items;
  SplitSubItems(value, &items, quoting);
  int index = -1;
  for (int i = 0; i < items.Count() && index < 0; ++i) {
    const AnsiString line = items[i];
    if (SameTextNoCase(std::string_view(line).substr(0, line.find('=')), name)) index = i;
  }
  oldValue.clear();
  if (index >= 0) {
    const AnsiString line = items[index];
    const size_t eq = line.find('=');
    if (eq != AnsiString::npos) oldValue = line.substr(eq + 1);
  }
  const AnsiString trimmed = Trim(newValue);
  if (!trimmed.empty()) {
    const AnsiString line = AnsiString(name) + "=" + trimmed;
    if (index >= 0)
      items.SetStrings(index, line);
    else
      items.Add(line);
  } else if (index >= 0) {
    items.Delete(index);
  }
  AnsiString result = HeaderMainValue(value);
  // Parameters need a main value to follow, so without one the result is empty, even when a
  // parameter was just set.
  if (result.empty()) return result;
  for (int i = 0; i < items.Count(); ++i) {
    const AnsiString line = items[i];
    const size_t eq = line.find('=');
    result += "; " + line.substr(0, eq) + "=" + QuoteSubItemValue(line.substr(eq + 1), quoting);
  }
  return result;
}

AnsiString ReplaceSubItem(std::string_view value, std::string_view name, std::string_view newValue,
                          HeaderQuoting quoting) {
  AnsiString oldValue;
  return ReplaceSubItem(value, name, newValue, quoting, oldValue);
}

bool MediaTypeIs(std::string_view mediaType, std::string_view wanted) {
  // A wanted text without "/" stands for a whole top-level type: "text" matches "text/html" but
  // not "textual/html". The size test comes first so that the index stays in range.
  if (wanted.find('/') == std::string_view::npos)
    return mediaType.size() > wanted.size() && StartsWithNoCase(mediaType, wanted) &&
           mediaType[wanted.size()] == '/';
  return SameTextNoCase(mediaType, wanted);
}

bool HeaderMediaTypeIs(std::string_view value, std::string_view wanted) {
  return MediaTypeIs(HeaderMainView(value), wanted);
}

bool HeaderMediaTypeIn(std::string_view value, std::initializer_list<std::string_view> wanted) {
  const std::string_view main = HeaderMainView(value);
  return std::any_of(wanted.begin(), wanted.end(), [&](std::string_view w) { return MediaTypeIs(main, w); });
}

AnsiString HeaderMediaSubtype(std::string_view value) {
  const AnsiString main = HeaderMainValue(value);
  const size_t slash = main.find('/');
  return slash == AnsiString::npos ? AnsiString() : main.substr(slash + 1);
}

AnsiString LocalComputerName() { return platform::ComputerName(); }

AnsiString TempFolder() {
  const AnsiString path = platform::TempPath();
  return path.empty() ? path : WithTrailingPathDelimiter(path);
}

bool IsIPAddress(std::string_view text) {
  bool failed = false;
  IPv4TextToNumber(text, failed);
  return !failed || !CanonicalIPv6Text(text).empty();
}

// Only a leading dot and IP addresses are ruled out; the characters and label lengths of the name
// are not checked.
bool IsHostName(std::string_view text) { return !(!text.empty() && text[0] == '.') && !IsIPAddress(text); }

// A path that starts with the delimiter replaces the base and is returned as it is, with no ".."
// resolved. Otherwise the base counts as a folder even without a trailing delimiter: "/a/b" with
// "../c" gives "/a/c".
AnsiString ResolveRelativePath(std::string_view base, std::string_view path, char delimiter) {
  if (!path.empty() && path[0] == delimiter) return AnsiString(path);
  const bool keepTrailing = path.empty() || path.back() == delimiter;
  AnsiString work(base);
  if (!work.empty() && work.back() != delimiter) work += delimiter;
  work += path;
  AnsiString result;
  for (size_t i = 0; i < work.size(); ++i) {
    const char c = work[i];
    if (c == delimiter) {
      if (i == 0)
        result.assign(1, delimiter);
      else if (result.empty() || result.back() != delimiter)
        result += delimiter;
    } else if (c == '.' && !result.empty() && result.back() == delimiter && i + 1 < work.size() &&
               work[i + 1] == '.') {
      // Drops the delimiter, then the segment before it, but keeps the delimiter ahead of that
      // segment: "/a/b/" becomes "/a/". The delimiter that follows the dots is then not doubled.
      result.pop_back();
      const size_t prev = result.rfind(delimiter);
      result.erase(prev == AnsiString::npos ? 0 : prev + 1);
      ++i;
    } else {
      result += c;
    }
  }
  // Resolving ".." leaves a delimiter the path did not ask for: "/a/b" with ".." gives "/a/", cut
  // to "/a". A lone delimiter stays as the root.
  if (result.size() > 1 && result.back() == delimiter && !keepTrailing) result.pop_back();
  return result;
}

// `start` is where the pending piece begins and `breakPos` the last place it may end. With a space
// as break character and maxColumn 5, "aaa bbb ccc" is cut into "aaa ", "bbb " and "ccc", with the
// break text between them.
AnsiString WrapHeaderText(std::string_view line, std::string_view breakText, std::string_view breakChars,
                          int maxColumn) {
  const int n = static_cast<int>(line.size());
  const int breakLength = static_cast<int>(breakText.size());
  auto at = [&](int p) { return line[static_cast<size_t>(p) - 1]; };
  auto isBreakChar = [&](char c) { return breakChars.find(c) != std::string_view::npos; };
  int column = 1, p = 1, start = 1, breakPos = 0;
  bool quoted = false, existing = false;
  AnsiString result;
  while (p <= n) {
    const char x = at(p);
    if (IsLeadByte(static_cast<Byte>(x))) {
      // The trail byte travels with its lead byte.
      ++column;
      ++p;
    } else if (breakLength > 0 && x == breakText[0]) {
      if (!quoted) {
        existing = SameTextNoCase(line.substr(static_cast<size_t>(p) - 1, breakText.size()), breakText);
        if (existing) {
          p += breakLength - 1;
          breakPos = p;
        }
      }
    } else if (isBreakChar(x)) {
      if (!quoted) breakPos = p;
    } else if (x == '"') {
      quoted = !quoted;
    }
    ++p;
    ++column;
    // Requiring breakPos > start means the pending piece has a break of its own; after a cut the
    // two are equal, so an over-long word runs on until the next break character.
    if (!quoted && (existing || (column > maxColumn && breakPos > start))) {
      column = p - breakPos;
      result += line.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(breakPos - start + 1));
      if (x != '"') {
        while (p <= n && (isBreakChar(at(p)) || at(p) == '\r' || at(p) == '\n')) ++p;
        if (!existing && p < n) result += breakText;
      }
      ++breakPos;
      start = breakPos;
      existing = false;
    }
  }
  if (start <= n) result += line.substr(static_cast<size_t>(start) - 1);
  return result;
}

}  // namespace tk
