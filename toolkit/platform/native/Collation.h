// Sort keys of text as the en-US locale builds them for code page 1252 characters, for the host's
// locale comparison.
#pragma once

#include <string>
#include <string_view>

namespace tk::platform::native {

// A key whose byte-wise order is the locale's order of the texts: the primary weights of all characters
// (letters without accents or case), then their diacritic weights, then their case weights, then the
// weights of the characters a word sort skips (hyphen, apostrophe, control characters) with their
// positions. `ignoreCase` drops the upper-case part of the case weights (NORM_IGNORECASE).
std::string SortKey1252(std::string_view text, bool ignoreCase);
// The same for UTF-16 text. Characters outside code page 1252 have no table here: they sort after all
// others by their upper-case form, with lower case first, which keeps scripts together and case
// differences secondary, but does not place letters with accents beside their base letters.
std::string SortKeyWide(std::u16string_view text, bool ignoreCase);

}  // namespace tk::platform::native
