// Format: every specifier with width, precision and index, the given settings, and the errors raised
// for missing or mismatched arguments.
#include "toolkit/rtl/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FormatSettings.h"

namespace tk {
namespace {

// The expected text is a std::string and not a char pointer, because one row contains a NUL in the
// middle.
struct Row {
  const char* name;
  const char* fmt;
  std::vector<TVarRec> args;
  std::string text;
};

// Passes the settings explicitly, so the rows do not depend on the process-wide default that
// another test may change.
void Check(const Row& r, const TFormatSettings& settings) {
  EXPECT_EQ(Format(r.fmt, std::span<const TVarRec>(r.args), settings), r.text);
}

TEST(Format, Integers) {
  // Precision is the least number of digits, filled with zeros and not counting the sign; width
  // then pads the whole with spaces. So "%6.3d" makes "-007" of -7 and puts two spaces in front.
  // Hex output follows the size of the argument: -1 gives eight digits as an int and sixteen as a
  // 64-bit value. A star takes its number from the arguments before the value itself, so 6, 3, 7
  // mean width, precision and value.
  const Row rows[] = {
      {"decimal", "%d", {42}, "42"},
      {"negative", "%d", {-42}, "-42"},
      {"text around", " (%dpx)", {12}, " (12px)"},
      {"zero-padded precision", "%.2d:%.3d:%.4d", {5, 7, 42}, "05:007:0042"},
      {"precision keeps the sign in front", "%.3d", {-5}, "-005"},
      {"precision shorter than the number", "%.2d", {12345}, "12345"},
      {"width", "[%5d]", {42}, "[   42]"},
      {"left-justified", "[%-5d]", {42}, "[42   ]"},
      {"width and precision", "[%6.3d]", {-7}, "[  -007]"},
      {"64-bit", "%d", {INT64_MIN}, "-9223372036854775808"},
      {"unsigned 64-bit", "%d", {UINT64_MAX}, "18446744073709551615"},
      {"unsigned of a negative int", "%u", {-1}, "4294967295"},
      {"hex upper case", "%x", {255}, "FF"},
      {"hex of a negative int is 32-bit", "%x", {-1}, "FFFFFFFF"},
      {"hex of a negative 64-bit value", "%x", {std::int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
      {"hex precision", "%.8X", {0xBEEF}, "0000BEEF"},
      {"hex two digits", "%.2x", {10}, "0A"},
      {"error code pattern",
       "SSPI %s returns error #%d(0x%x): %s",
       {"InitializeSecurityContext", -2146893054, -2146893054, "No credentials"},
       "SSPI InitializeSecurityContext returns error #-2146893054(0x80090302): No credentials"},
      {"star width and precision", "[%*.*d]", {6, 3, 7}, "[   007]"},
      {"negative star width is left-justified", "[%*d]", {-4, 7}, "[7   ]"},
      {"upper-case type letter", "%D", {3}, "3"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { Check(r, TFormatSettings()); });
}

TEST(Format, StringsCharsAndPointers) {
  // Wide arguments go through the ANSI code page: "café Ж" and "€".
  const testsupport::PerCodePage<std::string> wideString = {"caf\xE9 ?", "caf? \xC6", "caf? \x84\x47"};
  // The euro sign is a single byte in the first two code pages, with different values, and becomes
  // "?" in the third, which has no place for it.
  const testsupport::PerCodePage<std::string> wideChar = {"\x80", "\x88", "?"};
  // An index also moves the position for what follows: in "%1:s %s %0:s" the first takes argument
  // 1, the plain one goes on with 2, and the last goes back to 0, giving "b c a".
  const Row rows[] = {
      {"string", "%s=%s", {"key", "value"}, "key=value"},
      {"percent sign", "100%% %s", {"sure"}, "100% sure"},
      {"index", "%1:s %0:s", {"world", "hello"}, "hello world"},
      {"index then the next argument", "%1:s %s %0:s", {"a", "b", "c"}, "b c a"},
      {"width", "[%5s]", {"ab"}, "[   ab]"},
      {"left-justified", "[%-5s]", {"ab"}, "[ab   ]"},
      {"precision truncates", "%.3s", {"abcdef"}, "abc"},
      {"wide string in the ANSI code page", "%s", {u"caf\u00E9 \u0416"}, wideString.Current()},
      {"char", "%s%c", {'a', 'b'}, "ab"},
      {"wide char", "%c", {u'\u20AC'}, wideChar.Current()},
      {"string with NUL", "[%s]", {std::string_view("a\0b", 3)}, std::string("[a\0b]", 5)},
      {"no specifiers", "plain", {}, "plain"},
      {"empty", "", {}, ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { Check(r, TFormatSettings()); });
  const void* p = reinterpret_cast<const void*>(std::uintptr_t(0xABC));
  // Pointers are padded with zeros to the full pointer size, two hex digits for each byte, without
  // a prefix.
  EXPECT_EQ(Format("%p", {p}), sizeof(void*) == 8 ? "0000000000000ABC" : "00000ABC");
}

TEST(Format, FloatsUseTheGivenSettings) {
  // For %f and %n the precision counts decimals, two by default. For %g and %e it counts
  // significant digits, so "%.3e" gives "-1.23E+003". The values 0.25 and 2.5 are exact in binary,
  // so these rows test real ties.
  const Row rows[] = {
      {"fixed default two decimals", "%f", {1.5}, "1.50"},
      {"fixed precision", "%.2f", {1234.5}, "1234.50"},
      {"fixed rounds half away from zero", "%.1f", {0.25}, "0.3"},
      {"fixed zero decimals", "%.0f", {2.5}, "3"},
      {"general", "%g", {0.1}, "0.1"},
      {"general precision", "%.3g", {3.14159}, "3.14"},
      {"exponent", "%e", {1.5}, "1.50000000000000E+000"},
      {"exponent precision", "%.3e", {-1234.5}, "-1.23E+003"},
      {"number", "%n", {1234567.5}, "1,234,567.50"},
      {"money", "%m", {-1234.5}, "($1,234.50)"},
      {"float width", "[%8.2f]", {3.14159}, "[    3.14]"},
      {"single precision value", "%.2f", {0.5f}, "0.50"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { Check(r, TFormatSettings()); });

  TFormatSettings de;
  de.DecimalSeparator = ',';
  de.ThousandSeparator = '.';
  // The same settings reach all three float types, but only %n groups thousands.
  EXPECT_EQ(Format("%.2f|%n|%g", {1234.5, 1234.5, 0.5}, de), "1234,50|1.234,50|0,5");
  // Without settings the process default applies.
  const TFormatSettings saved = FormatSettings();
  // Format without settings follows the process-wide default, unlike FloatToStr, which keeps the
  // point.
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(Format("%.1f", {1.5}), "1,5");
  FormatSettings().DecimalSeparator = '.';
  EXPECT_EQ(Format("%.1f", {1.5}), "1.5");
  // Puts the shared default back, so that tests running later in this process do not see the
  // changes.
  FormatSettings() = saved;
}

TEST(Format, BadPatternsAndArgumentsRaise) {
  struct ErrorRow {
    const char* name;
    const char* fmt;
    std::vector<TVarRec> args;
    const char* message;
  };
  // There are two kinds of error: the arguments run out, or the specifier does not fit its
  // argument. Both messages quote the whole pattern and not just the failing part. Nothing is
  // converted to make it fit: an integer is refused for %f, a boolean for %d, and the text "5" as
  // a star width. The width 99999999999 is beyond 32 bits and raises instead of being clipped.
  const ErrorRow rows[] = {
      {"missing argument", "%d and %d", {1}, "No argument for format '%d and %d'"},
      {"no arguments at all", "%s", {}, "No argument for format '%s'"},
      {"index beyond the arguments", "%2:s", {"a", "b"}, "No argument for format '%2:s'"},
      {"star without argument", "%*d", {}, "No argument for format '%*d'"},
      {"string given to %d", "%d", {"12"}, "Format '%d' invalid or incompatible with argument"},
      {"integer given to %s", "%s", {12}, "Format '%s' invalid or incompatible with argument"},
      {"integer given to %f", "%.2f", {1}, "Format '%.2f' invalid or incompatible with argument"},
      {"float given to %x", "%x", {1.0}, "Format '%x' invalid or incompatible with argument"},
      {"boolean given to %d", "%d", {true}, "Format '%d' invalid or incompatible with argument"},
      {"string given to %p", "%p", {"x"}, "Format '%p' invalid or incompatible with argument"},
      {"string as star width", "%*d", {"5", 1}, "Format '%*d' invalid or incompatible with argument"},
      {"unknown type", "%y", {1}, "Format '%y' invalid or incompatible with argument"},
      {"lone percent at the end", "50%", {}, "Format '50%' invalid or incompatible with argument"},
      {"width beyond limit",
       "%99999999999d",
       {1},
       "Format '%99999999999d' invalid or incompatible with argument"},
  };
  testsupport::ForEachRow(rows, [](const ErrorRow& r) {
    try {
      Format(r.fmt, std::span<const TVarRec>(r.args));
      // Without this line, a call that returned normally would let the row pass unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

TEST(Format, NeverReadsBeyondTheArguments) {
  // The arguments are a view of the first element only; the second must stay unread.
  const TVarRec two[] = {1, 2};
  // The first %d takes the 1. The second must raise, although a valid 2 lies right behind the view
  // in memory.
  EXPECT_THROW(Format("%d %d", std::span<const TVarRec>(two, 1)), EConvertError);
  // The same view is enough for one specifier, so the error above comes from the second one.
  EXPECT_EQ(Format("%d", std::span<const TVarRec>(two, 1)), "1");
}

}  // namespace
}  // namespace tk
