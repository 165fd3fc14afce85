// The skin directory made absolute for a program in C:\App\Bin\, the skins a directory lists by kind, and
// the packed file a name stands for, found where the list finds it.
#include "skins/core/SkinDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinPaths.h"
#include "tests/support/Table.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

// Relative forms are resolved against the folder passed as the second argument, with ".." and "."
// worked out. Each result but the empty one ends in a backslash, so that a file name can be
// appended directly.
TEST(SkinDirectory, TheFullDirectoryIsTheProgramsFolderForRelativeForms) {
  struct Row {
    const char* name;
    const char16_t* directory;
    const char16_t* full;
  };
  const Row rows[] = {
      {"a parent folder", u"..\\Skins", u"C:\\App\\Skins\\"},
      {"a folder beside the program", u"Skins", u"C:\\App\\Bin\\Skins\\"},
      {"a drive, its slash a backslash", u"D:\\Skins/", u"D:\\Skins\\"},
      {"the program's own folder", u".\\Skins", u"C:\\App\\Bin\\Skins\\"},
      {"... with a slash", u"./Skins", u"C:\\App\\Bin\\Skins\\"},
      {"a network share stays", u"\\\\server\\Skins", u"\\\\server\\Skins\\"},
      {"empty stays empty", u"", u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(FullSkinDirectory(r.directory, u"C:\\App\\Bin\\"), WideString(r.full));
  });
}

// A file a skin names: a drive path as it stands, anything else inside the skin's folder, and never a
// network path, which Windows would open by contacting the host.
TEST(SkinDirectory, ASkinsFilesLieInItsFolderOrOnADriveNeverOnTheNetwork) {
  struct Row {
    const char* name;
    const char16_t* value;
    // A null path selects the branch that expects ESkinLoadError, so a refused value needs no
    // expected text.
    const char16_t* path;  // nil: refused
  };
  // Only a letter, a colon and a slash of either kind count as a drive path. Windows reads
  // "D:A.BMP" relative to the current folder of that drive, so it is treated as a plain name and
  // put under the skin's folder. Two leading slashes, in any mixture, are refused before a colon
  // further on can matter.
  const Row rows[] = {
      {"a plain name", u"A.BMP", u"C:\\Skins\\Blue\\A.BMP"},
      {"a drive path", u"D:\\Art\\A.BMP", u"D:\\Art\\A.BMP"},
      {"... with a slash", u"d:/Art/A.BMP", u"d:/Art/A.BMP"},
      {"a colon elsewhere is no drive", u"sub\\a:b.BMP", u"C:\\Skins\\Blue\\sub\\a:b.BMP"},
      {"a drive without its backslash is no path", u"D:A.BMP", u"C:\\Skins\\Blue\\D:A.BMP"},
      {"a share", u"\\\\host\\share\\a:b.BMP", nullptr},
      {"a device path", u"\\\\?\\C:\\A.BMP", nullptr},
      {"a share with slashes", u"//host/share/A.BMP", nullptr},
      {"mixed", u"\\/host/share/A.BMP", nullptr},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    if (r.path)
      EXPECT_EQ(SkinFilePath(u"C:\\Skins\\Blue\\", r.value), WideString(r.path));
    else
      EXPECT_THROW(SkinFilePath(u"C:\\Skins\\Blue\\", r.value), ESkinLoadError);
  });
  // Without a folder the answer is an empty path, not the bare name, which would be looked up in
  // the current directory.
  EXPECT_EQ(SkinFilePath(u"", u"A.BMP"), u"") << "a stored skin has no folder";
}

// Only an ending at the very end of the name is cut, and a name that would become empty is kept
// whole.
TEST(SkinDirectory, APackedNameLosesItsExtensionInAnyCase) {
  EXPECT_EQ(WithoutPackedSkinExt(u"Blue.asz"), u"Blue");
  EXPECT_EQ(WithoutPackedSkinExt(u"Blue.ASZ"), u"Blue");
  EXPECT_EQ(WithoutPackedSkinExt(u"Blue"), u"Blue");
  EXPECT_EQ(WithoutPackedSkinExt(u".asz"), u".asz") << "nothing but the extension";
  EXPECT_EQ(WithoutPackedSkinExt(u"Blue.asz.bak"), u"Blue.asz.bak");
}

// A skin directory: folders with and without "Options.dat", packed files of every spelling, and hidden
// entries.
struct TSkinFolderFixture {
  testsupport::TempFolder temp;
  WideString full;

  // The names overlap deliberately: Blue is both a folder and a packed file, and Dark exists as
  // "Dark.ASZ" and as "Dark.v2.asz". Empty is the folder without Options.dat.
  TSkinFolderFixture() {
    // The folders have to exist before the files are written, because ofstream creates no folders
    // and its failure to open would go unnoticed here.
    for (const char* folder : {"Blue", "Empty", ".Hidden", "Green"})
      std::filesystem::create_directory(temp.Dir() / folder);
    for (const char* file : {"Blue/Options.dat", ".Hidden/Options.dat", "Green/Options.dat", "Dark.ASZ",
                             "Grey.ASZ", "Dark.v2.asz", "Red.asz", ".Secret.asz", "Blue.asz", "notes.txt"})
      std::ofstream(temp.Dir() / file) << "x";
    // Ends in a backslash, the form FullSkinDirectory returns; the tests append names to it
    // directly.
    full = temp.Dir().u16string() + u"\\";
  }
};

TEST(SkinDirectory, ListsStoredSkinsFirstThenFoldersAndPackedFilesByKind) {
  TSkinFolderFixture f;
  const std::vector<WideString> stored = {u"Stored"};
  using Names = std::vector<WideString>;
  struct Row {
    const char* name;
    TSkinListKinds kinds;
    Names names;
  };
  // Names is in alphabetical order with the stored skin sorted among the others, so "first" shows
  // in FirstName alone. Dark comes from "Dark.v2.asz", cut at its first dot, since "Dark.ASZ" does
  // not match in its spelling.
  const Row rows[] = {
      {"folders holding Options.dat", TSkinListKinds::Folders, {u"Blue", u"Green", u"Stored"}},
      {"files ending exactly in .asz (not Grey.ASZ), up to their first dot",
       TSkinListKinds::PackedFiles,
       {u"Blue", u"Dark", u"Red", u"Stored"}},
      {"both, each name once", TSkinListKinds::Both, {u"Blue", u"Dark", u"Green", u"Red", u"Stored"}},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const TSkinNameList list = ListSkinNames(stored, f.full, r.kinds);
    EXPECT_EQ(list.Names, r.names);
    EXPECT_EQ(list.FirstName, u"Stored");
  });
  // A directory that does not exist gives an empty list and no exception.
  const TSkinNameList none = ListSkinNames({}, f.full + u"Missing\\", TSkinListKinds::Both);
  EXPECT_TRUE(none.Names.empty());
  EXPECT_EQ(none.FirstName, u"");
  // With nothing stored, FirstName comes from the directory; which of its skins that is stays open
  // here.
  EXPECT_FALSE(ListSkinNames({}, f.full, TSkinListKinds::Folders).FirstName.empty());
}

TEST(SkinDirectory, APackedSkinIsFoundAsWrittenElseInTheFullDirectory) {
  // Both folders hold the same files, Red.asz among them, so the Red lookup shows which folder is
  // searched first. Only.asz is added to the second one alone.
  TSkinFolderFixture written, beside;
  std::ofstream(beside.temp.Dir() / "Only.asz") << "x";
  // Unlike full, this has no trailing backslash, so FindPackedSkin must put one in before the file
  // name.
  const WideString directory = written.temp.Dir().u16string();
  EXPECT_EQ(FindPackedSkin(directory, beside.full, u"Red"), directory + u"\\Red.asz") << "as written first";
  EXPECT_EQ(FindPackedSkin(directory, beside.full, u"Only"), beside.full + u"Only.asz")
      << "listed from the full directory, so loaded from there";
  // A skin found in neither folder gives an empty path, as do two empty directories.
  EXPECT_EQ(FindPackedSkin(directory, beside.full, u"Blue2"), u"");
  EXPECT_EQ(FindPackedSkin(u"", u"", u"Red"), u"");
}

}  // namespace
}  // namespace tk
