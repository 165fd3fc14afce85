// Number tokens to values, values to number texts, and string escaping.
#include "json/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "json/JsonWriter.h"
#include "toolkit/platform/Utf8Steps.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/FloatToText.h"

namespace tk {

namespace {

constexpr Int64 kCurrencyScale[5] = {10000, 1000, 100, 10, 1};
constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A whole text of an optional sign and digits as a 64-bit integer; false when it does not fit.
bool ReadInteger(std::string_view digits, Int64& value) {
  int code = 0;
  value = ValInt64(digits, code);
  return code == 0;
}

TJsonNumber Integer(Int64 v) { return {jkInteger, v, 0}; }
TJsonNumber Real(double v) { return {jkDouble, 0, v}; }

// A plain decimal ("-?digits.digits", one to four places) as the currency that reading it as a double
// first would also come to, without that reading, which cost a parse of decimals a third of its time.
// False for any other form and when the value does not fit, which the general reading then decides.
bool ReadPlainCurrency(std::string_view token, TJsonNumber& number) {
  const size_t point = token.find('.');
  const size_t start = !token.empty() && token[0] == '-' ? 1 : 0;
  if (point == std::string_view::npos || point == start) return false;
  const size_t decimals = token.size() - point - 1;
  if (decimals < 1 || decimals > 4) return false;
  char digits[32];
  if (token.size() > sizeof digits) return false;
  size_t n = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    if (i == point) continue;
    if (i >= start && (c < '0' || c > '9')) return false;
    digits[n++] = c;
  }
  Int64 scaled;
  if (!ReadInteger({digits, n}, scaled) || __builtin_mul_overflow(scaled, kCurrencyScale[decimals], &scaled))
    return false;
  number = {jkCurrency, scaled, 0};
  return true;
}

}  // namespace

TJsonNumber ReadJsonNumber(std::string_view token, bool floating) {
  Int64 whole;
  if (!floating && ReadInteger(token, whole)) return Integer(whole);
  TJsonNumber currency;
  if (floating && ReadPlainCurrency(token, currency)) return currency;
  double real = 0;
  const size_t length = InvariantFloatPrefix(token, real);
  const std::string_view prefix = token.substr(0, length);
  if (length < token.size()) {
    if (floating) return Real(length ? real : 0.0);
    // Sign and digits only: what they form before the first stray character.
    int code = 0;
    return Integer(ValInt64(token, code));
  }
  if (!floating) return Real(real);  // digits beyond 64 bits
  if (prefix.find_first_of("Ee") != std::string_view::npos) return Real(real);
  const size_t point = prefix.find('.');
  const size_t decimals = prefix.size() - point - 1;
  if (decimals > 4) return Real(real);
  char digits[64];
  if (prefix.size() > sizeof digits) return Real(real);  // too many digits for any currency
  std::memcpy(digits, prefix.data(), point);
  std::memcpy(digits + point, prefix.data() + point + 1, decimals);
  Int64 scaled;
  if (!ReadInteger({digits, prefix.size() - 1}, scaled) ||
      __builtin_mul_overflow(scaled, kCurrencyScale[decimals], &scaled))
    return Real(real);
  return {jkCurrency, scaled, 0};
}

size_t ReadPlainJsonNumber(std::u16string_view text, TJsonNumber& number) {
  size_t i = text.empty() || text[0] != u'-' ? 0 : 1;
  const bool negative = i == 1;
  std::uint64_t magnitude = 0;
  // The whole digits, then after a point the decimals, each in a loop that does no more per digit than
  // add it (a number of the numbers document is a fifth of its parse). More than 18 digits wrap the
  // magnitude, which then only an exact reading of the text uses.
  auto readDigits = [&] {
    const size_t start = i;
    for (unsigned d; i < text.size() && (d = unsigned(text[i]) - u'0') <= 9; ++i)
      magnitude = magnitude * 10 + d;
    return i - start;
  };
  size_t digits = readDigits();
  size_t decimals = 0;
  const bool point = digits > 0 && i < text.size() && text[i] == u'.';
  if (point) {
    ++i;
    decimals = readDigits();
    digits += decimals;
  }
  if (digits == 0 || (point && decimals < 1)) return 0;
  bool exponent = false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    exponent = true;
    if (++i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const size_t start = i;
    while (i < text.size() && unsigned(text[i]) - u'0' <= 9) ++i;
    if (i == start) return 0;
  }
  // A sign or a second point or exponent make it another form.
  if (i < text.size() && IsJsonNumberChar(text[i])) return 0;
  if (!exponent && digits <= 18) {
    Int64 value = negative ? -Int64(magnitude) : Int64(magnitude);
    if (!point) {
      number = Integer(value);
      return i;
    }
    if (decimals <= 4) {
      if (__builtin_mul_overflow(value, kCurrencyScale[decimals], &value)) return 0;
      number = {jkCurrency, value, 0};
      return i;
    }
    if (digits <= 15) {
      // Digits and the power of ten both exact as doubles: their quotient is the nearest double to the
      // text, which is what reading it gives.
      const double real = static_cast<double>(magnitude) / kPowersOfTen[decimals];
      number = Real(negative ? -real : real);
      return i;
    }
  }
  // The doubles of more digits (most of those a program writes in their shortest exact form have 16 or
  // 17) and with an exponent: read exactly from the text, as ReadJsonNumber reads them. Whole numbers
  // past 18 digits, and values beyond the range of doubles, are left to it.
  if (!point && !exponent) return 0;
  char narrow[64];
  if (i > sizeof narrow) return 0;
  for (size_t k = 0; k < i; ++k) narrow[k] = static_cast<char>(text[k]);
  double real;
  const auto read = std::from_chars(narrow, narrow + i, real);
  if (read.ec != std::errc() || read.ptr != narrow + i) return 0;
  number = Real(real);
  return i;
}

size_t CurrencyToChars(Int64 scaled, char* out) {
  if (scaled == 0) {
    out[0] = '0';
    return 1;
  }
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  std::uint64_t m = scaled < 0 ? ~static_cast<std::uint64_t>(scaled) + 1 : static_cast<std::uint64_t>(scaled);
  char* p = out;
  if (scaled < 0) *p++ = '-';
  const std::uint64_t units = m / 10000;
  unsigned fraction = static_cast<unsigned>(m % 10000);
  p = std::to_chars(p, p + 21, units).ptr;
  *p++ = '.';
  if (fraction == 0) {
    *p++ = '0';
  } else {
    char f[4] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10), char('0' + fraction / 10 % 10),
                 char('0' + fraction % 10)};
    int n = 4;
    while (f[n - 1] == '0') --n;
    std::memcpy(p, f, size_t(n));
    p += n;
  }
  return size_t(p - out);
}

namespace {

// Subnormal numbers have fewer digits of precision, so a shorter text than fifteen digits may read back
// as the same number: the fifteen-digit form stays whenever it reads back exactly.
size_t SubnormalToChars(double value, char* out) {
  AnsiString text = FormatFloatG(value, 15);
  double back = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), back).ec != std::errc() || back != value)
    text = FormatFloatG(value, 17);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

}  // namespace

size_t DoubleToChars(double value, char* out) {
  if (!std::isfinite(value)) {
    std::memcpy(out, "null", 4);
    return 4;
  }
  if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min())
    return SubnormalToChars(value, out);
  // The shortest digits that read back as the same double. Up to fifteen of them are exactly what the
  // fifteen-digit general form has always written (no other fifteen-digit number lies as close), so texts
  // that it represented do not change; more take 16 or 17 digits in the same layout.
  char sci[32];
  const char* sciEnd = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
  const char* p = sci;
  char* o = out;
  if (*p == '-') *o++ = *p++;
  char digits[20];
  int count = 0;
  for (; p < sciEnd && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), sciEnd, exponent);
  const int precision = std::max(count, 15);
  if (exponent < -4 || exponent >= precision) {
    // d.ddde+XX, at least two exponent digits.
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      std::memcpy(o, digits + 1, size_t(count - 1));
      o += count - 1;
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *o++ = '0';
    o = std::to_chars(o, o + 4, magnitude).ptr;
  } else if (exponent < 0) {
    // 0.000ddd
    *o++ = '0';
    *o++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
    std::memcpy(o, digits, size_t(count));
    o += count;
  } else {
    // ddd.ddd, the whole part padded with zeros; a number without a fraction gets ".0".
    const int whole = exponent + 1;
    for (int i = 0; i < whole; ++i) *o++ = i < count ? digits[i] : '0';
    *o++ = '.';
    if (count > whole) {
      std::memcpy(o, digits + whole, size_t(count - whole));
      o += count - whole;
    } else {
      *o++ = '0';
    }
  }
  return size_t(o - out);
}

namespace {

// What each ASCII unit becomes under the escaping modes: 0 unchanged, 'u' the \u00XX form, another
// character the two-character form with that letter.
struct TEscapeTable {
  char minimal[128] = {};
  char full[128] = {};
  constexpr TEscapeTable() {
    minimal[0] = 'u';
    minimal[int('"')] = '"';
    minimal[int('/')] = '/';
    minimal[int('\\')] = '\\';
    for (int c = 0; c < 0x20; ++c) full[c] = 'u';
    full[int('\b')] = 'b';
    full[int('\t')] = 't';
    full[int('\n')] = 'n';
    full[int('\f')] = 'f';
    full[int('\r')] = 'r';
    full[int('"')] = '"';
    full[int('/')] = '/';
    full[int('\\')] = '\\';
  }
};
constexpr TEscapeTable kEscapes;

constexpr char16_t kHex[] = u"0123456789abcdef";

// The escape `e` (a table's entry) of unit `c` at `out`: "\\" and the letter, and for 'u' the unit's four
// hex digits; the end of what was written.
constexpr size_t kMostPerEscape = 6;
template <class Char>
Char* WriteEscape(Char* out, WideChar c, char e) {
  *out++ = Char('\\');
  *out++ = Char(e);
  if (e != 'u') return out;
  *out++ = Char(kHex[c >> 12]);
  *out++ = Char(kHex[(c >> 8) & 15]);
  *out++ = Char(kHex[(c >> 4) & 15]);
  *out++ = Char(kHex[c & 15]);
  return out;
}

// Four units read as one 64-bit word, a unit to each 16-bit lane, tell at once whether any of them needs
// more than a copy: most texts need none, and a unit at a time the test cost a fifth of a write.
constexpr std::uint64_t kEachLane = 0x0001000100010001u;
constexpr std::uint64_t kLaneTops = 0x8000800080008000u;
constexpr std::uint64_t kLanesFrom0x80 = 0xFF80FF80FF80FF80u;

// Nonzero when some lane is below `n` (at most 0x8000): a borrow starts only in such a lane, so the test
// never answers yes for a word without one.
constexpr std::uint64_t LanesBelow(std::uint64_t word, std::uint64_t n) {
  return (word - kEachLane * n) & ~word & kLaneTops;
}
constexpr std::uint64_t LanesOf(std::uint64_t word, WideChar c) {
  return LanesBelow(word ^ (kEachLane * c), 1);
}

// What a mode escapes, as the word test and the unit-by-unit step ask it.
struct TEscapeRule {
  explicit TEscapeRule(TJsonEscape mode)
      : table(mode == TJsonEscape::Full ? kEscapes.full : kEscapes.minimal),
        controlsBelow(mode == TJsonEscape::Full ? 0x20 : 1),
        highEscaped(mode != TJsonEscape::Minimal) {}

  // The lanes of the four units of `word` that need more than a copy: the first one set is the first such
  // unit (a lane after it may be set without need).
  std::uint64_t WorkLanes(std::uint64_t word) const {
    std::uint64_t found =
        LanesBelow(word, controlsBelow) | LanesOf(word, u'"') | LanesOf(word, u'\\') | LanesOf(word, u'/');
    if (highEscaped) found |= word & kLanesFrom0x80;
    return found;
  }
  bool WordNeedsWork(std::uint64_t word) const { return WorkLanes(word) != 0; }
  // The table's entry for `c`, or 'u' or 0 for a unit from 0x80.
  char EscapeOf(WideChar c) const {
    if (c < 0x80) return table[c];
    return highEscaped ? 'u' : 0;
  }

  const char* table;
  std::uint64_t controlsBelow;  // the zero unit alone, or every control
  bool highEscaped;
};

// Escapes the units from `p` up to `end` into `out`, which has room for kMostPerEscape units per unit; the
// end of what was written.
WideChar* EscapeUnits(WideChar* out, const WideChar* p, const WideChar* end, const TEscapeRule& rule) {
  const WideChar* const start = p;
  while (p != end) {
    for (std::uint64_t word; end - p >= 4; p += 4, out += 4) {
      std::memcpy(&word, p, sizeof word);
      if (rule.WordNeedsWork(word)) break;
      std::memcpy(out, &word, sizeof word);
    }
    // The last units of a text of four or more: the word that ends with them, when it needs no escape, is
    // written again whole, its first units over their own copies, in place of a loop whose end is new for
    // each text.
    if (const std::ptrdiff_t left = end - p; left > 0 && left < 4 && p - start >= 4 - left) {
      std::uint64_t word;
      std::memcpy(&word, end - 4, sizeof word);
      if (!rule.WordNeedsWork(word)) {
        std::memcpy(out - (4 - left), &word, sizeof word);
        return out + left;
      }
    }
    // The word that needs work, or the last units, one at a time.
    for (const WideChar* stop = std::min(p + 4, end); p != stop; ++p) {
      const WideChar c = *p;
      const char e = rule.EscapeOf(c);
      if (e)
        out = WriteEscape(out, c, e);
      else
        *out++ = c;
    }
  }
  return out;
}

// Units per round of escaping: what a block takes, escaped and quoted.
constexpr size_t kUnitsPerRound = (TJsonWriterStringStage::kBlockUnits - 2) / kMostPerEscape;

// Into UTF-8, each string is escaped and encoded in one pass with the encoder's own steps (the vector unit's
// where the processor is sure to have it), eight units a step: all plain ASCII, their bytes at once; in
// the minimal mode, eight other units needing no escape and no half of a pair among them, their forms
// together; else the plain ASCII units before the first other one at once, and that one alone.
using TBlocks = platform::utf8_steps::TNativeBlocks;

// The escape or the UTF-8 form of the unit at `p` (with the low half after it, of a pair; a lone half
// becomes U+FFFD, as the UTF-8 sink writes it) at `out`; moves `p` past what it took.
char* PutUnitUtf8(char* out, const WideChar*& p, const WideChar* end, const TEscapeRule& rule) {
  const WideChar c = *p;
  if (const char e = rule.EscapeOf(c)) {
    ++p;
    return WriteEscape(out, c, e);
  }
  if (!platform::IsHighSurrogate(c) && !platform::IsLowSurrogate(c)) {
    ++p;
    return platform::utf8_steps::PutBmpForm(out, c);
  }
  size_t taken = 0;
  out = platform::utf8_steps::PutSurrogate(out, p, taken, size_t(end - p), /*keep=*/false, /*lone=*/nullptr);
  p += taken;
  return out;
}

// Four units that need no escape and are ASCII as their four bytes.
void PutAscii4(char* out, const WideChar* p) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(p[k]);
}

// The bytes the steps below may write past the end of what they have written: a block's eight bytes when
// fewer of them count, a form's word.
constexpr size_t kUtf8StepSlack = 8;

// Escapes and encodes the units from `p` up to `end` (never ending between the halves of a pair) into
// `out`, which has room for kMostPerEscape bytes per unit and kUtf8StepSlack more; the end of what was
// written.
char* EscapeUnitsUtf8(char* out, const WideChar* p, const WideChar* end, const TEscapeRule& rule) {
  using platform::utf8_steps::ElementsBeforeFirstSet;
  const WideChar* const start = p;
  std::uint64_t words[2];
  auto load = [&](const WideChar* at) { std::memcpy(words, at, sizeof words); };
  auto work = [&](std::uint64_t word) { return rule.WorkLanes(word) | (word & kLanesFrom0x80); };
  // Eight units of other forms that need no escape and hold no half of a pair.
  auto plainForms = [&](const WideChar* at) {
    return !rule.highEscaped && (rule.WorkLanes(words[0]) | rule.WorkLanes(words[1])) == 0 &&
           TBlocks::UnitsBeforeHalf8(at) == 8;
  };
  while (end - p >= 8) {
    load(p);
    const std::uint64_t first = work(words[0]), second = work(words[1]);
    if ((first | second) == 0) {
      TBlocks::PutAscii8(out, p);
      out += 8;
      p += 8;
      continue;
    }
    if (plainForms(p)) {
      out = TBlocks::PutBmpBlock8(out, p, 0);
      p += 8;
      continue;
    }
    const unsigned ascii = first ? ElementsBeforeFirstSet(first, 16) : 4 + ElementsBeforeFirstSet(second, 16);
    TBlocks::PutAscii8(out, p);
    out += ascii;
    p += ascii;
    out = PutUnitUtf8(out, p, end, rule);
  }
  const std::ptrdiff_t left = end - p;
  if (left == 0) return out;
  // The last units of a text of eight or more: the block that ends with them, when it needs no escape, is
  // written again whole, its first units over their own forms (plain ASCII, they took a byte each).
  if (p - start >= 8 - left) {
    const std::ptrdiff_t skip = 8 - left;
    load(end - 8);
    if ((work(words[0]) | work(words[1])) == 0) {
      TBlocks::PutAscii8(out - skip, end - 8);
      return out + left;
    }
    if (plainForms(end - 8)) return TBlocks::PutBmpBlock8(out, end - 8, unsigned(skip));
  } else if (left >= 4) {
    // Four to seven units: the words that start and end them, overlapping.
    std::memcpy(&words[0], p, sizeof words[0]);
    std::memcpy(&words[1], end - 4, sizeof words[1]);
    if ((work(words[0]) | work(words[1])) == 0) {
      PutAscii4(out, p);
      PutAscii4(out + left - 4, end - 4);
      return out + left;
    }
  }
  while (p != end) out = PutUnitUtf8(out, p, end, rule);
  return out;
}

// Units per round of escaping into UTF-8: what the stage's block takes, escaped, quoted and with the steps'
// slack.
constexpr size_t kUnitsPerUtf8Round =
    (TJsonUtf8WriterStage::kBlockUnits - 2 - kUtf8StepSlack) / kMostPerEscape;

}  // namespace

template <class Sink>
Longint WriteEscaped(Sink& writer, std::u16string_view text, TJsonEscape mode) {
  const TEscapeRule rule(mode);
  WideChar buffer[kUnitsPerRound * kMostPerEscape];
  Longint result = 0;
  for (const WideChar *p = text.data(), *end = p + text.size(); p != end;) {
    const WideChar* roundEnd = p + std::min<size_t>(size_t(end - p), kUnitsPerRound);
    const WideChar* written = EscapeUnits(buffer, p, roundEnd, rule);
    p = roundEnd;
    result = WritePiece(writer, {buffer, size_t(written - buffer)});
    if (result < 0) return result;
  }
  return result;
}

namespace {

// `text` between double quotes, escaped by `escapeUnits` (which writes at most kMostPerEscape units or bytes
// a unit, and `slack` more) straight into the stage's block, in rounds of at most `unitsPerRound` units. A
// round never ends between the halves of a pair, which the UTF-8 stage encodes as one form.
template <class Stage, class Escaper>
Longint WriteQuotedInRounds(Stage& writer, std::u16string_view text, size_t unitsPerRound, size_t slack,
                            Escaper escapeUnits) {
  const WideChar* p = text.data();
  const WideChar* const end = p + text.size();
  for (bool opened = false;;) {
    const WideChar* roundEnd = p + std::min<size_t>(size_t(end - p), unitsPerRound);
    if (roundEnd != end && platform::IsHighSurrogate(roundEnd[-1])) --roundEnd;
    auto* out = writer.Reserve(size_t(roundEnd - p) * kMostPerEscape + 2 + slack);
    if (!opened) *out++ = '"';
    opened = true;
    out = escapeUnits(out, p, roundEnd);
    p = roundEnd;
    const bool done = p == end;
    if (done) *out++ = '"';
    writer.Commit(out);
    if (done) return 1;  // as the closing quote's write
  }
}

}  // namespace

Longint WriteQuoted(TJsonWriterStringStage& writer, std::u16string_view text, TJsonEscape mode) {
  const TEscapeRule rule(mode);
  return WriteQuotedInRounds(
      writer, text, kUnitsPerRound, /*slack=*/0,
      [&](WideChar* out, const WideChar* p, const WideChar* end) { return EscapeUnits(out, p, end, rule); });
}

Longint WriteQuoted(TJsonUtf8WriterStage& writer, std::u16string_view text, TJsonEscape mode) {
  const TEscapeRule rule(mode);
  return WriteQuotedInRounds(
      writer, text, kUnitsPerUtf8Round, kUtf8StepSlack,
      [&](char* out, const WideChar* p, const WideChar* end) { return EscapeUnitsUtf8(out, p, end, rule); });
}

template Longint WriteEscaped(TJsonWriter&, std::u16string_view, TJsonEscape);
template Longint WriteEscaped(TJsonWriterFake&, std::u16string_view, TJsonEscape);

}  // namespace tk
