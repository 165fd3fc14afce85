// The busy animation as our host tool wrote it at build time, read back with our GIF reader. (The tests
// are built into the program's output folder, where the build writes it.)
#include <gtest/gtest.h>

#include "app/tests/BusyAnimationChecks.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

TEST(BusyAnimation, TheBuildsAnimationLoopsTimedFramesOnATransparentBackground) {
  TMemoryStream s;
  s.LoadFromFile(ProgramFolder() + "Fountain.gif");
  app_test::ExpectBusyAnimation(&s);
}

}  // namespace
}  // namespace tk
