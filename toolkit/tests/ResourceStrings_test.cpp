// LoadStr and resource-string records over the test program's string tables.
#include "toolkit/rtl/ResourceStrings.h"

#include <gtest/gtest.h>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/tests/TestResources.h"

namespace tk {
namespace {

class ResourceStrings : public testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::EnsureTestResources(); }
};

TEST_F(ResourceStrings, LoadStrGivesTheEntryOrEmpty) {
  struct Row {
    const char* name;
    Cardinal id;
    AnsiString text;
  };
  const Row rows[] = {
      {"entry", 58910, "Create"},
      {"entry of the next block", 58913, "Invalid date"},
      {"absent entry of an existing block", 58912, ""},
      {"entry of a missing block", 1, ""},
      {"id beyond 16 bits", 0x1E41E, ""},  // 58910 + 0x10000 must not alias entry 58910
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(LoadStr(r.id), r.text); });
  // "Café €" in the ANSI code page; a character the code page lacks becomes "?", never a look-alike.
  const testsupport::PerCodePage<AnsiString> cafe = {"Caf\xE9 \x80", "Caf? \x88", "Caf? ?"};
  EXPECT_EQ(LoadStr(58911), cafe.Current());
}

TEST_F(ResourceStrings, RecordsLoadFromTheirModuleOrHoldALiteral) {
  static constexpr TResStringRec fromTable(0, 58913);
  static constexpr TResStringRec literal("Root :");
  static constexpr TResStringRec missing(0, 58912);
  EXPECT_EQ(LoadResString(&fromTable), "Invalid date");
  EXPECT_EQ(LoadResString(&literal), "Root :");
  EXPECT_EQ(LoadResString(&missing), "");
  EXPECT_EQ(LoadResString(nullptr), "");

  const TResStringRec explicitModule(HInstance(), 58910);
  EXPECT_EQ(LoadResString(&explicitModule), "Create");
  EXPECT_EQ(platform::LoadStringW(HInstance(), 58911), u"Caf\u00e9 \u20ac");
}

}  // namespace
}  // namespace tk
