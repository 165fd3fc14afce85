// Every skinned form of these tests animates as it shows and hides: the pauses between frames are
// skipped for the whole program, so that no test waits on the clock. Tests that record the pauses put
// their own sleep in place and give this one back.
#include <gtest/gtest.h>

#include "skins/forms/win32/AnimationFrames.h"

namespace tk {
namespace {

void SkipPause(DWORD) {}

class InstantAnimations : public testing::Environment {
 public:
  void SetUp() override { AnimationSleep() = &SkipPause; }
};

[[maybe_unused]] testing::Environment* const instantAnimations =
    testing::AddGlobalTestEnvironment(new InstantAnimations);

}  // namespace
}  // namespace tk
