// UTF-7 coding (the sets of RFC 2152).
#include "unicode_controls/Utf7.h"

#include <array>

#include "unicode_controls/UniExceptions.h"

namespace tk {

const char* const SInvalidUtf7 = "Invalid UTF7";

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Characters written as themselves: the direct set, the optional direct set and the four spaces.
constexpr std::string_view kDirect =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:?";
constexpr std::string_view kOptional = "!\"#$%&*;<=>@[]^_`{}|";
constexpr std::string_view kSpaces = "\t\r\n ";

struct TTables {
  std::array<signed char, 128> Value{};  // Base64 value of each character, -1 for the others
  std::array<bool, 128> MustEncode{};    // lenient: only what is outside the three sets
};

const TTables& Tables() {
  static const TTables tables = [] {
    TTables t;
    t.Value.fill(-1);
    for (size_t i = 0; i < kBase64.size(); ++i)
      t.Value[static_cast<unsigned char>(kBase64[i])] = static_cast<signed char>(i);
    t.MustEncode.fill(true);
    for (std::string_view set : {kDirect, kOptional, kSpaces})
      for (char c : set) t.MustEncode[static_cast<unsigned char>(c)] = false;
    return t;
  }();
  return tables;
}

bool IsBase64Char(char16_t c) { return c < 128 && Tables().Value[c] >= 0; }

}  // namespace

AnsiString Utf7Encode(std::u16string_view s) {
  const TTables& t = Tables();
  AnsiString out;
  bool inRun = false;
  std::uint32_t bits = 0;  // the low `count` bits are pending
  int count = 0;
  auto flush = [&](bool pad) {
    while (count >= 6) {
      count -= 6;
      out += kBase64[(bits >> count) & 0x3F];
    }
    if (pad && count > 0) {
      out += kBase64[(bits << (6 - count)) & 0x3F];
      count = 0;
    }
    bits &= (1u << count) - 1;
  };
  for (char16_t c : s) {
    const bool encode = c > 127 || t.MustEncode[c];
    if (!inRun) {
      if (!encode) {
        out += static_cast<char>(c);
        continue;
      }
      out += '+';
      if (c == u'+') {
        out += '-';
        continue;
      }
      inRun = true;
    }
    if (encode) {
      bits = (bits << 16) | c;
      count += 16;
      flush(false);
      continue;
    }
    flush(true);
    inRun = false;
    // Only a character that could be read as part of the run needs the closing "-".
    if (IsBase64Char(c) || c == u'-') out += '-';
    out += static_cast<char>(c);
  }
  if (inRun) flush(true);
  return out;
}

WideString Utf7Decode(std::string_view s) {
  const TTables& t = Tables();
  WideString out;
  out.reserve(s.size());
  bool invalid = false;
  bool inRun = false, produced = false, justStarted = false;
  std::uint32_t bits = 0;
  int count = 0;
  auto endRun = [&] {
    if (!produced) invalid = true;
    if ((bits & ((1u << count) - 1)) != 0) invalid = true;
    inRun = false;
  };
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (inRun) {
      const int v = b < 128 ? t.Value[b] : -1;
      if (v >= 0) {
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        justStarted = false;
        if (count >= 16) {
          count -= 16;
          out += static_cast<char16_t>(bits >> count);
          bits &= (1u << count) - 1;
          produced = true;
        }
        continue;
      }
      if (b == '-' && justStarted) {  // "+-" is the plus sign itself
        out += u'+';
        inRun = false;
        continue;
      }
      endRun();
      if (b == '-') continue;  // the run's terminator is dropped
    }
    if (b == '+') {
      inRun = true;
      produced = false;
      justStarted = true;
      bits = 0;
      count = 0;
      continue;
    }
    if (b > 127) invalid = true;
    out += static_cast<char16_t>(b);
  }
  if (inRun) endRun();
  if (invalid) throw EUniGeneralError(SInvalidUtf7);
  return out;
}

}  // namespace tk
