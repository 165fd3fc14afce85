// How often a text holds another: the tests count what a writer emitted (table rows, style rules).
#pragma once

#include <cstddef>
#include <string_view>

namespace testsupport {

// The non-overlapping occurrences of `what` in `s`.
inline size_t Occurrences(std::string_view s, std::string_view what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string_view::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

}  // namespace testsupport
