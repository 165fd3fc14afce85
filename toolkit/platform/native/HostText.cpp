// Code page 1252 and UTF-16 conversions of the host build's platform services.
#include "toolkit/platform/native/HostText.h"

#include <algorithm>
#include <array>

namespace tk::platform::host {

namespace {

// Code page 1252 at 0x80..0x9F; the five unassigned bytes map to the control characters of the same
// value, as Windows maps them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80..0x9F need the table: 0x80 gives U+20AC, while 0xE9 is already U+00E9.
char32_t AnsiCharToCode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c; }

// The inverse of AnsiCharToCode. Codes U+0080..U+009F go through the table too, so U+0081 finds
// itself, but U+0080 has no entry and gives '?'.
char CodeToAnsiChar(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code < 0x100)) return static_cast<char>(code);
  auto it = std::find(kCp1252High.begin(), kCp1252High.end(), static_cast<char16_t>(code));
  // The search compares only the low 16 bits, so the range test must reject larger codes: U+120AC
  // would otherwise match the entry 0x20AC and come out as 0x80.
  if (code < 0x10000 && it != kCp1252High.end()) return static_cast<char>(0x80 + (it - kCp1252High.begin()));
  return '?';
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one code point at `i` and advances past it; a malformed sequence gives U+FFFD and skips one byte.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  constexpr char32_t kReplacement = 0xFFFD;
  // The smallest code point that needs each length, indexed by length.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t len = b0 < 0x80             ? 1
                          : (b0 & 0xE0) == 0xC0 ? 2
                          : (b0 & 0xF0) == 0xE0 ? 3
                          : (b0 & 0xF8) == 0xF0 ? 4
                                                : 0;
  // The length test comes first because the loop below reads s[i + k] unchecked; a stray
  // continuation byte has length 0 and fails here.
  bool ok = len != 0 && s.size() - i >= len;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
  char32_t c = len == 1 ? b0 : b0 & (0x7F >> len);
  for (std::size_t k = 1; ok && k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    ok = (b & 0xC0) == 0x80;
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, surrogates and values past U+10FFFF. C0 AF decodes to 0x2F, below the
  // 0x80 that two bytes require, so it never passes for a '/'.
  if (len > 1) ok = ok && c >= kShortest[len] && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000);
  if (!ok) {
    // Skipping just one byte lets a valid character right after a broken lead survive: E2 41 gives
    // U+FFFD, then 'A'.
    ++i;
    return kReplacement;
  }
  i += len;
  return c;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(out, AnsiCharToCode(static_cast<unsigned char>(c)));
  return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
  AnsiString out;
  // NextUtf8 advances i by at least one byte, so the loop needs no step of its own and ends. A
  // malformed byte arrives as U+FFFD and ends up as '?'.
  for (std::size_t i = 0; i < utf8.size();) out += CodeToAnsiChar(NextUtf8(utf8, i));
  return out;
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the ++i consumes the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

WideString Utf8ToWide(std::string_view utf8) {
  WideString out;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextUtf8(utf8, i);
    if (c >= 0x10000) {
      // The reverse split: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and
      // lower ten bits 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      // NextUtf8 returns no surrogates, so a single unit here is a whole character.
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string HostPath(std::string_view ansiPath) {
  std::string path = AnsiToUtf8(ansiPath);
  // Replacing bytes after the conversion is sound because every byte of a multi-byte UTF-8
  // sequence is 0x80 or above.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string HostPath(std::u16string_view widePath) {
  std::string path = WideToUtf8(widePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

AnsiString ToolkitPath(std::string_view hostPath) {
  AnsiString path = Utf8ToAnsi(hostPath);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

WideString WideToolkitPath(std::string_view hostPath) {
  WideString path = Utf8ToWide(hostPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

}  // namespace tk::platform::host
