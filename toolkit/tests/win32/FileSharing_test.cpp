// File stream sharing modes under the real Win32 file system: what a second opener of an open file gets.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/support/Table.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

// Each row opens one file twice, the second time while the first stream still holds it. Win32
// checks both ways: the second's access against what the first shares, and the first's access
// against what the second shares.
TEST(FileSharing, SecondOpenerMeetsTheFirstOnesSharing) {
  struct Row {
    const char* name;
    Word first;
    Word second;
    bool secondOpens;
  };
  // Two rows differ in the second opener's sharing alone: against a writer that denies write, a
  // reader with fmShareDenyNone gets in, while one with fmShareDenyWrite fails because the first
  // already holds write access.
  const Row rows[] = {
      {"deny write refuses a second writer", fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone,
       false},
      {"deny write lets a second reader in", fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite,
       true},
      {"a writer that denies write admits a reader that shares writing", fmOpenReadWrite | fmShareDenyWrite,
       fmOpenRead | fmShareDenyNone, true},
      {"a reader that does not share writing cannot join a writer", fmOpenReadWrite | fmShareDenyWrite,
       fmOpenRead | fmShareDenyWrite, false},
      {"exclusive refuses everyone", fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
      {"compatible sharing shares nothing", fmOpenRead | fmShareCompat, fmOpenRead | fmShareDenyNone, false},
      {"deny read admits a second writer", fmOpenWrite | fmShareDenyRead, fmOpenWrite | fmShareDenyNone,
       true},
      {"deny read refuses a reader", fmOpenWrite | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
      {"deny none admits a writer", fmOpenReadWrite | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone,
       true},
      {"a created file is not shared", fmCreate, fmOpenRead | fmShareDenyNone, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    testsupport::TempFolder temp;
    const std::string path = temp.Path("shared.bin");
    // The temporary stream closes at the end of this statement, so its handle cannot affect the
    // sharing under test.
    std::ofstream(temp.Dir() / "shared.bin") << "data";
    // Declared after temp, so the file is closed before temp is destroyed.
    TFileStream first(path, r.first);
    if (r.secondOpens) {
      EXPECT_NO_THROW(TFileStream(path, r.second));
      return;
    }
    // Caught by hand rather than with EXPECT_THROW, so that the message can be compared too.
    try {
      TFileStream second(path, r.second);
      FAIL();
    } catch (const EFOpenError& e) {
      const Cardinal sharingViolation = 32;
      EXPECT_EQ(e.Message,
                "Cannot open file \"" + path + "\". " + platform::SysErrorMessage(sharingViolation));
    }
  });
}

}  // namespace
}  // namespace tk
