// Where the generator put the test skins (ZELMO_TEST_SKINS), and the skip of a test that needs them.
#pragma once

#include <cstdlib>
#include <string>

namespace tk::skintests {

// The generated skins' folder as the variable names it; empty when it is not set.
inline std::string TestSkinsFolder() {
  const char* dir = std::getenv("ZELMO_TEST_SKINS");
  return dir ? dir : "";
}

}  // namespace tk::skintests

#define REQUIRE_TEST_SKINS() \
  if (::tk::skintests::TestSkinsFolder().empty()) GTEST_SKIP() << "ZELMO_TEST_SKINS is not set"
