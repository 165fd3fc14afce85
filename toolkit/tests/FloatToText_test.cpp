// Floating-point text: the classic formats, the C "%.15g" form, and rounding half away from zero on the
// exact binary value.
#include "toolkit/rtl/FloatToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/Table.h"
#include "toolkit/rtl/FormatSettings.h"

namespace tk {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(FloatToText, FloatToStrGeneral) {
  struct Row {
    const char* name;
    double value;
    const char* text;
  };
  // Fifteen significant digits are kept, so 1234567890123456 rounds at its sixteenth digit to
  // 1.23456789012346E15. Fixed notation covers values from 0.0001 up to fifteen integer digits;
  // outside that range the exponent appears without plus sign or padding. Negative zero loses its
  // sign here, unlike in FormatFloatG.
  const Row rows[] = {
      {"integral", 2.0, "2"},
      {"fraction", 1.5, "1.5"},
      {"negative", -0.25, "-0.25"},
      {"zero", 0.0, "0"},
      {"negative zero", -0.0, "0"},
      {"binary fraction", 0.1, "0.1"},
      {"fifteen digits", 1.0 / 3, "0.333333333333333"},
      {"rounds the fifteenth digit", 2.0 / 3, "0.666666666666667"},
      {"smallest fixed", 0.0001, "0.0001"},
      {"below 0.0001 is scientific", 0.00001, "1E-5"},
      {"fifteen integer digits", 123456789012345.0, "123456789012345"},
      {"sixteen integer digits", 1234567890123456.0, "1.23456789012346E15"},
      {"large", 1e20, "1E20"},
      {"carry into a new digit", 9.9999999999999999e14, "1E15"},
      {"smallest subnormal", 5e-324, "4.94065645841247E-324"},
      {"infinity", kInf, "INF"},
      {"negative infinity", -kInf, "-INF"},
      {"NaN", std::nan(""), "NAN"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(FloatToStr(r.value), r.text); });
}

TEST(FloatToText, FloatToStrUsesFixedPointUnlessGivenSettings) {
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  // Changes the process-wide default to show that FloatToStr without settings ignores it and keeps
  // the point.
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  // The default is shared by the whole process, so the comma must not stay behind for later tests.
  FormatSettings() = GetLocaleFormatSettings();
  EXPECT_EQ(FloatToStr(1.5, comma), "1,5");
}

TEST(FloatToText, FormatFloatGLikeC) {
  struct Row {
    const char* name;
    double value;
    const char* text;
  };
  // Unlike FloatToStr, the exponent has a sign and at least two digits, as in "1e-05". The sum 0.1
  // + 0.2 lies slightly above 0.3, which fifteen digits do not show.
  const Row rows[] = {
      {"integral", 2.0, "2"},
      {"fraction", 1.5, "1.5"},
      {"fifteen digits", 0.1 + 0.2, "0.3"},
      {"exponent of fifteen", 1e15, "1e+15"},
      {"fourteen", 1e14, "100000000000000"},
      {"small fixed", 0.0001, "0.0001"},
      {"small scientific", 0.00001, "1e-05"},
      {"three-digit exponent", 1.5e-300, "1.5e-300"},
      {"negative zero keeps its sign", -0.0, "-0"},
      {"negative", -123.456, "-123.456"},
      {"infinity", kInf, "inf"},
      {"negative infinity", -kInf, "-inf"},
      {"NaN", std::nan(""), "nan"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(FormatFloatG(r.value), r.text); });
  // 2.5 is exact in binary and so a true tie; rounding to even would give "2".
  EXPECT_EQ(FormatFloatG(2.5, 1), "3");  // half away from zero
  EXPECT_EQ(FormatFloatG(1.0 / 3, 17), "0.33333333333333331");
}

TEST(FloatToText, OtherFormats) {
  const TFormatSettings en;
  struct Row {
    const char* name;
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
  };
  // For ffExponent, precision counts significant digits and digits is the least width of the
  // exponent: 3 and 2 turn -0.000123 into "-1.23E-04". For the others, digits counts decimals.
  // 0.125 is an exact tie and rounds up to 0.13, while 2.675 is stored slightly below the tie and
  // gives 2.67. Rounding comes before grouping, so 999.999 becomes "1,000.00" with a separator.
  const Row rows[] = {
      {"exponent", 1.5, TFloatFormat::ffExponent, 15, 3, "1.50000000000000E+000"},
      {"exponent negative", -0.000123, TFloatFormat::ffExponent, 3, 2, "-1.23E-04"},
      {"exponent of zero", 0.0, TFloatFormat::ffExponent, 2, 0, "0.0E+0"},
      {"fixed", 1234.5, TFloatFormat::ffFixed, 18, 2, "1234.50"},
      {"fixed tie rounds away from zero", 0.125, TFloatFormat::ffFixed, 18, 2, "0.13"},
      {"fixed negative tie", -2.5, TFloatFormat::ffFixed, 18, 0, "-3"},
      {"fixed binary value below the tie", 2.675, TFloatFormat::ffFixed, 18, 2, "2.67"},
      {"fixed rounds to zero without sign", -0.001, TFloatFormat::ffFixed, 18, 2, "0.00"},
      {"fixed too large falls back", 1e20, TFloatFormat::ffFixed, 15, 2, "1E20"},
      {"number", -1234567.891, TFloatFormat::ffNumber, 18, 2, "-1,234,567.89"},
      {"number below a thousand", 999.999, TFloatFormat::ffNumber, 18, 2, "1,000.00"},
      {"currency", 1234.5, TFloatFormat::ffCurrency, 18, 2, "$1,234.50"},
      {"negative currency", -5.0, TFloatFormat::ffCurrency, 18, 2, "($5.00)"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(FloatToStrF(r.value, r.format, r.precision, r.digits, en), r.text);
  });
  TFormatSettings de;
  de.DecimalSeparator = ',';
  de.ThousandSeparator = '.';
  de.CurrencyString = "EUR";
  // Format 3 puts the currency text after the amount with a space. The negative format 8 does the
  // same with a leading minus, where the default settings use parentheses.
  de.CurrencyFormat = 3;
  de.NegCurrFormat = 8;
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 18, 2, de), "1.234,50 EUR");
  EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 18, 2, de), "-1.234,50 EUR");
  // A NUL separator switches grouping off instead of writing a NUL into the text.
  de.ThousandSeparator = '\0';
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffNumber, 18, 1, de), "1234,5");
}

}  // namespace
}  // namespace tk
