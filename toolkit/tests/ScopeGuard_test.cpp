// Clean-up on every path: the scope guard, the temporary change of a variable and the owning pointer.
#include "toolkit/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

TEST(ScopeGuard, RunsOnThrowAndNotWhenDismissed) {
  int runs = 0;
  try {
    ScopeGuard guard([&] { ++runs; });
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(runs, 1);
  {
    ScopeGuard guard([&] { ++runs; });
    guard.Dismiss();
  }
  EXPECT_EQ(runs, 1);
}

// A clean-up that fails on a normal exit raises; while a failure unwinds, that first failure is reported.
TEST(ScopeGuard, FailingCleanUpRaisesUnlessAFailureIsUnwinding) {
  const auto failing = [] { throw std::logic_error("clean-up"); };
  EXPECT_THROW({ ScopeGuard guard(failing); }, std::logic_error);
  EXPECT_THROW(
      {
        ScopeGuard guard(failing);
        throw std::runtime_error("work");
      },
      std::runtime_error);
}

TEST(ScopeGuard, TemporaryChangeRestoresOnThrow) {
  bool updating = false;
  try {
    TemporaryChange change(updating, true);
    EXPECT_TRUE(updating);
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(updating);
}

// The owning pointer frees the toolkit's way: BeforeDestruction runs before the destructor.
class TTracked : public TObject {
 public:
  explicit TTracked(std::string& log) : log_(log) {}
  ~TTracked() override { log_ += "destroy;"; }
  void BeforeDestruction() override { log_ += "before;"; }

 private:
  std::string& log_;
};

TEST(ScopeGuard, OwnedFreesTheToolkitWay) {
  std::string log;
  { auto obj = Own(new TTracked(log)); }
  EXPECT_EQ(log, "before;destroy;");
}

}  // namespace
}  // namespace tk
