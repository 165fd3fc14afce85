// Where the Windows tests find the generator's test skins: the folder ZELMO_TEST_SKINS names, as a
// Windows path (the build's drive maps the root).
#pragma once

#include <cstdlib>
#include <string>

namespace tk::skintests {

// The folder with a trailing backslash; empty when the variable is not set.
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
