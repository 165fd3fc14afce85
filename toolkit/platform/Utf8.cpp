// UTF-8 coding of UTF-16 text.
#include "toolkit/platform/Utf8.h"

namespace tk::platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(UTF8String& out, char32_t c) {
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

// The allowed range of the second byte after lead byte `b`, and the sequence length; 0 for a byte that
// cannot start a sequence. The narrowed ranges after E0, ED, F0 and F4 exclude overlong forms,
// surrogates and values above U+10FFFF.
struct TLead {
  int length;
  unsigned char low, high;
};
TLead LeadOf(unsigned char b, bool surrogates) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, static_cast<unsigned char>(surrogates ? 0xBF : 0x9F)};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Decodes `s`; returns false at the first malformed part when `strict`, else replaces each one.
// `surrogates` accepts lone surrogates in their 3-byte form (never two that make a pair).
bool DecodeUtf8(std::string_view s, WideString& out, bool strict, bool surrogates = false) {
  out.clear();
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    const TLead lead = LeadOf(b, surrogates);
    char32_t c = b & (0x7F >> lead.length);
    size_t n = 1;  // bytes of the sequence accepted so far
    bool complete = lead.length > 0;
    for (; complete && n < static_cast<size_t>(lead.length); ++n) {
      if (i + n >= s.size()) {
        complete = false;
        break;
      }
      const auto t = static_cast<unsigned char>(s[i + n]);
      const unsigned char low = n == 1 ? lead.low : 0x80, high = n == 1 ? lead.high : 0xBF;
      if (t < low || t > high) {
        complete = false;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    i += n;
    // A low half right after a lone high half: together they are a pair, whose form is 4 bytes.
    if (complete && IsLowSurrogate(c) && !out.empty() && IsHighSurrogate(out.back())) complete = false;
    if (!complete) {
      if (strict) {
        out.clear();
        return false;
      }
      out += kReplacement;
    } else if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return true;
}

// A lone surrogate becomes U+FFFD, or its own 3-byte form when `keep`; returns whether one was met.
bool EncodeUtf8(std::u16string_view s, UTF8String& out, bool keep) {
  out.reserve(s.size());
  bool replaced = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      if (!keep) c = kReplacement;
      replaced = true;
    }
    AppendUtf8(out, c);
  }
  return replaced;
}
}  // namespace

UTF8String UTF8Encode(std::u16string_view s, bool* lost) {
  UTF8String out;
  const bool replaced = EncodeUtf8(s, out, false);
  if (lost) *lost = replaced;
  return out;
}

UTF8String UTF8EncodeKeepingSurrogates(std::u16string_view s) {
  UTF8String out;
  EncodeUtf8(s, out, true);
  return out;
}

bool TryUTF8DecodeKeepingSurrogates(std::string_view s, WideString& out) {
  return DecodeUtf8(s, out, true, true);
}

WideString UTF8Decode(std::string_view s) {
  WideString out;
  DecodeUtf8(s, out, false);
  return out;
}

bool TryUTF8Decode(std::string_view s, WideString& out) { return DecodeUtf8(s, out, true); }

}  // namespace tk::platform
