// TIniFile against the system's profile calls: missing files, sections and keys, the integer and Boolean
// rules, the value length limit, the flush on destruction and the text of a refused write.
#include "toolkit/classes/win32/IniFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/tests/StringLines.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using testsupport::Contents;
using testsupport::Lines;

// Runs TIniFile against real files in a temporary folder, so that results depend on the system's
// own profile rules. Reading tests write the raw file text first and then open it; writing tests
// go the other way and check the bytes on disk as well as what the object reads back. Every test
// gets its own fixture, whose path is built from folder, so folder has to be declared before it.
class IniFileTest : public ::testing::Test {
 protected:
  testsupport::TempFolder folder;
  const std::string path = folder.Path("settings.ini");
};

TEST_F(IniFileTest, ReadsWhatTheSystemReads) {
  testsupport::WriteFileBytes(path,
                              "[General]\r\n"
                              "FromLang=auto\r\n"
                              "  Spaced  =  value  \r\n"
                              "Quoted=\"in quotes\"\r\n"
                              "Empty=\r\n"
                              "[Connection]\r\n"
                              "NoProxy=0\r\n");
  TIniFile ini(path);
  struct Row {
    const char* name;
    const char* section;
    const char* key;
    std::string expected;
  };
  // A key that is present but empty yields the empty string; the default is only for a key or
  // section that is absent.
  const Row rows[] = {
      {"plain value", "General", "FromLang", "auto"},
      {"names compare without case", "GENERAL", "fromlang", "auto"},
      {"blanks around key and value go", "General", "Spaced", "value"},
      {"enclosing quotes go", "General", "Quoted", "in quotes"},
      {"an empty value is not the default", "General", "Empty", ""},
      {"missing key gives the default", "General", "ToLang", "default"},
      {"missing section gives the default", "Missing", "FromLang", "default"},
  };
  testsupport::ForEachRow(
      rows, [&](const Row& r) { EXPECT_EQ(ini.ReadString(r.section, r.key, "default"), r.expected); });

  // A file that does not exist is no error: each read returns its default and the section list
  // comes back empty.
  TIniFile missing(folder.Path("missing.ini"));
  EXPECT_EQ(missing.ReadString("General", "FromLang", "default"), "default");
  EXPECT_EQ(missing.ReadInteger("General", "FontSize", 14), 14);
  EXPECT_TRUE(missing.ReadBool("Connection", "NoProxy", true));
  TStringList list;
  missing.ReadSections(&list);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(IniFileTest, IntegersAndBooleans) {
  struct Row {
    const char* name;
    const char* line;  // the line in section [S]; K is the key read
    int integer;       // ReadInteger with default 5
    bool boolean;      // ReadBool with default false
  };
  // ReadBool follows the integer: any number but zero is true, so -3 gives true. Text that is no
  // number, such as Yes, falls back on the default in both calls, giving 5 and false. Hexadecimal
  // works in both spellings: 0x1F is 31 and $10 is 16.
  const Row rows[] = {
      {"decimal", "K=40", 40, true},
      {"zero", "K=0", 0, false},
      {"negative", "K=-3", -3, true},
      {"0x hexadecimal", "K=0x1F", 31, true},
      {"dollar hexadecimal", "K=$10", 16, true},
      {"Yes is no number", "K=Yes", 5, false},
      {"empty", "K=", 5, false},
      {"absent", "Other=1", 5, false},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // The file is replaced for each row and opened by a new TIniFile, so no key carries over from
    // the row before.
    testsupport::WriteFileBytes(path, std::string("[S]\r\n") + r.line + "\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("S", "K", 5), r.integer);
    EXPECT_EQ(ini.ReadBool("S", "K", false), r.boolean);
  });
}

TEST_F(IniFileTest, WritesReachTheFileByDestructionAtTheLatest) {
  {
    // The scope destroys the object before the file is read directly, since writes are promised to
    // be on disk only by then.
    TIniFile ini(path);
    ini.WriteBool("General", "AutoRun", true);
    ini.WriteBool("General", "Minimize", false);
    ini.WriteInteger("General", "FontSize", -14);
    ini.WriteString("Connection", "Address", "proxy.example");
  }
  const std::string text = testsupport::ReadFileBytes(path);
  EXPECT_NE(text.find("AutoRun=1"), std::string::npos) << text;
  EXPECT_NE(text.find("Minimize=0"), std::string::npos) << text;
  EXPECT_NE(text.find("FontSize=-14"), std::string::npos) << text;
  EXPECT_NE(text.find("[Connection]"), std::string::npos) << text;

  TIniFile ini(path);
  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Contents(list), (Lines{"General", "Connection"}));
  // The same list is used for each call, so the exact comparisons also show that a call replaces
  // the old contents and does not append to them.
  ini.ReadSection("General", &list);
  EXPECT_EQ(Contents(list), (Lines{"AutoRun", "Minimize", "FontSize"}));
  ini.ReadSectionValues("General", &list);
  EXPECT_EQ(Contents(list), (Lines{"AutoRun=1", "Minimize=0", "FontSize=-14"}));
  EXPECT_TRUE(ini.ValueExists("general", "fontsize"));
  EXPECT_TRUE(ini.SectionExists("Connection"));

  // Deletions are visible to later reads through the same object, without closing it first.
  ini.DeleteKey("General", "Minimize");
  ini.EraseSection("Connection");
  ini.ReadSections(&list);
  EXPECT_EQ(Contents(list), (Lines{"General"}));
  EXPECT_FALSE(ini.ValueExists("General", "Minimize"));
}

TEST_F(IniFileTest, ValuesAreCutAt2047Characters) {
  // At 3000 characters the value is well over the limit. The read keeps the first 2047 and raises
  // nothing.
  const std::string value(3000, 'x');
  testsupport::WriteFileBytes(path, "[S]\r\nLong=" + value + "\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "Long", ""), value.substr(0, 2047));
}

TEST_F(IniFileTest, LongSectionListsAreComplete) {
  std::string text;
  // The names need 30,000 characters for the 2000 prefixes, 6,890 for the digits and 2,000 for
  // terminators. That is 38,890 in all, more than 32,767, so a list cut at that size would fail
  // here.
  for (int i = 0; i < 2000; ++i) text += "[Section number " + std::to_string(i) + "]\r\nK=1\r\n";
  testsupport::WriteFileBytes(path, text);
  TIniFile ini(path);
  TStringList list;
  ini.ReadSections(&list);
  // Stops the test on a short list, as the next line indexes the last entry.
  ASSERT_EQ(list.Count(), 2000);
  EXPECT_EQ(list[1999], "Section number 1999");
}

// The system refuses the write: the file is read-only, and also held open without sharing, since Wine lets a
// privileged user write to read-only files; its folder does not exist; or the name is a folder.
TEST_F(IniFileTest, RefusedWriteNamesTheFile) {
  testsupport::WriteFileBytes(path, "[S]\r\nK=1\r\n");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  struct Row {
    const char* name;
    std::string file;
  };
  const Row rows[] = {
      {"read-only file", path},
      {"missing folder", folder.Path("missing\\settings.ini")},
      {"a folder", folder.Dir().string()},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TIniFile ini(r.file);
    try {
      ini.WriteString("S", "K", "2");
      // Reached only when the write returns normally; without it a silent failure would pass the
      // test.
      ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message, "Unable to write to " + r.file);
    }
    EXPECT_THROW(ini.WriteBool("S", "B", true), EIniFileException);
    EXPECT_THROW(ini.WriteInteger("S", "I", 1), EIniFileException);
  });
  // The holder shares nothing, so it must be closed before the file can be read back. The
  // read-only attribute is cleared because Windows refuses to delete such a file.
  CloseHandle(holder);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The bytes are unchanged, so no refused write got through in part.
  EXPECT_EQ(testsupport::ReadFileBytes(path), "[S]\r\nK=1\r\n");
}

}  // namespace
}  // namespace tk
