// The rich-text unit's start-up services: the clipboard formats and the theme binding.
#include <gtest/gtest.h>

#include "richtext/model/win32/RichPaneFormats.h"
#include "richtext/model/win32/ThemeBinding.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

// Checks global state that has to be in place before the first test: the clipboard format
// identifiers and the theme function table RPThemes. The format names are read back from Windows
// by identifier. The theme binding is also run on local tables under overridden system versions,
// which leaves the global table alone.
TEST(RichPaneFormats, RegisteredAtStartUpUnderTheirNames) {
  const struct {
    Word id;
    const wchar_t* name;
  } formats[] = {{CFRP_RPF, L"RichPane Format"},
                 {CFRP_RTF, L"Rich Text Format"},
                 {CFRP_URL, L"UniformResourceLocator"},
                 {CFRP_HTML, L"HTML Format"}};
  for (const auto& f : formats) {
    // Windows gives registered formats identifiers from 0xC000 up; a failed registration would
    // leave 0.
    EXPECT_GE(f.id, 0xC000) << f.name;
    wchar_t name[64] = {};
    ASSERT_GT(GetClipboardFormatNameW(f.id, name, 64), 0) << f.name;
    EXPECT_STREQ(name, f.name);
  }
  EXPECT_NE(CFRP_RPF, CFRP_RTF);
  EXPECT_NE(CFRP_URL, CFRP_HTML);
}

TEST(RichPaneFormats, RegisteringAgainKeepsTheIdentifiers) {
  const Word before[] = {CFRP_RPF, CFRP_RTF, CFRP_URL, CFRP_HTML};
  // Windows returns the existing identifier for a name that is already registered, so a second
  // call must change nothing.
  RegisterRichPaneFormats();
  const Word after[] = {CFRP_RPF, CFRP_RTF, CFRP_URL, CFRP_HTML};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

platform::TOSVersionInfo Version(Cardinal platformId, Cardinal major, Cardinal minor) {
  platform::TOSVersionInfo v;
  v.PlatformId = platformId;
  v.MajorVersion = major;
  v.MinorVersion = minor;
  return v;
}

// Both the family and the version decide: 6.0 of the 9x family must not load, nor may NT 5.0,
// while NT 5.1 is the first that does.
TEST(ThemeBinding, OnlyXPAndLaterOfTheNTFamilyLoadTheLibrary) {
  const struct {
    const char* name;
    platform::TOSVersionInfo version;
    bool loads;
  } cases[] = {
      {"Windows 2000", Version(platform::VerPlatformWin32NT, 5, 0), false},
      {"Windows Me", Version(platform::VerPlatformWin32Windows, 4, 90), false},
      {"9x family claiming 6.0", Version(platform::VerPlatformWin32Windows, 6, 0), false},
      {"Windows XP", Version(platform::VerPlatformWin32NT, 5, 1), true},
      {"Windows 7", Version(platform::VerPlatformWin32NT, 6, 1), true},
  };
  for (const auto& c : cases) {
    // Lives for one turn of the loop, so each case binds under its own version.
    TOSVersionOverride os(c.version);
    TRPThemeFunctions f = BindThemeFunctions();
    EXPECT_EQ(f.Library != nullptr, c.loads) << c.name;
    EXPECT_EQ(f.OpenThemeData != nullptr, c.loads) << c.name;
    EXPECT_EQ(f.DrawThemeBackground != nullptr, c.loads) << c.name;
    // Called for the cases that loaded nothing as well, so it has to accept an empty table.
    UnbindThemeFunctions(f);
    EXPECT_EQ(f.Library, nullptr);
    EXPECT_EQ(f.IsThemeActive, nullptr) << "no entry may point into the freed library";
  }
}

TEST(ThemeBinding, StartUpBoundTheScrollersFunctions) {
  // On an older system an unbound table would be the right result, so the checks below need this
  // first.
  ASSERT_TRUE(IsWinXPOrLater());
  ASSERT_NE(RPThemes.Library, nullptr);
  EXPECT_NE(RPThemes.IsThemeActive, nullptr);
  EXPECT_NE(RPThemes.IsAppThemed, nullptr);
  EXPECT_NE(RPThemes.OpenThemeData, nullptr);
  EXPECT_NE(RPThemes.CloseThemeData, nullptr);
  EXPECT_NE(RPThemes.DrawThemeBackground, nullptr);
}

}  // namespace
}  // namespace tk
