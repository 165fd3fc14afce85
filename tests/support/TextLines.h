// The lines of another program's text output, without the empty ones (a second reader's export).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
