// Where the generator put the test skins, as a Windows path, for the tests that load them.
#pragma once

#include <cstdlib>
#include <string>

namespace tk::skintests {

// The generated skins' folder with a trailing backslash (the build's drive maps the root); empty when
// ZELMO_TEST_SKINS is not set.
inline std::string GeneratedSkins() {
  const char* dir = std::getenv("ZELMO_TEST_SKINS");
  if (!dir) return {};
  std::string path = dir;
  if (path.starts_with('/')) path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path + "\\";
}

}  // namespace tk::skintests

#define REQUIRE_TEST_SKINS() \
  if (::tk::skintests::GeneratedSkins().empty()) GTEST_SKIP() << "ZELMO_TEST_SKINS is not set"
