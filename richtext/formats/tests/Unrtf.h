// unrtf, a second reader of RTF, run on the host as its own process.
#pragma once

#ifndef _WIN32
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TextLines.h"

namespace tk::test {

// What `unrtf --<mode>` writes for the file at path; `status`, when given, gets its exit status (-1 when
// it could not be started).
inline std::string UnrtfOutput(const std::string& path, const std::string& mode, int* status = nullptr) {
  FILE* pipe = popen(("unrtf --" + mode + " '" + path + "' 2>/dev/null").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int exit = pipe ? pclose(pipe) : -1;
  if (status) *status = exit;
  return out;
}

// The text unrtf reads from the file, a line a paragraph, without the empty lines: its text output after
// the header of "###" lines, document information and a line of dashes. None when unrtf failed or wrote
// no such header.
inline std::vector<std::string> UnrtfLines(const std::string& path) {
  int status = 0;
  const std::string out = UnrtfOutput(path, "text", &status);
  const size_t dashes = out.find("-----------------\n");
  if (status != 0 || dashes == std::string::npos) return {};
  return testsupport::NonEmptyLines(out.substr(dashes + 18));
}

}  // namespace tk::test
#endif
