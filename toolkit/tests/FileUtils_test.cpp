// Files and paths: the name routines as tables for 8-bit and wide names, and the file routines on real
// files with names outside the ANSI code page in a temporary folder.
#include "toolkit/rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/platform/FileSystem.h"
#include "toolkit/platform/Process.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/Time.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Handles.h"

namespace tk {
namespace {

// An ASCII text as a wide string.
WideString W(std::string_view ascii) { return WideString(ascii.begin(), ascii.end()); }

// One input with the result expected from each of the five Extract routines. The texts must stay
// ASCII, because W widens them byte by byte for the wide checks.
struct NameRow {
  const char* name;
  const char* input;
  const char* path;
  const char* dir;
  const char* file;
  const char* ext;
  const char* drive;
};

// In each row, path followed by file gives back the input. The dir column is path without its last
// delimiter, except where that delimiter stands for a root, as in "C:\" or "\". The extension
// starts at the last dot of the file part, so "a.tar.gz" gives ".gz" and "C:\a.d\b" gives none.
const NameRow kNameRows[] = {
    {"full path", "C:\\a\\b.txt", "C:\\a\\", "C:\\a", "b.txt", ".txt", "C:"},
    {"file in the root", "C:\\b.txt", "C:\\", "C:\\", "b.txt", ".txt", "C:"},
    {"drive-relative name", "C:b.txt", "C:", "C:", "b.txt", ".txt", "C:"},
    {"bare name", "b.txt", "", "", "b.txt", ".txt", ""},
    {"dot only in a folder", "C:\\a.d\\b", "C:\\a.d\\", "C:\\a.d", "b", "", "C:"},
    {"two extensions", "a.tar.gz", "", "", "a.tar.gz", ".gz", ""},
    {"folder with trailing delimiter", "C:\\a\\", "C:\\a\\", "C:\\a", "", "", "C:"},
    {"network share", "\\\\srv\\share\\d\\f.x", "\\\\srv\\share\\d\\", "\\\\srv\\share\\d", "f.x", ".x",
     "\\\\srv\\share"},
    {"rooted without drive", "\\f.x", "\\", "\\", "f.x", ".x", ""},
    {"slash is no delimiter", "C:\\a/b.txt", "C:\\", "C:\\", "a/b.txt", ".txt", "C:"},
    {"empty", "", "", "", "", "", ""},
};

TEST(FileUtils, NamesTakenApart) {
  testsupport::ForEachRow(kNameRows, [](const NameRow& r) {
    EXPECT_EQ(ExtractFilePath(AnsiString(r.input)), r.path);
    EXPECT_EQ(ExtractFileDir(AnsiString(r.input)), r.dir);
    EXPECT_EQ(ExtractFileName(AnsiString(r.input)), r.file);
    EXPECT_EQ(ExtractFileExt(AnsiString(r.input)), r.ext);
    EXPECT_EQ(ExtractFileDrive(AnsiString(r.input)), r.drive);
    // The wide routines agree with the 8-bit ones.
    EXPECT_EQ(ExtractFilePath(W(r.input)), W(r.path));
    EXPECT_EQ(ExtractFileDir(W(r.input)), W(r.dir));
    EXPECT_EQ(ExtractFileName(W(r.input)), W(r.file));
    EXPECT_EQ(ExtractFileExt(W(r.input)), W(r.ext));
    EXPECT_EQ(ExtractFileDrive(W(r.input)), W(r.drive));
  });
}

// The expected values are wide literals, so a routine that went through the 8-bit type would show
// up as a replaced character wherever the code page lacks one.
TEST(FileUtils, WideNamesKeepCharactersOutsideTheCodePage) {
  const WideString name = u"C:\\Zelmo é\\Ж 日本.txt";
  EXPECT_EQ(ExtractFilePath(name), u"C:\\Zelmo é\\");
  EXPECT_EQ(ExtractFileDir(name), u"C:\\Zelmo é");
  EXPECT_EQ(ExtractFileName(name), u"Ж 日本.txt");
  EXPECT_EQ(ExtractFileExt(name), u".txt");
  EXPECT_EQ(ChangeFileExt(name, u".ж"), u"C:\\Zelmo é\\Ж 日本.ж");
}

TEST(FileUtils, ChangeFileExtAndTrailingDelimiters) {
  struct Row {
    const char* name;
    const char* input;
    const char* extension;
    const char* changed;
  };
  // The new extension is passed with its dot, and an empty one removes the old. The search for the
  // old dot must stop at the last delimiter, or "C:\a.d\b" would become "C:\a.x".
  const Row ext[] = {
      {"replaces", "a.txt", ".bak", "a.bak"},
      {"appends", "a", ".bak", "a.bak"},
      {"dot of a folder stays", "C:\\a.d\\b", ".x", "C:\\a.d\\b.x"},
      {"removes", "C:\\a\\b.txt", "", "C:\\a\\b"},
  };
  testsupport::ForEachRow(ext, [](const Row& r) {
    EXPECT_EQ(ChangeFileExt(AnsiString(r.input), r.extension), r.changed);
    EXPECT_EQ(ChangeFileExt(W(r.input), W(r.extension)), W(r.changed));
  });

  struct DelimRow {
    const char* name;
    const char* input;
    const char* included;
    const char* excluded;
  };
  // Including adds a delimiter only when none is there, but turns an empty name into "\".
  // Excluding makes "C:" of "C:\", unlike ExtractFileDir, which keeps the delimiter of a root.
  const DelimRow delims[] = {
      {"folder", "C:\\a", "C:\\a\\", "C:\\a"},
      {"folder with delimiter", "C:\\a\\", "C:\\a\\", "C:\\a"},
      {"root", "C:\\", "C:\\", "C:"},
      {"empty", "", "\\", ""},
  };
  testsupport::ForEachRow(delims, [](const DelimRow& r) {
    EXPECT_EQ(IncludeTrailingPathDelimiter(AnsiString(r.input)), r.included);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(AnsiString(r.input)), r.excluded);
    EXPECT_EQ(IncludeTrailingPathDelimiter(W(r.input)), W(r.included));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(W(r.input)), W(r.excluded));
  });
}

TEST(FileUtils, ExtractRelativePath) {
  struct Row {
    const char* name;
    const char* base;
    const char* dest;
    const char* relative;
  };
  // The file name at the end of the base does not count, so a folder used as base needs its
  // trailing delimiter. For "two levels up" both names share "C:\a\"; the base has the folders b
  // and c left, which gives "..\..\" before "f.txt". With another drive there is no common start,
  // and the destination comes back unchanged.
  const Row rows[] = {
      {"sibling folder", "C:\\a\\b\\x.htm", "C:\\a\\c\\y.png", "..\\c\\y.png"},
      {"same folder", "C:\\a\\x.htm", "C:\\a\\y.png", "y.png"},
      {"below a folder base", "C:\\a\\", "C:\\a\\b\\c\\f.txt", "b\\c\\f.txt"},
      {"two levels up", "C:\\a\\b\\c\\x.htm", "C:\\a\\f.txt", "..\\..\\f.txt"},
      {"case ignored", "C:\\Docs\\x.htm", "c:\\DOCS\\img\\p.png", "img\\p.png"},
      {"other drive", "C:\\a\\x.htm", "D:\\a\\y.png", "D:\\a\\y.png"},
      {"bare base name", "x.htm", "img\\p.png", "img\\p.png"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(ExtractRelativePath(AnsiString(r.base), AnsiString(r.dest)), r.relative);
    EXPECT_EQ(ExtractRelativePath(W(r.base), W(r.dest)), W(r.relative));
  });
  // Case is ignored beyond ASCII too.
  EXPECT_EQ(
      ExtractRelativePath(WideString(u"C:\\Zelmo é\\Ж\\x.htm"), WideString(u"C:\\ZELMO É\\ж\\img\\p.png")),
      u"img\\p.png");
  // And in 8-bit names, in the ANSI code page: "café", "кофе" and a full-width "ａ" against their capitals.
  const testsupport::PerCodePage<std::pair<AnsiString, AnsiString>> folders = {
      {"caf\xE9", "CAF\xC9"}, {"\xEA\xEE\xF4\xE5", "\xCA\xCE\xD4\xC5"}, {"\x82\x81", "\x82\x60"}};
  // The full-width pair differs only in its second byte, 0x81 against 0x60, so the comparison has
  // to fold whole characters and not single ASCII bytes.
  const auto& [lower, upper] = folders.Current();
  // If the two folders did not match, the result would climb out with "..\" and name the second
  // folder.
  EXPECT_EQ(ExtractRelativePath("C:\\" + lower + "\\x.htm", "C:\\" + upper + "\\p.png"), "p.png");
}

// A fresh folder below the temporary folder, removed with everything in it after the test.
class FileUtilsOnDisk : public ::testing::Test {
 protected:
  // Tick count and thread id make a name clash between runs unlikely. If one happens, CreateDir
  // fails on the existing folder and the test stops instead of sharing it.
  void SetUp() override {
    const std::string name = "zelmo-fileutils-" + std::to_string(platform::GetTickCount() ^
                                                                 (platform::GetCurrentThreadId() << 16));
    // The name is appended directly, so this relies on both temporary paths ending in a delimiter.
    folder_ = platform::WideTempPath() + W(name);
    ansiFolder_ = platform::TempPath() + name;
    ASSERT_TRUE(CreateDir(folder_)) << platform::GetLastError();
  }

  void TearDown() override {
    // Goes backwards, because a folder is recorded before the files put into it and can be removed
    // only once it is empty.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      if (DirectoryExists(*it)) {
        RemoveDir(*it);
      } else {
        // DeleteFile refuses read-only files, so a test that stopped before clearing the attribute
        // would otherwise leave its file behind. Results are ignored here because the check on the
        // main folder catches leftovers.
        FileSetReadOnly(*it, false);
        DeleteFile(*it);
      }
    }
    // Removing a folder that still has entries fails, so this also reveals files a test made
    // without recording them in created_.
    EXPECT_TRUE(RemoveDir(folder_)) << "test left files behind";
  }

  // The name may itself contain delimiters, as in "sub\f.txt", provided that the folder in between
  // exists.
  WideString PathOf(const WideString& name) const { return folder_ + u"\\" + name; }

  // Creates the file and records it for TearDown. The checks are EXPECT and not ASSERT, because
  // ASSERT returns without a value and does not compile in a function that returns one.
  WideString CreateFileWith(const WideString& name, std::string_view content) {
    const WideString path = PathOf(name);
    // CreateNew fails on an existing name, so a test must use each name once. The owner closes the
    // handle on return, which lets the caller delete or reopen the file although it was opened
    // without sharing.
    TKernelHandle file(platform::CreateFile(path, platform::GenericWrite, 0, platform::CreateNew));
    EXPECT_TRUE(file) << platform::GetLastError();
    Cardinal written = 0;
    EXPECT_TRUE(
        platform::WriteFile(file.Get(), content.data(), static_cast<Cardinal>(content.size()), written));
    EXPECT_EQ(written, content.size());
    created_.push_back(path);
    return path;
  }

  WideString CreateFolder(const WideString& name) {
    const WideString path = PathOf(name);
    EXPECT_TRUE(CreateDir(path));
    created_.push_back(path);
    return path;
  }

  WideString folder_;
  AnsiString ansiFolder_;  // the same folder
  // Full paths in order of creation. Tests that delete their files themselves clear the list at
  // the end.
  std::vector<WideString> created_;
};

TEST_F(FileUtilsOnDisk, WideNamesOutsideTheCodePageWorkEndToEnd) {
  const WideString path = CreateFileWith(u"Zelmo é Ж.txt", "hello");
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(DirectoryExists(path));
  EXPECT_TRUE(DirectoryExists(folder_));
  // The file and folder checks exclude each other: a folder does not count as an existing file,
  // nor a file as a folder.
  EXPECT_FALSE(FileExists(folder_));
  // One letter short of the real name, so a match on the beginning alone would be noticed.
  EXPECT_FALSE(FileExists(PathOf(u"Zelmo é Ж.tx")));
  EXPECT_EQ(FileSizeByName(path), 5);
  EXPECT_EQ(FileGetAttr(path) & faDirectory, 0);

  TDateTime age;
  ASSERT_TRUE(FileAge(path, age));
  EXPECT_LT(SecondsBetween(age, Now()), 300);
  // FileAge answers for files only and fails for a folder, even though the folder exists.
  EXPECT_FALSE(FileAge(folder_, age));

  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(FileExists(path));
  // A missing file gives -1, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(FileSizeByName(path), -1);
  created_.clear();
}

TEST_F(FileUtilsOnDisk, AnsiNamesAreInTheAnsiCodePage) {
  // "café.txt", "кофе.txt" or "カフェ.txt" in the ANSI code page, found again under its wide name.
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  // This file is not recorded in created_, since the test deletes it itself below.
  const AnsiString ansiPath = ansiFolder_ + "\\" + word.ansi + ".txt";
  {
    // The inner block closes the handle before the deletion, which would fail on a file held open
    // without sharing.
    TKernelHandle file(platform::CreateFile(ansiPath, platform::GenericWrite, 0, platform::CreateNew));
    ASSERT_TRUE(file);
  }
  const WideString widePath = PathOf(word.wide + u".txt");
  EXPECT_TRUE(FileExists(widePath));
  EXPECT_TRUE(FileExists(ansiPath));
  EXPECT_TRUE(DeleteFile(ansiPath));
  EXPECT_FALSE(FileExists(widePath));
}

// Collects the names a search yields. Rec has to be given because no parameter mentions it, while
// S follows from the pattern and is also the type of the names. The set makes the result
// independent of the order in which the file system lists entries.
template <class Rec, class S>
std::set<S> Names(const S& pattern, int attr) {
  std::set<S> names;
  Rec f;
  // Both calls return 0 for an entry found and an error code otherwise, so the loop ends on the
  // normal end of the list and on a failure alike. FindClose is then called in either case.
  for (int result = FindFirst(pattern, attr, f); result == 0; result = FindNext(f)) names.insert(f.Name);
  FindClose(f);
  return names;
}

TEST_F(FileUtilsOnDisk, FindFirstListsMatchingEntries) {
  CreateFileWith(u"a.txt", "1");
  CreateFileWith(u"b.TXT", "22");
  CreateFileWith(u"c.dat", "333");
  CreateFileWith(u"Zelmo é Ж.txt", "4444");
  CreateFolder(u"sub.txt");

  using Set = std::set<WideString>;
  // Matching ignores case, so "*.txt" also finds "b.TXT". The mask leaves out faDirectory, which
  // drops the folder "sub.txt" although its name fits.
  EXPECT_EQ((Names<TWideSearchRec>(PathOf(u"*.txt"), faAnyFile & ~faDirectory)),
            (Set{u"a.txt", u"b.TXT", u"Zelmo é Ж.txt"}));
  EXPECT_EQ((Names<TWideSearchRec>(PathOf(u"*.txt"), faAnyFile)),
            (Set{u"a.txt", u"b.TXT", u"Zelmo é Ж.txt", u"sub.txt"}));
  // The attributes add kinds of entries to the plain files and do not replace them: asking for
  // faDirectory lists files too, as well as "." and "..". With 0, as below, plain files still
  // come.
  EXPECT_EQ((Names<TWideSearchRec>(PathOf(u"*"), faDirectory)),
            (Set{u".", u"..", u"a.txt", u"b.TXT", u"c.dat", u"Zelmo é Ж.txt", u"sub.txt"}));
  EXPECT_EQ((Names<TWideSearchRec>(PathOf(u"?.dat"), 0)), (Set{u"c.dat"}));
  EXPECT_EQ((Names<TWideSearchRec>(PathOf(u"zelmo*"), 0)), (Set{u"Zelmo é Ж.txt"}));
  // 8-bit searches find the names that the code page can hold.
  EXPECT_EQ((Names<TSearchRec>(ansiFolder_ + "\\*.dat", 0)), (std::set<AnsiString>{"c.dat"}));

  TWideSearchRec f;
  ASSERT_EQ(FindFirst(PathOf(u"Zelmo*"), faAnyFile, f), 0);
  EXPECT_EQ(f.Size, 4);
  EXPECT_EQ(f.Attr & (faDirectory | faReadOnly), 0);
  EXPECT_LT(SecondsBetween(f.TimeStamp, Now()), 300);
  // The packed file time counts in steps of two seconds, so it may differ slightly from the exact
  // TimeStamp.
  EXPECT_LT(SecondsBetween(FileDateToDateTime(f.Time), f.TimeStamp), 3);
  EXPECT_EQ(FindNext(f), static_cast<int>(platform::ErrorNoMoreFiles));
  FindClose(f);
  FindClose(f);  // a second close does nothing
}

TEST_F(FileUtilsOnDisk, FindFirstReportsWhyNothingWasFound) {
  TWideSearchRec f;
  // The folder exists but nothing in it fits, which is "file not found"; the search below in a
  // missing folder gives "path not found" instead.
  EXPECT_EQ(FindFirst(PathOf(u"*.none"), faAnyFile, f), static_cast<int>(platform::ErrorFileNotFound));
  // The failed search leaves an invalid handle in the record, and FindClose at the end must cope
  // with it.
  EXPECT_EQ(f.FindHandle, platform::InvalidHandle);
  EXPECT_EQ(FindFirst(PathOf(u"missing\\*"), faAnyFile, f), static_cast<int>(platform::ErrorPathNotFound));
  FindClose(f);
}

TEST_F(FileUtilsOnDisk, ReadOnlyFilesAreNotDeleted) {
  const WideString path = CreateFileWith(u"Ж read only.txt", "x");
  EXPECT_FALSE(FileIsReadOnly(path));
  ASSERT_TRUE(FileSetReadOnly(path, true));
  EXPECT_TRUE(FileIsReadOnly(path));
  EXPECT_NE(FileGetAttr(path) & faReadOnly, 0);
  EXPECT_FALSE(DeleteFile(path));
  EXPECT_EQ(platform::GetLastError(), platform::ErrorAccessDenied);
  ASSERT_TRUE(FileSetReadOnly(path, false));
  EXPECT_TRUE(DeleteFile(path));
  created_.clear();

  EXPECT_FALSE(FileIsReadOnly(path));  // a missing file is not read-only
  // The value -1 has all bits set, so testing it against faReadOnly would look like a hit. Compare
  // with -1 before testing single attributes.
  EXPECT_EQ(FileGetAttr(path), -1);
  EXPECT_FALSE(FileSetReadOnly(path, true));
}

TEST_F(FileUtilsOnDisk, FolderAndDeletionErrorsCarryWin32Codes) {
  struct Row {
    const char* name;
    // The rows wrap the routines in lambdas, since the overloads for 8-bit and wide names leave a
    // bare function name ambiguous to read, and the wrapper fixes the wide one.
    bool (*call)(const WideString&);
    WideString path;
    Cardinal error;
  };
  const WideString sub = CreateFolder(u"sub");
  // Makes "sub" non-empty for the RemoveDir row.
  CreateFileWith(u"sub\\f.txt", "");
  const Row rows[] = {
      {"folder exists", [](const WideString& p) { return CreateDir(p); }, sub, platform::ErrorAlreadyExists},
      {"folder not empty", [](const WideString& p) { return RemoveDir(p); }, sub, platform::ErrorDirNotEmpty},
      {"file missing", [](const WideString& p) { return DeleteFile(p); }, PathOf(u"none.txt"),
       platform::ErrorFileNotFound},
      {"folder of the file missing", [](const WideString& p) { return DeleteFile(p); },
       PathOf(u"none\\f.txt"), platform::ErrorPathNotFound},
      {"parent folder missing", [](const WideString& p) { return CreateDir(p); }, PathOf(u"none\\sub"),
       platform::ErrorPathNotFound},
  };
  // Each call is expected to fail and so changes nothing on disk, which keeps the rows independent
  // of their order.
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_FALSE(r.call(r.path));
    EXPECT_EQ(platform::GetLastError(), r.error);
  });
}

TEST_F(FileUtilsOnDisk, HandleOwnersCloseTheirHandles) {
  const WideString path = CreateFileWith(u"handles.txt", "abc");
  {
    TKernelHandle file(
        platform::CreateFile(path, platform::GenericRead, platform::FileShareRead, platform::OpenExisting));
    ASSERT_TRUE(file);
    // Ownership passes to the new object and the old one becomes empty, so the handle is closed
    // once, at the end of the block.
    TKernelHandle moved(std::move(file));
    EXPECT_FALSE(file);
    Int64 size = 0;
    EXPECT_TRUE(platform::GetFileSizeEx(moved.Get(), size));
    EXPECT_EQ(size, 3);
  }
  // Windows deletes no file that is open without delete sharing.
  EXPECT_TRUE(DeleteFile(path));
  created_.clear();
  // An owner that was never given a handle tests as false.
  TFindHandle search;
  EXPECT_FALSE(search);
}

}  // namespace
}  // namespace tk
