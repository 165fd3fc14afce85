// Locations of test data, usable from the native and the Windows (Wine) test programs alike.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// Absolute path of a file below the test program's data folder (ZELMO_TEST_DATA), or below the source
// tree when `fromSourceRoot` is set. Under Wine the Unix path is given its drive (Z: maps to /).
inline std::string DataPath(const std::string& relative, bool fromSourceRoot = false) {
  const char* base = std::getenv(fromSourceRoot ? "ZELMO_SOURCE_DIR" : "ZELMO_TEST_DATA");
  std::string path = std::string(base ? base : ".") + "/" + relative;
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
  return path;
}

// The whole file's bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Writes `bytes` as the whole file.
inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testsupport
