// UTF-8 coding of UTF-16 text.
#include "toolkit/platform/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/platform/Utf8Steps.h"

namespace tk::platform {

namespace {

using namespace utf8_steps;

// The 8 bytes at `in` widened to units at `out`, and how many of them lead as ASCII: all eight are
// written, which the compiler does at once, and those past the ASCII ones are written over next.
unsigned WidenAscii8(const unsigned char* in, char16_t* out) {
  std::uint64_t bytes;
  std::memcpy(&bytes, in, 8);
  for (unsigned k = 0; k < 8; ++k) out[k] = in[k];
  return ElementsBeforeFirstSet(bytes & kHighBits8, 8);
}

// The same for 16 bytes, in two instructions' worth of work where the vector unit is sure to be there
// (every x86-64 processor); mostly-ASCII text then decodes at nearly the speed of a copy.
unsigned WidenAscii16(const unsigned char* in, char16_t* out) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
  return high ? static_cast<unsigned>(std::countr_zero(high)) : 16;
#else
  const unsigned first = WidenAscii8(in, out);
  return first < 8 ? first : 8 + WidenAscii8(in + 8, out + 8);
#endif
}

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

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

// The two-byte forms, the three-byte forms whose second byte may be any continuation byte (every lead but
// E0 and ED) and the four-byte forms in range, which hold nearly all non-ASCII text: decodes the one that
// starts `in` (with `left` bytes) to `o` and returns its bytes; 0 for anything else (ASCII, the other
// forms, what is malformed), which the caller decodes byte by byte.
size_t DecodeCommonForm(const unsigned char* in, size_t left, char16_t*& o) {
  const unsigned char b = in[0];
  if (b >= 0xC2 && b <= 0xDF && left >= 2 && IsContinuation(in[1])) {
    *o++ = static_cast<char16_t>((b & 0x1F) << 6 | (in[1] & 0x3F));
    return 2;
  }
  if (b >= 0xE1 && b <= 0xEF && b != 0xED && left >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
    *o++ = static_cast<char16_t>((b & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4 && left >= 4 && IsContinuation(in[1]) && IsContinuation(in[2]) &&
      IsContinuation(in[3])) {
    const char32_t c = char32_t(b & 0x07) << 18 | char32_t(in[1] & 0x3F) << 12 | char32_t(in[2] & 0x3F) << 6 |
                       (in[3] & 0x3F);
    // What is left outside is an overlong form or above U+10FFFF.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      *o++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      return 4;
    }
  }
  return 0;
}

// Decodes `s`; returns false at the first malformed part when `strict`, else replaces each one.
// `surrogates` accepts lone surrogates in their 3-byte form (never two that make a pair).
bool DecodeUtf8(std::string_view s, WideString& out, bool strict, bool surrogates = false) {
  // Never more units than bytes, so the string's storage is taken once. The units go to a block the
  // cache holds and from there to the string: a string sized first (as this language's strings are,
  // zeros written) would have every unit written twice, the zeros costing as much as the decoding.
  out.clear();
  out.reserve(s.size());
  constexpr size_t kBlockUnits = 4096;
  char16_t block[kBlockUnits];
  // Each step below writes at most 17 units: 16 widened, or up to 15 ASCII ones and a pair after them.
  char16_t* const limit = block + kBlockUnits - 17;
  char16_t* o = block;
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  const size_t size = s.size();
  size_t i = 0;
  while (i < size) {
    if (o > limit) {
      out.append(block, static_cast<size_t>(o - block));
      o = block;
    }
    // A non-ASCII byte among those widened is decoded below in the same step.
    if (i + 16 <= size) {
      // A whole block of ASCII advances by a constant, so that the next block's load need not wait for
      // this one's (a count of ASCII bytes taken without a branch made every load wait for the last).
      const unsigned ascii = WidenAscii16(in + i, o);
      if (ascii == 16) [[likely]] {
        o += 16;
        i += 16;
        continue;
      }
      o += ascii;
      i += ascii;
    } else if (i + 8 <= size) {
      const unsigned ascii = WidenAscii8(in + i, o);
      o += ascii;
      i += ascii;
      if (ascii == 8) continue;
    } else if (in[i] < 0x80) {
      *o++ = in[i++];
      continue;
    }
    // Non-ASCII characters come in runs (the words of a script): one after another until the next ASCII
    // byte, without an ASCII step between them.
    size_t taken = 0;
    while (i < size && o <= limit && (taken = DecodeCommonForm(in + i, size - i, o)) > 0) i += taken;
    if (taken > 0 || i >= size || in[i] < 0x80) continue;
    const unsigned char b = in[i];
    const TLead lead = LeadOf(b, surrogates);
    char32_t c = b & (0x7F >> lead.length);
    size_t n = 1;  // bytes of the sequence accepted so far
    bool complete = lead.length > 0;
    for (; complete && n < static_cast<size_t>(lead.length); ++n) {
      if (i + n >= size) {
        complete = false;
        break;
      }
      const unsigned char t = in[i + n];
      const unsigned char low = n == 1 ? lead.low : 0x80, high = n == 1 ? lead.high : 0xBF;
      if (t < low || t > high) {
        complete = false;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    i += n;
    // A low half right after a lone high half: together they are a pair, whose form is 4 bytes.
    if (complete && IsLowSurrogate(c)) {
      const char16_t previous = o > block ? o[-1] : out.empty() ? u'\0' : out.back();
      if (IsHighSurrogate(previous)) complete = false;
    }
    if (!complete) {
      if (strict) {
        out.clear();
        return false;
      }
      *o++ = kReplacement;
    } else if (c >= 0x10000) {
      *o++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(c);
    }
  }
  out.append(block, static_cast<size_t>(o - block));
  return true;
}

// UTF8EncodeInto with the block steps of `Blocks`.
template <class Blocks>
char* EncodeUtf8Into(std::u16string_view s, char* out, bool keep, bool* lone) {
  char* o = out;
  const char16_t* in = s.data();
  const size_t n = s.size();
  size_t i = 0;
  while (n - i >= 8) {
    if (Blocks::IsAscii8(in + i)) {
      Blocks::PutAscii8(o, in + i);
      o += 8;
      i += 8;
    } else if (const unsigned plain = Blocks::UnitsBeforeHalf8(in + i); plain == 8) {
      o = Blocks::PutBmpBlock8(o, in + i, 0);
      i += 8;
    } else {
      for (unsigned k = 0; k < plain; ++k) o = PutBmpForm(o, in[i + k]);
      i += plain;
      o = PutSurrogate(o, in, i, n, keep, lone);
    }
  }
  // The last units of a text of eight or more: the block that ends with them, when it holds no half of a
  // pair, is encoded again whole, its first units over their own forms (as ASCII, all in one store).
  if (i < n && n >= 8) {
    const unsigned skip = static_cast<unsigned>(i - (n - 8));
    if (Blocks::IsAscii8(in + n - 8)) {
      Blocks::PutAscii8(o - skip, in + n - 8);
      return o + (8 - skip);
    }
    if (Blocks::UnitsBeforeHalf8(in + n - 8) == 8) return Blocks::PutBmpBlock8(o, in + n - 8, skip);
  }
  while (i < n) {
    const char16_t c = in[i];
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      o = PutSurrogate(o, in, i, n, keep, lone);
    } else {
      o = PutBmpForm(o, c);
      ++i;
    }
  }
  return o;
}

// The length of the UTF-8 form of `s`: a pair takes 4 bytes, a lone surrogate 3 (its own form or U+FFFD).
size_t Utf8Length(std::u16string_view s) {
  size_t length = 0;
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 4 <= n) {
      std::uint64_t block;
      std::memcpy(&block, s.data() + i, 8);
      if (const unsigned ascii = ElementsBeforeFirstSet(block & kNonAscii16, 16)) {
        length += ascii;
        i += ascii - 1;
        continue;
      }
    }
    const char16_t c = s[i];
    if (c < 0x80) {
      length += 1;
    } else if (c < 0x800) {
      length += 2;
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 3;
    }
  }
  return length;
}

// A lone surrogate becomes U+FFFD, or its own 3-byte form when `keep`; returns whether one was met.
bool EncodeUtf8(std::u16string_view s, UTF8String& out, bool keep) {
  const size_t length = Utf8Length(s);
  out.assign(length + kUtf8Slack, '\0');
  bool lone = false;
  UTF8EncodeInto(s, out.data(), keep, &lone);
  out.resize(length);
  return lone;
}

}  // namespace

char* UTF8EncodeInto(std::u16string_view s, char* out, bool keep, bool* lone) {
  return EncodeUtf8Into<TNativeBlocks>(s, out, keep, lone);
}

char* UTF8EncodeIntoPortable(std::u16string_view s, char* out, bool keep, bool* lone) {
  return EncodeUtf8Into<TPortableBlocks>(s, out, keep, lone);
}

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
