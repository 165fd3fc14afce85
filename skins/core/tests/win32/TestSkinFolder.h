// Where the generator put the test skins, as a Windows path, for the tests that load them.
#pragma once

#include <string>

#include "skins/core/tests/TestSkinsFolder.h"

namespace tk::skintests {

// The generated skins' folder with a trailing backslash (the build's drive maps the root); empty when
// ZELMO_TEST_SKINS is not set.
inline std::string GeneratedSkins() {
  std::string path = TestSkinsFolder();
  if (path.empty()) return {};
  if (path.starts_with('/')) path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path + "\\";
}

}  // namespace tk::skintests
