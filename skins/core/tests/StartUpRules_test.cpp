// What the skin engine's start-up decides from the system: the four-digit-year flag from the short date
// format, and the version switch from the parameters.
#include <gtest/gtest.h>

#include <vector>

#include "skins/core/SkinVersionSwitch.h"
#include "skins/core/YearFormat.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(StartUpRules, FourDigitYearInAnyLetterCase) {
  struct Row {
    const char* name;
    const char* format;
    bool fourDigits;
  };
  // The four letters must stand together: "yy-yy" has four of them but split in two pairs, so it
  // does not count. Upper and lower case may be mixed within the run.
  const Row rows[] = {
      {"four digits", "M/d/yyyy", true},        {"capitals", "dd.MM.YYYY", true},
      {"mixed case", "yYyY-MM-dd", true},       {"two digits", "dd/MM/yy", false},
      {"three digits", "yyy-M-d", false},       {"no year", "dd MMMM", false},
      {"split by a separator", "yy-yy", false},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(IsFourDigitYearFormat(r.format), r.fourDigits); });
}

TEST(StartUpRules, TheVersionSwitchIsTheWholeParameterInAnyCase) {
  struct Row {
    const char* name;
    std::vector<AnsiString> params;
    bool asked;
  };
  // The switch may stand at any place and more than once, but a parameter has to equal it from the
  // slash to the last letter, so "/skverx" does not ask for the version. An empty list simply
  // gives false.
  const Row rows[] = {
      {"the switch", {"/skver"}, true},
      {"in capitals", {"/SKVER"}, true},
      {"among others", {"file.txt", "/SkVer", "/x"}, true},
      {"twice", {"/skver", "/skver"}, true},
      {"longer", {"/skverx"}, false},
      {"without its slash", {"skver"}, false},
      {"none", {}, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(SkinVersionAsked(r.params), r.asked); });
  // The same comparison serves the test switch, and the version switch must not set it off.
  EXPECT_TRUE(SkinSwitchGiven(std::vector<AnsiString>{"/SKTEST"}, kSkinTestSwitch));
  EXPECT_FALSE(SkinSwitchGiven(std::vector<AnsiString>{"/skver"}, kSkinTestSwitch));
}

}  // namespace
}  // namespace tk
