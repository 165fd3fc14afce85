// The platform's full path names: relative names, "." and "..", wide names and long paths.
#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/platform/FileSystem.h"

namespace tk {
namespace {

TEST(FullPathName, ResolvesNames) {
  struct Row {
    const char* name;
    WideString path;
    WideString ending;  // what the full path ends with
  };
  const Row rows[] = {
      {"relative name", u"a\\b.txt", u"\\a\\b.txt"},
      {"dot parts go", u"a\\.\\b.txt", u"\\a\\b.txt"},
      {"dot-dot takes a folder away", u"\\x\\y\\..\\z.txt", u"\\x\\z.txt"},
      {"slashes become backslashes", u"\\x/y/z.txt", u"\\x\\y\\z.txt"},
      {"trailing backslash stays", u"\\x\\y\\", u"\\x\\y\\"},
      {"wide name", u"\\x\\\u65E5\u672C.txt", u"\\x\\\u65E5\u672C.txt"},
  };
  WideString here = platform::GetFullPathName(WideString(u"."));
  ASSERT_FALSE(here.empty());
  // At a drive's root (where an earlier test may leave the current folder) "." is "C:\".
  if (here.ends_with(u"\\")) here.pop_back();
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const WideString full = platform::GetFullPathName(r.path);
    EXPECT_TRUE(full.ends_with(r.ending)) << std::string(full.begin(), full.end());
    if (r.path[0] != u'\\') {
      EXPECT_EQ(full, here + r.ending);
    }
  });
  EXPECT_EQ(platform::GetFullPathName(AnsiString("\\x\\y\\..\\z.txt"))
                .substr(platform::GetFullPathName(AnsiString("\\")).size() - 1),
            "\\x\\z.txt");
}

TEST(FullPathName, LongPathsAreWhole) {
  WideString name = u"\\top";
  for (int i = 0; i < 70; ++i) name += u"\\folder" + WideString(1, static_cast<char16_t>(u'a' + i % 26));
  name += u"\\file.txt";
  ASSERT_GT(name.size(), 520u);
  EXPECT_TRUE(platform::GetFullPathName(name).ends_with(name));
  const AnsiString ansi(name.begin(), name.end());
  EXPECT_TRUE(platform::GetFullPathName(ansi).ends_with(ansi));
}

}  // namespace
}  // namespace tk
