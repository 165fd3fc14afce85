// What the UTF-8 encoders, which take several units a step, are held to in the tests: UTF-8 as the
// standard defines it, one unit at a time, and texts with the units of a case at every place.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A pair is one 4-byte sequence; a lone half is U+FFFD, or its own 3-byte form when `keep`.
inline std::string Utf8OneByOne(std::u16string_view text, bool keep = false) {
  std::string out;
  auto put = [&](char32_t c) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12);
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18);
      out += char(0x80 | (c >> 12 & 0x3F));
      out += char(0x80 | (c >> 6 & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      put(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
    else if (c >= 0xD800 && c <= 0xDFFF)
      put(keep ? c : 0xFFFD);
    else
      put(c);
  }
  return out;
}

// The units each case puts in: forms of every length, pairs and halves alone.
struct TUtf8Case {
  const char* name;
  std::u16string units;
};
inline std::vector<TUtf8Case> Utf8Cases() {
  return {
      {"nothing (the text alone)", u""},
      {"two-byte forms", u"\u0080\u00e9\u07ff"},
      {"three-byte forms", u"\u0800\u20ac\ud7ff\ue000\uffff"},
      {"DEL and forms of each length", u"\x7f\u00e9\u4e2d\U0001F600"},
      {"a pair", u"\U0001F600"},
      {"pairs back to back", u"\U0001F600\U00010000\U0010FFFF"},
      {"a lone high half", u"\xD83D"},
      {"a lone low half", u"\xDE00"},
      {"a low half before a high half", u"\xDE00\xD83D"},
      {"a lone high half before a pair", u"\xD800\U0001F600"},
  };
}

// Calls `check` with each text of 0 to 40 units with `units` put in at each place, the rest taken from ASCII
// and from forms of every length with a space between words (as a text in Greek or Chinese has them), so
// that the units start, end and straddle every place of a step and meet the text's end within one.
template <class Check>
void ForEachPlaceOf(std::u16string_view units, Check check) {
  const std::u16string mixed = u"a\u00e9 \u4e2d\u0416b\u20acc d\u07ffe\u0800f \u00fcg\u65e5h";
  const std::u16string fillers[] = {u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", mixed + mixed + mixed};
  for (size_t f = 0; f < std::size(fillers); ++f)
    for (size_t length = 0; length <= 40; ++length)
      for (size_t at = 0; at <= length; ++at) {
        SCOPED_TRACE(::testing::Message() << "filler " << f << ", length " << length << ", at " << at);
        check(fillers[f].substr(0, at) + std::u16string(units) + fillers[f].substr(at, length - at));
      }
}

}  // namespace testsupport
