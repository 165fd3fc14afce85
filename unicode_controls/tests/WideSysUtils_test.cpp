// Wide error texts and the wide file calls on both paths.
#include "unicode_controls/WideSysUtils.h"

#include <gtest/gtest.h>

#include "toolkit/platform/System.h"
#include "toolkit/rtl/FileIO.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/TempFolder.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/UniFileStream.h"
#include "unicode_controls/UniSystem.h"

namespace tk {
namespace {

// System error codes are turned into wide texts, and the file stream puts those texts behind the
// full path when it cannot open or create a file. The stream is run with UnicodePlatform on and
// off, since the flag selects the file calls used.
TEST(WideSysErrorMessage, KnownAndUnknownCodes) {
  const WideString known = WideSysErrorMessage(platform::ErrorFileNotFound);
  ASSERT_FALSE(known.empty());
  EXPECT_GT(known.front(), u' ');  // no surrounding blanks or line breaks
  EXPECT_GT(known.back(), u' ');
  EXPECT_EQ(WideSysErrorMessage(0x2BADF00D), u"Unspecified error (732819469) from system.");
}

TEST(UniFileStream, CreatesOpensAndReportsTheFullPath) {
  testsupport::TempFolder folder;
  for (bool unicode : {true, false}) {
    SCOPED_TRACE(unicode ? "wide path" : "8-bit path");
    // The old value comes back at the end of each pass, so the failure checks below run with the
    // platform's own setting.
    TemporaryChange<bool> flag(UnicodePlatform, unicode);
    const WideString name = folder.WidePath(u"caf\u00E9.bin");
    {
      // The inner block closes the file before it is opened again for reading.
      TUniFileStream out(name, fmCreate);
      out.WriteBuffer("abc", 3);
    }
    TUniFileStream in(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(in.Size(), 3);
  }
  // The folder "none" does not exist, so even creating a file there fails.
  const WideString missing = folder.WidePath(u"none\\x.bin");
  try {
    TUniFileStream create(missing, fmCreate);
    ADD_FAILURE() << "no exception";
  } catch (const EWideFCreateError& e) {
    EXPECT_TRUE(e.WideMessage.starts_with(u"Cannot create file \"" + WideExpandFileName(missing) + u"\". "));
  }
  // A relative name is reported with its full path.
  try {
    TUniFileStream open(u"no-such-file.bin", fmOpenRead);
    ADD_FAILURE() << "no exception";
  } catch (const EWideFOpenError& e) {
    // The expansion uses the current folder, so the expected path is computed, not written out.
    const WideString full = WideExpandFileName(u"no-such-file.bin");
    EXPECT_TRUE(full.ends_with(u"\\no-such-file.bin"));
    EXPECT_EQ(e.WideMessage,
              u"Cannot open file \"" + full + u"\". " + WideSysErrorMessage(platform::ErrorFileNotFound));
  }
}

}  // namespace
}  // namespace tk
