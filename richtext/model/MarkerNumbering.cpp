// The numbering texts of list markers: counters as decimal numbers, letters and roman numerals, the safe
// filling of a level's format pattern, and the plain-text form of Symbol-font bullets.
#include <array>
#include <charconv>
#include <utility>

#include "richtext/model/MarkerItemInfo.h"

namespace tk {

namespace {

// Above this a roman numeral would only be a long row of "M".
constexpr Longint kRomanLimit = 100000;

}  // namespace

// Takes the largest value that still fits, again and again: 1994 gives M, CM, XC, IV, so
// "MCMXCIV".
AnsiString IntToRoman(Longint number) {
  if (number <= 0) return "?";
  if (number > kRomanLimit) return std::to_string(number);
  // The descending order matters: with 5 ahead of 9, the number 9 would come out as "VIV".
  static constexpr std::array<std::pair<Longint, const char*>, 13> kNumerals = {{{1000, "M"},
                                                                                 {900, "CM"},
                                                                                 {500, "D"},
                                                                                 {400, "CD"},
                                                                                 {100, "C"},
                                                                                 {90, "XC"},
                                                                                 {50, "L"},
                                                                                 {40, "XL"},
                                                                                 {10, "X"},
                                                                                 {9, "IX"},
                                                                                 {5, "V"},
                                                                                 {4, "IV"},
                                                                                 {1, "I"}}};
  AnsiString s;
  for (const auto& [value, numeral] : kNumerals)
    while (number >= value) {
      s += numeral;
      number -= value;
    }
  return s;
}

AnsiString GetLevelNumberText(Longint number, TRPListType listType) {
  switch (listType) {
    case rplstDecimal:
    case rplstImageListCounter:
      return std::to_string(number);
    case rplstLowerAlpha:
    case rplstUpperAlpha: {
      const char base = listType == rplstLowerAlpha ? 'a' : 'A';
      AnsiString s;
      while (number > 0) {
        // There is no zero digit, so 1 is taken off before each division and letters are put in
        // front, last one first. For 28, 27 % 26 = 1 gives "b" and 27 / 26 = 1 then gives "a",
        // making "ab"; 52 gives "az".
        s.insert(s.begin(), static_cast<char>(base + (number - 1) % 26));
        number = (number - 1) / 26;
      }
      return s;
    }
    case rplstUpperRoman:
      return IntToRoman(number);
    case rplstLowerRoman: {
      AnsiString s = IntToRoman(number);
      // Changes capitals only, so the "?" and the plain decimal numbers from IntToRoman pass
      // through as they are.
      for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return s;
    }
    default:
      return {};
  }
}

// Scans the pattern once, left to right. With the texts "2" and "c", both "%0:s.%1:s)" and
// "%s.%s)" give "2.c)". Inserted text is not scanned again, so a percent sign in it stays literal.
AnsiString FormatMarkerPattern(std::string_view pattern, const AnsiString* texts, int count) {
  AnsiString out;
  int next = 0;  // "%s" takes the argument after the last one used, as Format does
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // A percent sign that ends the pattern is copied too, which keeps the look at the next
    // character within bounds.
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      ++i;
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    int index = next;
    size_t end = i + 1;
    if (pattern[end] >= '0' && pattern[end] <= '9') {
      const char* first = pattern.data() + end;
      const char* last = pattern.data() + pattern.size();
      // For a number too big for int, from_chars reports an error and leaves index unchanged, so
      // ec has to be tested as well as the range.
      const auto [p, ec] = std::from_chars(first, last, index);
      end += static_cast<size_t>(p - first);
      const bool indexed =
          ec == std::errc() && index <= 255 && end + 1 < pattern.size() && pattern[end] == ':';
      // Digits without a colon, as in the width form "%5s", are refused through this -1.
      if (!indexed) index = -1;
      ++end;  // past ':'
    }
    // The upper bound also matters without digits: after "%255:s" a plain "%s" would ask for 256
    // and is copied literally.
    if (index < 0 || index > 255 || end >= pattern.size() || pattern[end] != 's') {
      out += c;  // not one of the understood forms: the '%' stands as it is, the rest follows literally
      ++i;
      continue;
    }
    // An index past the texts adds nothing, yet the form is consumed and next still moves on.
    if (index < count) out += texts[index];
    next = index + 1;
    i = end + 1;
  }
  return out;
}

AnsiString SymbolBulletToText(std::string_view text) {
  AnsiString s(text);
  // The cast is needed where char is signed: 0xB7 would then be negative and match no case.
  for (char& c : s) switch (static_cast<Byte>(c)) {
      case 0xA7:
      case 0xA8:
      case 0xA9:
      case 0xAA:
      case 0xB7:
      case 0xD7:
      case 0xE0:
        c = '*';
        break;
      default:
        break;
    }
  static constexpr std::array<std::pair<char, const char*>, 6> kArrows = {
      {{'\xDB', "<=>"}, {'\xDC', "<="}, {'\xDE', "=>"}, {'\xAB', "<->"}, {'\xAC', "<-"}, {'\xAE', "->"}}};
  // One pass per arrow, each building a new string because a byte grows into two or three
  // characters. The replacements are plain ASCII, so no later pass can match what an earlier one
  // wrote. Bytes not listed stay unchanged.
  for (const auto& [from, to] : kArrows) {
    AnsiString r;
    for (char c : s)
      if (c == from)
        r += to;
      else
        r += c;
    s = std::move(r);
  }
  return s;
}

}  // namespace tk
