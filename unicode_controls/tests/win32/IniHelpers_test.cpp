// The one-shot INI routines against real files through the system's profile calls.
#include "unicode_controls/win32/IniHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/Table.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

// Each test starts from an INI file that SetUp writes byte for byte into a temporary folder, then
// calls the routines on it by full path. Reads are compared with what those bytes should yield.
// Writes are looked up in the raw bytes that ReadFile returns, and some are then read again
// through the routines. ReadFile opens in binary mode so that the \r\n pairs the assertions search
// for arrive untranslated.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class IniHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a test opens it. Binary mode keeps \r\n from being written as \r\r\n.
    std::ofstream(path, std::ios::binary) << "[General]\r\n"
                                             "Two=2\r\n"
                                             "MinusOne=-1\r\n"
                                             "Hex=0x10\r\n"
                                             "Dollar=$1F\r\n"
                                             "HexUpper=0X1F\r\n"
                                             "Trailing=12ab\r\n"
                                             "Empty=\r\n"
                                             "Zero=0\r\n"
                                             "One=1\r\n"
                                             "Text=hello world\r\n"
                                             "Long=" +
                                                 std::string(3000, 'x') + "\r\n";
  }
  // Must stay above path, whose initialiser calls folder.Path: members are built in declaration
  // order.
  testsupport::TempFolder folder;
  const std::string path = folder.Path("ZelmoTranslatorPro.ini");
};

TEST_F(IniHelpersTest, ReadsIntegersBooleansAndStrings) {
  struct Row {
    const char* name;
    const char* key;
    int integer;
    bool boolean;
  };
  const Row rows[] = {
      {"decimal", "Two", 2, true},
      {"negative", "MinusOne", -1, true},
      {"0x hexadecimal", "Hex", 16, true},
      {"dollar hexadecimal", "Dollar", 31, true},
      {"0X hexadecimal", "HexUpper", 31, true},
      {"number followed by letters gives the default", "Trailing", 0, false},
      {"empty value", "Empty", 0, false},
      {"zero", "Zero", 0, false},
      {"one", "One", 1, true},
      {"missing key", "Missing", 0, false},
  };
  // No default is passed, so the rows with 0 and false show the routines' own fallback: "12ab" is
  // not read as 12. In the table a boolean is true whenever the integer is not 0, -1 included.
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(ReadIniInteger(path, "General", r.key), r.integer);
    EXPECT_EQ(ReadIniBool(path, "General", r.key), r.boolean);
  });
  EXPECT_EQ(ReadIniString(path, "General", "Text"), "hello world");
  // The file holds 3000 characters and 2047 come back: a longer value is cut, with no error.
  EXPECT_EQ(ReadIniString(path, "General", "Long"), std::string(2047, 'x'));
  EXPECT_EQ(ReadIniString(path, "Missing", "Text"), "");
  // A file that does not exist reads as an empty string and raises nothing.
  EXPECT_EQ(ReadIniString(folder.Path("none.ini"), "General", "Text"), "");
}

TEST_F(IniHelpersTest, WritesReachTheFileAtOnce) {
  WriteIniBool(path, "Connection", "NoProxy", true);
  WriteIniBool(path, "Connection", "AutoRun", false);
  WriteIniInteger(path, "Connection", "Port", -8080);
  WriteIniString(path, "Connection", "Address", "proxy.example");
  const std::string text = ReadFile(path);  // read behind the profile calls: the cache was flushed
  // The \r\n in the searched text pins the whole value; without it "NoProxy=10" would match too.
  EXPECT_NE(text.find("NoProxy=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("AutoRun=0\r\n"), std::string::npos);
  EXPECT_NE(text.find("Port=-8080\r\n"), std::string::npos);
  EXPECT_NE(text.find("Address=proxy.example\r\n"), std::string::npos);
  EXPECT_TRUE(ReadIniBool(path, "Connection", "NoProxy"));
  EXPECT_EQ(ReadIniInteger(path, "Connection", "Port"), -8080);
}

// Wine lets a privileged user write to a read-only file, so the file is also held open without sharing.
TEST_F(IniHelpersTest, RefusedWriteNamesTheFile) {
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // Share mode 0 makes further opens fail until this handle is closed.
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // Runs however the test ends, so the file is neither held nor read-only when the folder object
  // is destroyed.
  ScopeGuard release([&] {
    CloseHandle(holder);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  });
  try {
    WriteIniString(path, "General", "Text", "changed");
    // Reached only when the write returned without throwing.
    ADD_FAILURE() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message, "Unable to write to " + path);
  }
}

}  // namespace
}  // namespace tk
