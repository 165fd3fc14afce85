// The XML text rules: escaping and entity decoding, attribute quoting, blank handling, line breaking,
// and conversions between wide text, UTF-8 and the ANSI code page.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Tab, line feed, carriage return and blank: the white space of tags and of character data.
constexpr bool IsXmlBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
constexpr bool IsXmlQuote(char c) { return c == '"' || c == '\''; }
// The control characters no text may hold (the blanks above aside), delete among them.
constexpr bool IsXmlControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && !IsXmlBlank(c)) || b == 0x7F;
}
// Whether the character `c` may stand in a name, `first` at its start: XML 1.0's (fifth edition)
// NameStartChar there, NameChar after it.
bool IsXmlNameChar(char32_t c, bool first);
// Whether `name`, internal text (UTF-8 when `utf8`, else the ANSI code page), is an XML name: one
// character or more, each a name character where it stands. Malformed UTF-8 is no name.
bool IsXmlName(std::string_view name, bool utf8);

// "&" "<" ">" "'" and the double quote become "&amp;" "&lt;" "&gt;" "&apos;" "&quot;". An existing
// reference is escaped again.
AnsiString EscapeXmlText(std::string_view text);

// Replaces the five named references and numeric references ("&#65;", "&#x41;") by their characters.
// Anything else (undefined names, unreadable or out-of-range numbers, "&#0;", an "&" with no ";" after
// it) is left as written. The UTF-8 form decodes any scalar value up to U+10FFFF; the ANSI form decodes
// a number when the ANSI code page holds that character.
AnsiString DecodeEntityRefsUtf8(std::string_view text);
AnsiString DecodeEntityRefsAnsi(std::string_view text);

// The text in double quotes, or in single quotes when it holds a double quote; the enclosing quote
// character is doubled inside.
AnsiString QuoteAttrValue(std::string_view text);
// The inverse: a text longer than one character that starts with a quote character is read as a quoted
// string up to its closing quote; any other text is returned unchanged.
AnsiString UnquoteAttrValue(std::string_view text);

// The text without tab, line feed, carriage return and blank.
AnsiString StripBlanks(std::string_view text);
// `lineBreak` before characters 1, width + 1, 2 width + 1 ... and once more at the end; the text
// unchanged when the break is empty or the width below 1.
AnsiString InsertLineBreaks(std::string_view text, std::string_view lineBreak, int width);

// Wide text and UTF-8: a surrogate pair is one 4-byte sequence, a malformed sequence one U+FFFD.
UTF8String WideToUtf8Text(std::u16string_view text);
WideString Utf8ToWideText(std::string_view text);
// The buffer forms: they write at most `size` units including a terminating NUL, never split a
// character, and return the units written plus one (0 for a missing buffer or source, or no room).
int WideToUtf8Buffer(char* dest, int size, const char16_t* source, int count);
int Utf8ToWideBuffer(char16_t* dest, int size, const char* source, int length);

// ANSI code page text and UTF-8.
UTF8String AnsiToUtf8Text(std::string_view text);
AnsiString Utf8ToAnsiText(std::string_view text);

}  // namespace tk
