// Where the skins generated for the Windows benchmarks lie, for the benchmark programs given
// ZELMO_BENCH_SKINS by their build (skins/core/CMakeLists.txt).
#pragma once

#include <algorithm>
#include <string>

namespace tk::benchskins {

// The generated skins' folder as the program sees it under Wine (the drive Z: maps the root), without a
// trailing backslash.
inline std::string BenchSkinFolder() {
  std::string path = ZELMO_BENCH_SKINS "/skins";
  if (path.starts_with('/')) path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace tk::benchskins
