// The mode-word file routines on real files: the arguments they refuse and the errors they report.
#include "toolkit/rtl/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Table.h"
#include "toolkit/platform/System.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

class FileIOOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(temp_.Dir() / "f.bin", std::ios::binary) << "0123456789";
    path_ = temp_.Path("f.bin");
  }

  testsupport::TempFolder temp_;
  AnsiString path_;
};

TEST_F(FileIOOnDisk, BadArgumentsFailWithTheInvalidParameterError) {
  struct Row {
    const char* name;
    Cardinal mode;
    // Runs the call on `file`, open with `mode` (or InvalidHandle when it failed to open); true on failure.
    bool (*fails)(platform::THandle file);
  };
  const Row rows[] = {
      {"access 3", 3, [](platform::THandle f) { return f == platform::InvalidHandle; }},
      {"sharing above 4", 0x50, [](platform::THandle f) { return f == platform::InvalidHandle; }},
      {"negative read count", 2,
       [](platform::THandle f) {
         char buf[1];
         return FileRead(f, buf, -1) == -1;
       }},
      {"negative write count", 2, [](platform::THandle f) { return FileWrite(f, "x", -1) == -1; }},
      {"unknown seek origin", 2, [](platform::THandle f) { return FileSeek(f, 0, 3) == -1; }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const platform::THandle file = FileOpen(path_, r.mode);
    EXPECT_TRUE(r.fails(file));
    EXPECT_EQ(platform::GetLastError(), platform::ErrorInvalidParameter);
    if (file != platform::InvalidHandle) FileClose(file);
  });
}

TEST_F(FileIOOnDisk, ModeBitsOutsideTheFieldsAreIgnored) {
  const platform::THandle file = FileOpen(path_, 0xFF0C);  // read access, other bits set
  ASSERT_NE(file, platform::InvalidHandle) << platform::GetLastError();
  char buf[4] = {};
  EXPECT_EQ(FileRead(file, buf, 4), 4);
  EXPECT_EQ(FileWrite(file, "x", 1), -1);
  FileClose(file);
}

}  // namespace
}  // namespace tk
