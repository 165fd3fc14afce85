// A string list's lines as a vector, so that one expectation compares all that a list holds.
#pragma once

#include <string>
#include <vector>

#include "toolkit/rtl/Strings.h"

namespace testsupport {

using Lines = std::vector<std::string>;

inline Lines Contents(const tk::TStrings& list) {
  Lines lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

}  // namespace testsupport
