// The settings file's keys and defaults through the system's profile calls, the locale tag, and the Run
// value in the registry.
#include "app/win32/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/Table.h"
#include "toolkit/classes/win32/Registry.h"
#include "toolkit/tests/TempFolder.h"
#include "unicode_controls/win32/IniHelpers.h"

namespace tk {
namespace {

// Checks how settings get from an INI file into TParams and back. The fixture gives each of its
// tests a temporary folder and a path inside it; a test may write the file first, then calls
// ReadSettings for the stored values and FillLanguageDefaults for languages that are still empty.
// That second call takes a predicate saying which codes the language list holds, so a test can
// stand in for the list with a lambda. The last two tests need no file: one looks at the shape of
// the locale tag, the other at the registry value.
class SettingsFileTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next call reads it. Binary mode keeps the \r\n pairs as given.
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  testsupport::TempFolder folder;
  // Initialised from folder, so it has to stay declared after it.
  const AnsiString path = folder.Path(kIniFileName);
};

TEST_F(SettingsFileTest, AFirstStartWritesTheLanguageDefaults) {
  TParams p;
  ReadSettings(path, p);
  EXPECT_EQ(p.FontSize, 14);
  EXPECT_EQ(p.NoProxy, 1);
  EXPECT_EQ(p.AutoRun + p.Minimize + p.AutoPaste + p.AutoCopy, 0);
  // ReadSettings has no default of its own for the languages; they stay empty until
  // FillLanguageDefaults runs.
  EXPECT_TRUE(p.FromLang.empty() && p.ToLang.empty() && p.DisplayLanguageCode.empty());

  const AnsiString language = GetLocaleString(LOCALE_SISO639LANGNAME);
  FillLanguageDefaults(path, p, [&](const AnsiString& code) { return code == language; });
  EXPECT_EQ(p.DisplayLanguageCode, "en");
  EXPECT_EQ(p.FromLang, "auto");
  EXPECT_EQ(p.ToLang, language);
  // A fresh TParams can get these values only from the file, which shows that the defaults were
  // stored as well as set in p.
  TParams again;
  ReadSettings(path, again);
  EXPECT_EQ(again.DisplayLanguageCode, "en");
  EXPECT_EQ(again.FromLang, "auto");
  EXPECT_EQ(again.ToLang, p.ToLang);
}

// The target language of a first start is a code of the list, whatever the locale's tag is.
TEST_F(SettingsFileTest, TheLocaleTagFallsBackToATargetCode) {
  const AnsiString tag = GetSystemLocaleTag();
  const AnsiString language = GetLocaleString(LOCALE_SISO639LANGNAME);
  struct Row {
    const char* name;
    AnsiString code;  // the one target code of the list
    AnsiString target;
  };
  const Row rows[] = {
      {"the tag is a code (zh-TW)", tag, tag},
      {"its language is (de for de-AT)", language, language},
      {"neither is: English", "xx", "en"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // Without this, the ToLang stored by the previous row would still be in the file.
    DeleteFileA(path.c_str());
    TParams p;
    FillLanguageDefaults(path, p, [&](const AnsiString& code) { return code == r.code; });
    EXPECT_EQ(p.ToLang, r.target);
    EXPECT_EQ(ReadIniString(path, "General", "ToLang"), r.target);
  });
}

TEST_F(SettingsFileTest, StoredValuesAreKept) {
  Write(
      "[General]\r\nFromLang=de\r\nToLang=ja\r\nAutoRun=1\r\nMinimize=1\r\nAutoPaste=0\r\nAutoCopy=1\r\n"
      "DisplayLanguageCode=fr\r\nFontSize=40\r\n[Connection]\r\nNoProxy=0\r\nPort=8080x\r\n"
      "UserName=ann\r\nPassword=p w\r\n");
  TParams p;
  ReadSettings(path, p);
  // The predicate accepts every code, so a stored language that was wrongly replaced would show up
  // below.
  FillLanguageDefaults(path, p, [](const AnsiString&) { return true; });
  EXPECT_EQ(p.FromLang, "de");
  EXPECT_EQ(p.ToLang, "ja");
  EXPECT_EQ(p.DisplayLanguageCode, "fr");
  EXPECT_EQ(p.AutoRun, 1);
  EXPECT_EQ(p.Minimize, 1);
  EXPECT_EQ(p.AutoPaste, 0);
  EXPECT_EQ(p.AutoCopy, 1);
  EXPECT_EQ(p.FontSize, 40);  // only the Options dialog's track bar is limited
  EXPECT_EQ(p.NoProxy, 0);    // a manual proxy with an empty server name
  EXPECT_EQ(p.Address, "");
  EXPECT_EQ(p.Port, "8080x");  // checked only when applied
  EXPECT_EQ(p.UserName, "ann");
  EXPECT_EQ(p.Password, "p w");
}

TEST_F(SettingsFileTest, FontSizeAndNoProxyDefaults) {
  struct Row {
    const char* name;
    const char* connection;
    const char* fontSize;
    Longint size;
    Byte noProxy;
  };
  const Row rows[] = {
      {"zero font size", "NoProxy=1", "0", 14, 1},
      {"non-numeric font size", "NoProxy=0", "big", 14, 0},
      {"empty NoProxy means no proxy", "NoProxy=", "9", 9, 1},
      {"non-numeric NoProxy reads as false", "NoProxy=x", "9", 9, 0},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // Opening the stream truncates the file, so nothing of the previous row remains.
    Write(std::string("[General]\r\nFontSize=") + r.fontSize + "\r\n[Connection]\r\n" + r.connection +
          "\r\n");
    TParams p;
    ReadSettings(path, p);
    EXPECT_EQ(p.FontSize, r.size);
    EXPECT_EQ(p.NoProxy, r.noProxy);
  });
}

TEST(SettingsLocale, TheTagIsLanguageAndCountry) {
  const AnsiString tag = GetSystemLocaleTag();
  const size_t dash = tag.find('-');
  ASSERT_NE(dash, AnsiString::npos) << tag;
  // For "de-AT" the dash is at 2 and 5 - 2 - 1 = 2 characters follow it.
  EXPECT_GE(dash, 2u);
  EXPECT_GE(tag.size() - dash - 1, 2u);
  EXPECT_EQ(GetLocaleString(LOCALE_SISO639LANGNAME), tag.substr(0, dash));
}

TEST(SettingsRunValue, WrittenQuotedAndDeleted) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kRunKey, true));
  TParams p;
  const AnsiString exe = "C:\\Program Files\\Zelmo Translator Pro\\ZelmoTranslatorPro.exe";
  SetAutoRunValue(p, true, exe);
  EXPECT_EQ(p.AutoRun, 1);
  // The path contains blanks, so the quotes keep it together as one program name in the command
  // line.
  EXPECT_EQ(registry.ReadString(kRunValueName), "\"" + exe + "\"");
  SetAutoRunValue(p, false, exe);
  EXPECT_EQ(p.AutoRun, 0);
  EXPECT_FALSE(registry.ValueExists(kRunValueName));
  SetAutoRunValue(p, false, exe);  // deleting what is not there is no error
  EXPECT_FALSE(registry.ValueExists(kRunValueName));
}

}  // namespace
}  // namespace tk
