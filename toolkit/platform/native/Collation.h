// Sort keys of code page 1252 text as the en-US locale builds them, for the host's locale comparison.
#pragma once

#include <string>
#include <string_view>

namespace tk::platform::native {

// A key whose byte-wise order is the locale's order of the texts: the primary weights of all characters
// (letters without accents or case), then their diacritic weights, then their case weights, then the
// weights of the characters a word sort skips (hyphen, apostrophe, control characters) with their
// positions. `ignoreCase` drops the upper-case part of the case weights (NORM_IGNORECASE).
std::string SortKey1252(std::string_view text, bool ignoreCase);

}  // namespace tk::platform::native
