// ASCII string routines: trimming, ASCII case, searching and editing by 1-based positions, quoting, and
// integers as decimal or hexadecimal text.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "toolkit/base/Types.h"

namespace tk {

// A blank or control character: a byte <= 0x20 (NUL included).
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
// An ASCII digit "0".."9".
inline bool IsDecimalChar(char c) { return c >= '0' && c <= '9'; }
// An ASCII letter of either case; a reader's end (-1) is none.
inline bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// What may start an identifier: an ASCII letter or "_".
inline bool IsIdentStart(char c) { return IsAsciiLetter(c) || c == '_'; }
// The value of a hexadecimal digit of either case; -1 for any other byte.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Remove blanks and control characters (IsBlank) at both ends, the start or the end.
AnsiString Trim(std::string_view s);
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);

// ASCII letters only; every other byte stays ("é" is not changed).
char UpCase(char c);
AnsiString UpperCase(std::string_view s);
AnsiString LowerCase(std::string_view s);
// Byte-wise comparison with ASCII letters folded: negative, 0 or positive.
int CompareText(std::string_view s1, std::string_view s2);
bool SameText(std::string_view s1, std::string_view s2);

// Positions are 1-based, as in the rest of the system's text interfaces; 0 means "not found".
// The first `sub` in `s` at or after position `offset`; 0 for an empty `sub` or an offset outside 1..length.
int Pos(std::string_view sub, std::string_view s, int offset = 1);
// Up to `count` bytes from position `index`; an index below 1 counts as 1, a negative count as 0, and
// what lies beyond the end is left out.
AnsiString Copy(std::string_view s, int index, int count);
// Removes up to `count` bytes from position `index`; nothing when the index is outside 1..length.
void Delete(AnsiString& s, int index, int count);
// Inserts `sub` before position `index`, clamped to 1..length + 1.
void Insert(std::string_view sub, AnsiString& s, int index);
// `count` copies of `c`; empty for a count below 1.
AnsiString StringOfChar(char c, int count);

// `s` in `quote` characters, each quote inside doubled.
AnsiString AnsiQuotedStr(std::string_view s, char quote);
// Reads a quoted string from the front of `src`: empty, and `src` unchanged, unless `src` starts with
// `quote`. Doubled quotes give one; the first single quote ends the string and `src` continues after it;
// without one the rest of `src` is the string. Byte-wise, which is right for UTF-8 and single-byte text.
AnsiString AnsiExtractQuotedStr(std::string_view& src, char quote);
// The unquoted text when all of `s` is one quoted string; otherwise `s` itself.
AnsiString AnsiDequotedStr(std::string_view s, char quote);

// True for an identifier: an ASCII letter or "_", then ASCII letters, digits or "_".
bool IsValidIdent(std::string_view s);

template <class T>
concept IntegerValue = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                       !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <IntegerValue T>
AnsiString IntToStr(T value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return AnsiString(buf, r.ptr);
}

// Upper-case hexadecimal digits, at least `digits` of them. A negative value shows the bit pattern of
// its own type: IntToHex(-1, 0) is "FFFFFFFF" for an int and sixteen "F" for a 64-bit value.
AnsiString UIntToHex(std::uint64_t value, int digits);
template <IntegerValue T>
AnsiString IntToHex(T value, int digits) {
  return UIntToHex(static_cast<std::make_unsigned_t<T>>(value), digits);
}

}  // namespace tk
