// TFileStream on real files: creating, the access of each open mode, failures and their messages, wide
// file names, cutting a file.
#include "toolkit/rtl/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/Table.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

// Reads through the standard library instead of TFileStream, so the checks do not lean on the
// class under test. A file that cannot be opened gives an empty string, not an error.
std::string FileContent(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The unnamed stream dies at the end of the statement, which closes
// the file before a test opens it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(FileStream, CreateTruncatesAnExistingFile) {
  testsupport::TempFolder temp;
  // Longer than the three bytes written below, so old text would show up in the last comparison if
  // the file were overwritten without being cut.
  WriteFile(temp.Dir() / "a.txt", "old and long content");
  {
    TFileStream f(temp.Path("a.txt"), fmCreate);
    EXPECT_EQ(f.Size(), 0);
    f.WriteBuffer("new", 3);
    f.SetPosition(0);
    char buf[3];
    f.ReadBuffer(buf, 3);  // created for reading too
  }
  EXPECT_EQ(FileContent(temp.Dir() / "a.txt"), "new");
}

TEST(FileStream, OpenModesGiveTheirAccess) {
  struct Row {
    const char* name;
    Word mode;
    bool canRead;
    bool canWrite;
  };
  const Row rows[] = {
      {"read", fmOpenRead | fmShareDenyWrite, true, false},
      {"write", fmOpenWrite | fmShareExclusive, false, true},
      {"read and write", fmOpenReadWrite | fmShareDenyNone, true, true},
      {"read, compatible sharing", fmOpenRead | fmShareCompat, true, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    testsupport::TempFolder temp;
    WriteFile(temp.Dir() / "f.bin", "0123456789");
    {
      TFileStream f(temp.Path("f.bin"), r.mode);
      EXPECT_EQ(f.Size(), 10);  // opening never truncates
      char buf[4] = {};
      // A read without read access reports 0 bytes, while the refused WriteBuffer below raises.
      EXPECT_EQ(f.Read(buf, 4), r.canRead ? 4 : 0);
      // The read left the position at 4 or 0 depending on the row. From 8, two bytes replace
      // exactly "89", so the size stays 10.
      f.SetPosition(8);
      if (r.canWrite) {
        f.WriteBuffer("AB", 2);
      } else {
        EXPECT_THROW(f.WriteBuffer("AB", 2), EWriteError);
      }
    }
    EXPECT_EQ(FileContent(temp.Dir() / "f.bin"), r.canWrite ? "01234567AB" : "0123456789");
  });
}

TEST(FileStream, FailuresNameTheFileAndTheSystemReason) {
  testsupport::TempFolder temp;
  const std::string missing = temp.Path("missing.txt");
  try {
    TFileStream f(missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    // Code 2 is "file not found" in both builds' numbering.
    const AnsiString reason = platform::SysErrorMessage(2);
    // An empty reason would let the message comparison below pass without any system text.
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(e.Message, "Cannot open file \"" + missing + "\". " + reason);
  }

  const std::string inMissingFolder = temp.Path("no-such-folder/new.txt");
  try {
    TFileStream f(inMissingFolder, fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    // Only the start is compared, because the system's reason is not fixed here; the size check
    // then demands that some reason follows.
    const std::string prefix = "Cannot create file \"" + inMissingFolder + "\". ";
    EXPECT_EQ(e.Message.substr(0, prefix.size()), prefix);
    EXPECT_GT(e.Message.size(), prefix.size());
  }

  // Access 3 and sharing values above 4 are no modes.
  WriteFile(temp.Dir() / "f.txt", "x");
  EXPECT_THROW(TFileStream(temp.Path("f.txt"), 3), EFOpenError);
  // 0x50 has the valid access 0 and the value 5 in the sharing field, so the sharing alone causes
  // the refusal.
  EXPECT_THROW(TFileStream(temp.Path("f.txt"), 0x50), EFOpenError);
}

TEST(FileStream, WideFileNameRoundTrip) {
  testsupport::TempFolder temp;
  // Latin, Cyrillic, CJK and a character outside the BMP (a surrogate pair).
  const std::u16string name = u"Zelmo \u00e9 \u0416 \u5b57 \U0001F600.txt";
  const std::u16string path = temp.WidePath(name);
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("wide", 4);
  }
  // The name reached the file system intact.
  EXPECT_EQ(FileContent(temp.Dir() / std::filesystem::path(name)), "wide");
  TFileStream f(path, fmOpenRead | fmShareDenyWrite);
  char buf[4];
  f.ReadBuffer(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "wide");
}

TEST(FileStream, SetSizeCutsOrExtendsTheFile) {
  testsupport::TempFolder temp;
  WriteFile(temp.Dir() / "s.bin", "0123456789");
  {
    TFileStream f(temp.Path("s.bin"), fmOpenReadWrite);
    // Cutting leaves the position at the new end, 4. Growing to 6 then adds two zero bytes after
    // "0123".
    f.SetSize(4);
    EXPECT_EQ(f.Size(), 4);
    EXPECT_EQ(f.Position(), 4);
    f.SetSize(6);
    EXPECT_EQ(f.Size(), 6);
  }
  // The explicit length keeps the two NULs, which would otherwise end the string at "0123".
  EXPECT_EQ(FileContent(temp.Dir() / "s.bin"), std::string("0123\0\0", 6));
}

}  // namespace
}  // namespace tk
