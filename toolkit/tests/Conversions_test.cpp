// Text to numbers: the integer rules and their EConvertError texts, the lenient prefix read, and float
// parsing with the locale's separator or a fixed ".".
#include "toolkit/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FormatSettings.h"

namespace tk {
namespace {

// Both limits come from numeric_limits because the minimum can't be written as a plain literal:
// C++ reads -9223372036854775808 as a minus applied to a number too large for a signed 64-bit
// integer. The 32-bit minimum row spells its value as -2147483647 - 1 for the same kind of reason.
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();
constexpr Int64 kInt64Max = std::numeric_limits<Int64>::max();

TEST(Conversions, StrToIntFamily) {
  // The two widths have separate outcomes because a text can be valid as 64 bits and too large for
  // 32. Where an ok flag is false, the 0 beside it is a filler that is not compared.
  struct Row {
    const char* name;
    const char* text;
    bool ok32;
    int v32;
    bool ok64;
    Int64 v64;
  };
  // Decimal texts are held to the signed range, while hex texts may fill all bits of the target.
  // So "2147483648" fails at 32 bits, but "$80000005" passes and wraps to 2147483653 - 4294967296
  // = -2147483643, and stays positive at 64 bits. Leading blanks are skipped; a leading tab, a
  // trailing blank or a blank after the sign makes the text invalid.
  const Row rows[] = {
      {"decimal", "123", true, 123, true, 123},
      {"leading blanks and sign", "  -42", true, -42, true, -42},
      {"plus sign", "+7", true, 7, true, 7},
      {"dollar hex", "$FF", true, 255, true, 255},
      {"0x hex", "0x1f", true, 31, true, 31},
      {"0X hex", "0X1F", true, 31, true, 31},
      {"x hex", "x10", true, 16, true, 16},
      {"negative hex", "-$10", true, -16, true, -16},
      {"hex uses all bits", "$FFFFFFFF", true, -1, true, 0xFFFFFFFF},
      {"system colour pattern", "$80000005", true, -2147483643, true, 0x80000005},
      {"32-bit maximum", "2147483647", true, 2147483647, true, 2147483647},
      {"32-bit minimum", "-2147483648", true, -2147483647 - 1, true, -2147483648LL},
      {"32-bit overflow", "2147483648", false, 0, true, 2147483648LL},
      {"hex beyond 32 bits", "$100000000", false, 0, true, 0x100000000LL},
      {"64-bit maximum", "9223372036854775807", false, 0, true, kInt64Max},
      {"64-bit minimum", "-9223372036854775808", false, 0, true, kInt64Min},
      {"64-bit overflow", "9223372036854775808", false, 0, false, 0},
      {"64-bit hex pattern", "$FFFFFFFFFFFFFFFF", false, 0, true, -1},
      {"hex beyond 64 bits", "$10000000000000000", false, 0, false, 0},
      {"leading zeros", "000000000000000000000012", true, 12, true, 12},
      {"empty", "", false, 0, false, 0},
      {"blanks only", "   ", false, 0, false, 0},
      {"sign only", "-", false, 0, false, 0},
      {"prefix only", "$", false, 0, false, 0},
      {"0x only", "0x", false, 0, false, 0},
      {"trailing blank", "12 ", false, 0, false, 0},
      {"trailing letter", "12a", false, 0, false, 0},
      {"decimal point", "1.0", false, 0, false, 0},
      {"two signs", "--1", false, 0, false, 0},
      {"blank after sign", "- 1", false, 0, false, 0},
      {"leading tab", "\t1", false, 0, false, 0},
      {"hex digit without prefix", "1F", false, 0, false, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // No row expects 99, so finding it afterwards proves that a failed Try call left the output
    // variable untouched.
    int v32 = 99;
    EXPECT_EQ(TryStrToInt(r.text, v32), r.ok32);
    EXPECT_EQ(v32, r.ok32 ? r.v32 : 99);
    // The default must come back on failure, and -99 is no row's value, so it can't be mistaken
    // for a parsed result.
    EXPECT_EQ(StrToIntDef(r.text, -99), r.ok32 ? r.v32 : -99);
    Int64 v64 = 99;
    EXPECT_EQ(TryStrToInt64(r.text, v64), r.ok64);
    EXPECT_EQ(v64, r.ok64 ? r.v64 : 99);
    EXPECT_EQ(StrToInt64Def(r.text, -99), r.ok64 ? r.v64 : -99);
    // The raising form has to accept and reject the same texts as the Try form, so the same flag
    // drives both checks.
    if (r.ok32)
      EXPECT_EQ(StrToInt(r.text), r.v32);
    else
      EXPECT_THROW(StrToInt(r.text), EConvertError);
    if (r.ok64)
      EXPECT_EQ(StrToInt64(r.text), r.v64);
    else
      EXPECT_THROW(StrToInt64(r.text), EConvertError);
  });
}

TEST(Conversions, ErrorTextsQuoteTheInput) {
  try {
    StrToInt("12a");
    // FAIL records the failure and leaves the test, so it is reached only when the call above
    // raised nothing.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'12a' is not a valid integer value");
  }
  try {
    // 4294967296 is 2^32, well formed but too large. Overflow gives the same message as a
    // malformed text.
    StrToInt("4294967296");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'4294967296' is not a valid integer value");
  }
  try {
    StrToInt64("$1FFFFFFFFFFFFFFFF");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'$1FFFFFFFFFFFFFFFF' is not a valid integer value");
  }
  try {
    // Default-built settings don't take the comma as decimal separator, so the text is rejected as
    // a whole instead of being read as 1.
    StrToFloat("1,5", TFormatSettings());
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'1,5' is not a valid floating point value");
  }
}

// ValInt64 reports trouble through code, not by raising. It is 0 when the whole text was read,
// otherwise the 1-based position where reading stopped: in "12.5" the point is character 3, so the
// result is 12 with code 3. When the text ends too early the position is one past its end, as with
// "-" and code 2.
TEST(Conversions, ValKeepsTheValueReadSoFar) {
  struct Row {
    const char* name;
    const char* text;
    Int64 value;
    int code;
  };
  // In the overflow row the first 19 digits are exactly the 64-bit maximum. A 20th digit would not
  // fit, so the value stays at the maximum and code is 20.
  const Row rows[] = {
      {"whole text", "123", 123, 0},
      {"stops at a point", "12.5", 12, 3},
      {"stops at an exponent", "-7e3", -7, 3},
      {"leading blanks and plus", "  +5", 5, 0},
      {"no digits", "abc", 0, 1},
      {"empty", "", 0, 1},
      {"sign only", "-", 0, 2},
      {"minimum", "-9223372036854775808", kInt64Min, 0},
      {"stops before overflow", "92233720368547758079", 9223372036854775807, 20},
      {"no hex", "$10", 0, 1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    int code = -1;
    EXPECT_EQ(ValInt64(r.text, code), r.value);
    EXPECT_EQ(code, r.code);
  });
}

TEST(Conversions, FloatsWithSettings) {
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  struct Row {
    const char* name;
    const char* text;
    bool ok;
    double value;
  };
  // Unlike the integer functions, these accept blanks on both sides: "  -2,25e1 " is -2.25 * 10 =
  // -22.5. A value beyond the range of double is an error here, not infinity.
  const Row rows[] = {
      {"decimal comma", "1,5", true, 1.5},    {"blanks around", "  -2,25e1 ", true, -22.5},
      {"no integer digits", ",5", true, 0.5}, {"no fraction digits", "5,", true, 5.0},
      {"exponent sign", "1E+2", true, 100.0}, {"point is not the separator", "1.5", false, 0},
      {"two separators", "1,5,0", false, 0},  {"exponent without digits", "1e", false, 0},
      {"no digits", ",", false, 0},           {"infinity text", "INF", false, 0},
      {"out of range", "1e400", false, 0},    {"empty", "", false, 0},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // 7 is both the preset value and the default, and no valid row yields it. The exact comparison
    // holds because the expected values are exact in binary.
    double v = 7;
    EXPECT_EQ(TryStrToFloat(r.text, v, comma), r.ok);
    EXPECT_EQ(v, r.ok ? r.value : 7);
    EXPECT_EQ(StrToFloatDef(r.text, 7, comma), r.ok ? r.value : 7);
  });
}

TEST(Conversions, InvariantFloatIgnoresTheLocale) {
  EXPECT_EQ(InvariantStrToFloat("1.5"), 1.5);
  EXPECT_EQ(InvariantStrToFloat(" -0.25e-1 "), -0.025);
  // The second argument is the result for unreadable text; without it the result is 0, as the
  // empty text below shows.
  EXPECT_EQ(InvariantStrToFloat("1,5", -1), -1);
  EXPECT_EQ(InvariantStrToFloat("nan", -1), -1);
  EXPECT_EQ(InvariantStrToFloat(""), 0);

  struct Row {
    const char* name;
    const char* text;
    // Number of characters that belong to the number. 0 means no number was found, and v must then
    // keep its old value.
    size_t length;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The prefix read takes the longest valid number and leaves the rest to the caller: in "1e+" the
  // exponent has no digits, so just the "1" counts. Out-of-range numbers are still consumed in
  // full, giving infinity or zero where TryStrToFloat would refuse the overflow. "0.0000001e-320"
  // is 1e-327, under half the smallest subnormal double, hence 0.
  const Row rows[] = {
      {"number then bracket", "1.5]", 3, 1.5},
      {"exponent", "-2e3,", 4, -2000},
      {"plus sign", "+4x", 2, 4},
      {"incomplete exponent is left", "1e+", 1, 1},
      {"leading point", ".5", 2, 0.5},
      {"overflow", "1e400", 5, inf},
      {"negative overflow", "-123456e400 ", 11, -inf},
      {"underflow", "1e-400", 6, 0.0},
      {"long fraction underflow", "0.0000001e-320", 14, 0.0},
      {"no number", "abc", 0, 7},
      {"infinity text is no number", "inf", 0, 7},
      {"sign alone", "-", 0, 7},
      {"point alone", ".", 0, 7},
      {"empty", "", 0, 7},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The rows without a number expect this 7 back.
    double v = 7;
    EXPECT_EQ(InvariantFloatPrefix(r.text, v), r.length);
    EXPECT_EQ(v, r.value);
  });
}

}  // namespace
}  // namespace tk
