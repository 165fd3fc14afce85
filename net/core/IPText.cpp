// IPv4 and IPv6 address texts.
#include "net/core/IPText.h"

#include <cstring>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/TextRoutines.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Converts IP addresses between text, numbers and raw bytes. IPv4 text is read part by part into
// one 32-bit number, with short, hexadecimal and octal forms accepted. IPv6 text first goes
// through CanonicalIPv6Text, which checks it and writes out "::" and a dotted tail as plain
// groups; the word conversions then only have to split at the colons. An empty canonical text is
// the sign of failure, which TryIPv6TextToWords turns into a flag and IPv6TextToWords into an
// exception.
const char* const SNetInvalidIPv6Address = "%s is not a valid IPv6 address";

// Bits above the width are dropped without an error: 300 at width 1 becomes 44. Any width other
// than 2, 3 or 4 is treated as 1.
Cardinal MaskToByteWidth(int width, std::uint64_t value) {
  switch (width) {
    case 2:
      return static_cast<Cardinal>(value & 0xFFFF);
    case 3:
      return static_cast<Cardinal>(value & 0xFFFFFF);
    case 4:
      return static_cast<Cardinal>(value & 0xFFFFFFFF);
    default:
      return static_cast<Cardinal>(value & 0xFF);
  }
}

// A last part that comes early fills all the bytes left over. For "10.1" the first part gives 10
// and leaves n at 3; the second shifts that by 24 bits and gets width 3, giving 0x0A000001. After
// a bad part the result is only what was gathered so far, so look at failed before using it.
Cardinal IPv4TextToNumber(std::string_view text, bool& failed) {
  failed = true;
  std::uint64_t result = 0;  // only the low 32 bits matter; shifts beyond them drop the leftmost parts
  AnsiString rest(text);
  int n = 4;
  while (true) {
    const AnsiString part = ExtractToken(rest, ".");
    if (part.empty()) {
      failed = false;
      break;
    }
    int width;
    if (!rest.empty() || n < 2) {
      result <<= 8;
      width = 1;
    } else {
      if (n < 4) result <<= 8 * n;
      width = n;
    }
    --n;
    std::uint64_t value;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
      if (!AllHexChars(part, -1, 3)) break;
      value = 0;
      for (size_t i = 2; i < part.size(); ++i) {
        const char c = part[i];
        // Setting bit 0x20 folds upper case into lower case, so "F" and "f" both give 15.
        const int d = IsDecimalChar(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + static_cast<std::uint64_t>(d);
      }
    } else if (!IsInt64Text(part)) {
      break;
    } else if (part[0] == '0' && AllOctalChars(part)) {
      // A leading zero selects octal if the digits allow it: "010" is 8, while "10" is 10.
      value = static_cast<std::uint64_t>(OctalTextToInt64(part));
    } else {
      value = static_cast<std::uint64_t>(StrToInt64Def(part, 0));
    }
    // The shift left zeros where the new part goes, so the sum cannot carry into earlier parts.
    result = (result & 0xFFFFFFFFu) + MaskToByteWidth(width, value);
  }
  return static_cast<Cardinal>(result & 0xFFFFFFFFu);
}

AnsiString IPv6WordsToText(const TNetIPv6Words& words) {
  AnsiString out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) out += ':';
    out += IntToHex(words[i], 4);
  }
  return out;
}

namespace {

// A group of hexadecimal digits read the way the "$" conversion reads it; -1 when it is not one.
int HexGroup(std::string_view text) {
  // The limit is on the value: "12345" is refused because 0x12345 is above 0xFFFF.
  const Int64 v = TrimStrToInt64Def(AnsiString("$") + AnsiString(text), -1);
  return v >= 0 && v <= 0xFFFF ? static_cast<int>(v) : -1;
}

int DecimalOctet(std::string_view text) {
  const int v = TrimStrToIntDef(text, -1);
  return v >= 0 && v <= 255 ? v : -1;
}

}  // namespace

AnsiString CanonicalIPv6Text(std::string_view input) {
  if (input.empty()) return AnsiString();
  AnsiString s(input);
  // Padding a colon at either end with a zero gives the first and last group digits to read: "::1"
  // becomes "0::1".
  if (s.front() == ':') s.insert(s.begin(), '0');
  if (s.back() == ':') s += '0';
  std::vector<size_t> colons, dots;  // 0-based positions
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.') {
      if (dots.size() == 3) return AnsiString();
      dots.push_back(i);
    } else if (c == ':') {
      if (colons.size() == 7) return AnsiString();
      colons.push_back(i);
    } else if (IsDecimalChar(c)) {
    } else if (IsHexChar(c)) {
      if (!dots.empty()) return AnsiString();
    } else {
      return AnsiString();
    }
  }
  const bool tail = !dots.empty();
  // Requiring two colons also makes colons[0] and colons.back() valid below. A dotted tail must
  // have three dots, all behind the last colon.
  const bool shapeOk =
      tail ? dots.size() == 3 && colons.size() >= 2 && colons.size() <= 6 && dots[0] > colons.back()
           : colons.size() >= 2 && colons.size() <= 7;
  if (!shapeOk) return AnsiString();

  // The view and the recorded positions refer to the padded text, so s must not change from here
  // on.
  const std::string_view sv(s);
  AnsiString out;
  int group = HexGroup(sv.substr(0, colons[0]));
  if (group < 0) return AnsiString();
  out += IntToHex(group, 1) + ":";
  bool expanded = false;
  for (size_t i = 0; i + 1 < colons.size(); ++i) {
    if (colons[i + 1] == colons[i] + 1) {
      // A second "::" is refused, as the zeros could not be divided between the two in one
      // definite way.
      if (expanded) return AnsiString();
      expanded = true;
      const int missing = (tail ? 7 : 8) - static_cast<int>(colons.size());
      for (int k = 0; k < missing; ++k) out += "0:";
    } else {
      group = HexGroup(sv.substr(colons[i] + 1, colons[i + 1] - colons[i] - 1));
      if (group < 0) return AnsiString();
      out += IntToHex(group, 1) + ":";
    }
  }
  if (!tail) {
    group = HexGroup(sv.substr(colons.back() + 1));
    if (group < 0) return AnsiString();
    out += IntToHex(group, 1);
    return out;
  }
  int octets[4] = {
      DecimalOctet(sv.substr(colons.back() + 1, dots[0] - colons.back() - 1)),
      DecimalOctet(sv.substr(dots[0] + 1, dots[1] - dots[0] - 1)),
      DecimalOctet(sv.substr(dots[1] + 1, dots[2] - dots[1] - 1)),
      DecimalOctet(sv.substr(dots[2] + 1, 3)),
  };
  for (int o : octets)
    if (o < 0) return AnsiString();
  out +=
      IntToHex(octets[0], 2) + IntToHex(octets[1], 2) + ":" + IntToHex(octets[2], 2) + IntToHex(octets[3], 2);
  return out;
}

void TryIPv6TextToWords(std::string_view text, TNetIPv6Words& words, bool& failed) {
  AnsiString canonical = CanonicalIPv6Text(text);
  failed = canonical.empty();
  if (failed) return;
  // Each step takes one group off the front of canonical. On failure the return above leaves words
  // untouched.
  for (Word& w : words) w = static_cast<Word>(StrToInt64Def("$" + ExtractToken(canonical, ":"), 0));
}

void IPv6TextToWords(std::string_view text, TNetIPv6Words& words) {
  bool failed;
  TryIPv6TextToWords(text, words, failed);
  if (failed) throw ENetInvalidIPv6Address(SNetInvalidIPv6Address, {text});
}

AnsiString ByteArrayToIPv4Text(const TNetBytes& bytes, int index) {
  NetAssert(FitsWithin(index, 4, bytes.size()), "ByteArrayToIPv4Text: fewer than four bytes");
  return IntToStr(bytes[index]) + "." + IntToStr(bytes[index + 1]) + "." + IntToStr(bytes[index + 2]) + "." +
         IntToStr(bytes[index + 3]);
}

void ReadIPv6At(const TNetBytes& bytes, int index, TNetIPv6Words& words) {
  NetAssert(FitsWithin(index, 16, bytes.size()), "ReadIPv6At: fewer than sixteen bytes");
  // The bytes are copied as they lie, so the words keep the array's byte order and are not
  // converted to the machine's.
  std::memcpy(words.data(), bytes.data() + index, 16);
}

}  // namespace tk
