// UTF-8 as the standard defines it, one unit at a time: what the encoders, which take several units a
// step, are held to in the tests.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace testsupport
