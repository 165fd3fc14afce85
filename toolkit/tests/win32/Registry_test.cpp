// TRegistry against the real registry (Wine's under test): opening and creating keys by absolute and
// relative paths, values as the system stores them, missing keys and values, and the error texts.
#include "toolkit/classes/win32/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/tests/StringLines.h"

namespace tk {
namespace {

using testsupport::Contents;
using testsupport::Lines;

// A key of its own below HKEY_CURRENT_USER for each test, removed afterwards with the system's call.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest()
      : sub("Software\\ZelmoTests\\Registry-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++)),
        path("\\" + sub) {}
  ~RegistryTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, sub.c_str()); }

  // The value as the system reads it: type and bytes.
  bool QueryRaw(const std::string& key, const std::string& name, DWORD& type, std::string& data) {
    BYTE buffer[256];
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, buffer,
                     &size) != ERROR_SUCCESS)
      return false;
    data.assign(reinterpret_cast<char*>(buffer), size);
    return true;
  }

  static inline int counter = 0;
  const std::string sub;
  const std::string path;
};

TEST_F(RegistryTest, OpenKeyCreatesOnlyWhenAsked) {
  TRegistry reg;
  EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey(path, false));
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_FALSE(reg.KeyExists(path));

  ASSERT_TRUE(reg.OpenKey(path, true));
  EXPECT_NE(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), sub);
  EXPECT_TRUE(reg.KeyExists(path));

  // Relative paths continue from the open key; absolute ones start at the root again.
  ASSERT_TRUE(reg.OpenKey("Child\\Grandchild", true));
  EXPECT_EQ(reg.CurrentPath(), sub + "\\Child\\Grandchild");
  EXPECT_TRUE(reg.KeyExists(path + "\\Child"));
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  EXPECT_EQ(reg.CurrentPath(), sub + "\\Child\\Grandchild");  // a failed open keeps the current key
  ASSERT_TRUE(reg.OpenKey(path, false));
  EXPECT_EQ(reg.CurrentPath(), sub);
  EXPECT_TRUE(reg.HasSubKeys());
  reg.CreateKey("Second");
  TStringList names;
  reg.GetKeyNames(&names);
  EXPECT_EQ(Contents(names), (Lines{"Child", "Second"}));

  reg.CloseKey();
  EXPECT_EQ(reg.CurrentKey(), nullptr);
  EXPECT_EQ(reg.CurrentPath(), "");
  EXPECT_TRUE(reg.KeyExists(sub + "\\Second"));  // without an open key a relative path starts at the root

  EXPECT_TRUE(reg.DeleteKey(path + "\\Child"));  // with everything below it
  EXPECT_FALSE(reg.KeyExists(path + "\\Child"));
  EXPECT_FALSE(reg.DeleteKey(path + "\\Child"));
  EXPECT_FALSE(reg.DeleteKey(""));
  EXPECT_TRUE(reg.KeyExists(path));

  // Changing the root closes the open key.
  ASSERT_TRUE(reg.OpenKey(path, false));
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(reg.CurrentKey(), nullptr);
}

TEST_F(RegistryTest, ValuesAreStoredAsTheSystemTypes) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    reg.WriteString("ZelmoTranslatorPro", "\"C:\\Program Files\\Zelmo\\zelmo.exe\"");
    reg.WriteString("Empty", "");
    reg.WriteInteger("Negative", -2);
    reg.WriteBool("On", true);
    reg.WriteBool("Off", false);
    reg.WriteExpandString("Expand", "%TEMP%\\x");
  }  // the destructor closes the key
  struct Row {
    const char* name;
    DWORD type;
    std::string data;
  };
  const Row rows[] = {
      {"ZelmoTranslatorPro", REG_SZ, std::string("\"C:\\Program Files\\Zelmo\\zelmo.exe\"\0", 35)},
      {"Empty", REG_SZ, std::string("\0", 1)},
      {"Negative", REG_DWORD, std::string("\xFE\xFF\xFF\xFF", 4)},
      {"On", REG_DWORD, std::string("\x01\0\0\0", 4)},
      {"Off", REG_DWORD, std::string("\0\0\0\0", 4)},
      {"Expand", REG_EXPAND_SZ, std::string("%TEMP%\\x\0", 9)},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    DWORD type;
    std::string data;
    ASSERT_TRUE(QueryRaw(sub, r.name, type, data));
    EXPECT_EQ(type, r.type);
    EXPECT_EQ(data, r.data);
  });

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(path));
  EXPECT_EQ(reg.ReadString("ZelmoTranslatorPro"), "\"C:\\Program Files\\Zelmo\\zelmo.exe\"");
  EXPECT_EQ(reg.ReadString("Expand"), "%TEMP%\\x");
  EXPECT_EQ(reg.ReadString("Empty"), "");
  EXPECT_EQ(reg.ReadInteger("Negative"), -2);
  EXPECT_TRUE(reg.ReadBool("On"));
  EXPECT_FALSE(reg.ReadBool("Off"));
  EXPECT_EQ(reg.GetDataType("On"), rdInteger);
  EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
  EXPECT_EQ(reg.GetDataSize("Empty"), 1);
  EXPECT_EQ(reg.GetDataSize("Missing"), -1);
  TStringList names;
  reg.GetValueNames(&names);
  EXPECT_EQ(names.Count(), 6);
}

TEST_F(RegistryTest, MissingValuesAndErrors) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(path, true));
  reg.WriteString("Text", "abc");
  reg.WriteInteger("Number", 7);

  EXPECT_TRUE(reg.ValueExists("Text"));
  EXPECT_FALSE(reg.ValueExists("Missing"));
  EXPECT_EQ(reg.ReadString("Missing"), "");  // a missing string reads as empty

  struct Row {
    const char* name;
    std::function<void()> call;
    std::string message;
  };
  const Row rows[] = {
      {"missing integer", [&] { reg.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
      {"missing Boolean", [&] { reg.ReadBool("Missing"); }, "Failed to get data for 'Missing'"},
      {"a string read as integer", [&] { reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {"an integer read as string", [&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.call();
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });

  EXPECT_TRUE(reg.DeleteValue("Text"));
  EXPECT_FALSE(reg.ValueExists("Text"));
  EXPECT_FALSE(reg.DeleteValue("Text"));

  // A key opened for reading refuses writes; with no key open there is nothing to write to.
  TRegistry reader;
  ASSERT_TRUE(reader.OpenKeyReadOnly(path));
  EXPECT_EQ(reader.Access(), static_cast<REGSAM>(KEY_READ));
  try {
    reader.WriteString("Text", "x");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Failed to set data for 'Text'");
  }
  reader.CloseKey();
  EXPECT_THROW(reader.WriteInteger("Number", 1), ERegistryException);
  EXPECT_FALSE(reader.ValueExists("Number"));
  EXPECT_EQ(reader.ReadString("Number"), "");

  // A key that cannot be created names itself: a path may not start with two delimiters.
  try {
    reg.CreateKey("\\\\Bad");
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message, "Failed to create key \\\\Bad");
  }
}

}  // namespace
}  // namespace tk
