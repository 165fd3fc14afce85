// TMemIniFile: parsing INI text, the integer and Boolean rules shared with TIniFile, case rules, order of
// sections and keys, edits, and the disk only through UpdateFile.
#include "toolkit/classes/MemIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/tests/StringLines.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using testsupport::Contents;
using testsupport::Lines;

// An INI file in memory over `text`.
class MemIni {
 public:
  // The empty file name ties the object to no file. The lines are gone when the constructor
  // returns, so TMemIniFile must have taken over their contents by then.
  explicit MemIni(const std::string& text, bool caseSensitive = false) {
    TStringList lines;
    lines.SetText(text);
    ini_ = std::make_unique<TMemIniFile>("", &lines, caseSensitive);
  }
  TMemIniFile* operator->() { return ini_.get(); }
  TMemIniFile& operator*() { return *ini_; }

 private:
  std::unique_ptr<TMemIniFile> ini_;
};

TEST(MemIniFile, ParsesSectionsKeysAndValues) {
  // Mixes both line endings, and puts a key before the first section, comments with an equals sign
  // and a line without one, so that each has a chance to be mistaken for a key.
  MemIni ini(
      "orphan=before any section\r\n"
      "; comment=not a key\r\n"
      "[ General ]\r\n"
      "  Name  =  spaced value  \r\n"
      "Expr=a=b\r\n"
      "Empty=\r\n"
      "   ;indented=comment\r\n"
      "no separator\r\n"
      "\r\n"
      "[Other]\n"
      "Name=other\n");
  struct Row {
    const char* name;
    const char* section;
    const char* key;
    std::string expected;
  };
  // The lookups pass "-" as the default, which tells an absent key ("-") from a key with an empty
  // value ("").
  const Row rows[] = {
      {"blanks around the key and the value go", "General", "Name", "spaced value"},
      {"a looked-up name is taken as given", " General ", "Name", "-"},
      {"the value runs from the first equals sign", "General", "Expr", "a=b"},
      {"an empty value is a value", "General", "Empty", ""},
      {"comments are no keys", "General", ";indented", "-"},
      {"a line before the first section is dropped", "", "orphan", "-"},
      {"a line without equals sign is no key", "General", "no separator", "-"},
      {"each section has its own keys", "Other", "Name", "other"},
      {"missing section", "Missing", "Name", "-"},
      {"missing key", "Other", "Expr", "-"},
  };
  testsupport::ForEachRow(
      rows, [&](const Row& r) { EXPECT_EQ(ini->ReadString(r.section, r.key, "-"), r.expected); });

  TStringList list;
  ini->ReadSections(&list);
  EXPECT_EQ(Contents(list), (Lines{"General", "Other"}));
  ini->ReadSection("General", &list);
  EXPECT_EQ(Contents(list), (Lines{"Name", "Expr", "Empty"}));
  // Unlike ReadSection, this keeps the line without an equals sign; comments are left out of both.
  // The section is found although its case differs.
  ini->ReadSectionValues("general", &list);
  EXPECT_EQ(Contents(list), (Lines{"Name=spaced value", "Expr=a=b", "Empty=", "no separator"}));
  ini->ReadSection("Missing", &list);
  // The list held four lines before, so reading a missing section has to empty it, not leave it
  // alone.
  EXPECT_EQ(list.Count(), 0);
}

TEST(MemIniFile, IntegersAndBooleansFollowTheIniRules) {
  struct Row {
    const char* name;
    const char* value;  // nullptr: key absent
    int integer;        // ReadInteger with default -1
    bool boolean;       // ReadBool with default true
  };
  // A result of -1 means the text was no number and the default came back. For Booleans the
  // default is true, so only the rows giving false prove that the value was read. 2147483648 is
  // one above the largest 32-bit integer and is refused, not wrapped.
  const Row rows[] = {
      {"decimal", "42", 42, true},
      {"negative", "-7", -7, true},
      {"leading blanks are trimmed away by the parser", "  12", 12, true},
      {"0x prefix is hexadecimal", "0x1F", 31, true},
      {"0X prefix is hexadecimal", "0X1f", 31, true},
      {"dollar prefix is hexadecimal", "$FF", 255, true},
      {"0x alone is no number", "0x", -1, true},
      {"zero is false", "0", 0, false},
      {"any other number is true", "2", 2, true},
      {"hexadecimal zero is false", "0x0", 0, false},
      {"words are no numbers", "Yes", -1, true},
      {"trailing garbage", "12abc", -1, true},
      {"beyond 32 bits", "2147483648", -1, true},
      {"largest negative", "-2147483648", -2147483647 - 1, true},
      {"empty value", "", -1, true},
      {"absent key", nullptr, -1, true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // An absent key is a section with no lines at all, which differs from "K=" with nothing after
    // it.
    MemIni ini(r.value ? std::string("[S]\r\nK=") + r.value : "[S]");
    EXPECT_EQ(ini->ReadInteger("S", "K", -1), r.integer);
    EXPECT_EQ(ini->ReadBool("S", "K", true), r.boolean);
  });
  MemIni ini("");
  // With the other default the answer turns false, so the true results above for unreadable text
  // are the default and not a fixed answer.
  EXPECT_FALSE(ini->ReadBool("S", "K", false));
  EXPECT_EQ(IniStrToIntDef("0x10", 0), 16);
}

TEST(MemIniFile, WritesStoreBooleansAsDigitsAndKeepKeyOrder) {
  MemIni ini("[S]\r\nA=1\r\nB=2\r\n");
  // The key's line takes the new spelling "a", while the section heading keeps its old one.
  ini->WriteString("s", "a", "changed");  // an existing key is replaced in place
  ini->WriteBool("S", "Yes", true);
  ini->WriteBool("S", "No", false);
  // A section that does not exist yet is added after the others.
  ini->WriteInteger("New", "N", -15);
  TStringList lines;
  ini->GetStrings(&lines);
  // Each section is followed by an empty line, the last one too.
  EXPECT_EQ(Contents(lines), (Lines{"[S]", "a=changed", "B=2", "Yes=1", "No=0", "", "[New]", "N=-15", ""}));
}

TEST(MemIniFile, CaseRules) {
  const std::string text = "[Colors]\r\nBack=1\r\n[colors]\r\nback=2\r\n";
  MemIni insensitive(text);
  // Both headings match here and the first wins, so back=2 cannot be reached under this rule.
  EXPECT_EQ(insensitive->ReadString("COLORS", "BACK", "-"), "1");  // the first section of the name
  EXPECT_TRUE(insensitive->ValueExists("colors", "BACK"));

  MemIni sensitive(text, true);
  EXPECT_EQ(sensitive->ReadString("Colors", "Back", "-"), "1");
  EXPECT_EQ(sensitive->ReadString("colors", "back", "-"), "2");
  EXPECT_EQ(sensitive->ReadString("Colors", "back", "-"), "-");
  EXPECT_EQ(sensitive->ReadString("COLORS", "Back", "-"), "-");
  EXPECT_FALSE(sensitive->ValueExists("Colors", "BACK"));
  sensitive->WriteString("Colors", "BACK", "3");  // a new key beside "Back"
  EXPECT_EQ(sensitive->ReadString("Colors", "Back", "-"), "1");

  // Switching the rule keeps the contents and matches by the new rule.
  sensitive->SetCaseSensitive(false);
  // Back=1 and BACK=3 now both match, and the earlier line wins.
  EXPECT_EQ(sensitive->ReadString("COLORS", "back", "-"), "1");
  insensitive->SetCaseSensitive(true);
  // The second section was kept from parsing even while it could not be reached, so the stricter
  // rule finds it again.
  EXPECT_EQ(insensitive->ReadString("colors", "back", "-"), "2");
}

TEST(MemIniFile, EraseDeleteAndExistence) {
  MemIni ini("[A]\r\nK=1\r\nL=2\r\n[Empty]\r\n[B]\r\nK=3\r\n");
  EXPECT_TRUE(ini->SectionExists("a"));
  EXPECT_FALSE(ini->SectionExists("Empty"));  // a section exists through its keys
  EXPECT_FALSE(ini->SectionExists("Missing"));
  ini->DeleteKey("A", "k");
  // Deleting a key or erasing a section that is not there does nothing and raises no error.
  ini->DeleteKey("A", "Missing");
  ini->DeleteKey("Missing", "K");
  EXPECT_FALSE(ini->ValueExists("A", "K"));
  EXPECT_TRUE(ini->ValueExists("A", "L"));
  ini->EraseSection("a");
  ini->EraseSection("Missing");
  TStringList list;
  ini->ReadSections(&list);
  // Empty is still listed, although SectionExists denies it: ReadSections goes by headings,
  // SectionExists by keys.
  EXPECT_EQ(Contents(list), (Lines{"Empty", "B"}));
  EXPECT_EQ(ini->ReadString("B", "K", "-"), "3");
  ini->Clear();
  ini->ReadSections(&list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(MemIniFile, FileOnlyOnLoadAndUpdateFile) {
  testsupport::TempFolder folder;
  const std::string path = folder.Path("1.tmp");
  testsupport::WriteFileBytes(path, "[Disk]\r\nK=disk\r\n");

  {
    // Built from lines, a file name is only a name: the file is neither read nor written.
    TStringList lines;
    lines.SetText("[Lines]\r\nK=lines\r\n");
    TMemIniFile ini(path, &lines);
    EXPECT_EQ(ini.ReadString("Disk", "K", "-"), "-");
    EXPECT_EQ(ini.ReadString("Lines", "K", "-"), "lines");
    ini.WriteString("Lines", "New", "1");
  }
  // The object has been destroyed by now with a change unsaved, so neither the write nor the
  // destructor touched the file.
  EXPECT_EQ(testsupport::ReadFileBytes(path), "[Disk]\r\nK=disk\r\n");

  // Without lines, the constructor loads the file of that name.
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Disk", "K", "-"), "disk");
  ini.WriteString("Disk", "Added", "yes");
  // The new key is in memory only until UpdateFile.
  EXPECT_EQ(testsupport::ReadFileBytes(path), "[Disk]\r\nK=disk\r\n");
  ini.UpdateFile();
  // The whole contents are written back, with the empty line that ends a section.
  EXPECT_EQ(testsupport::ReadFileBytes(path), "[Disk]\r\nK=disk\r\nAdded=yes\r\n\r\n");

  // A missing file is an empty INI file; renaming with reload reads the new file.
  TMemIniFile missing(folder.Path("missing.ini"));
  TStringList list;
  missing.ReadSections(&list);
  EXPECT_EQ(list.Count(), 0);
  // true asks for a reload: the contents are replaced by those of the file at the new name.
  missing.Rename(path, true);
  EXPECT_EQ(missing.ReadString("Disk", "Added", "-"), "yes");
  // Even a path whose folder does not exist is accepted on loading and gives an empty INI file.
  TMemIniFile noFolder(folder.Path("no/such/folder.ini"));
  EXPECT_EQ(noFolder.ReadString("Disk", "K", "-"), "-");
}

}  // namespace
}  // namespace tk
