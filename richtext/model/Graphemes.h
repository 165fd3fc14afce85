// Caret stepping over UTF-16 text: a surrogate pair and the combining marks that follow a character are
// one step. Ours rather than the system's, whose stepping differs between Windows versions and Wine.
#pragma once

#include <string_view>

namespace tk {

// True for the code units that attach to the character before them (combining marks, variation selectors,
// the zero-width joiner and non-joiner).
bool IsGraphemeExtender(char16_t c);
// The code-unit index (0-based) of the next character boundary after `index`; the length at the end.
size_t NextGraphemeBoundary(std::u16string_view text, size_t index);
// The boundary before `index`; 0 at the start.
size_t PrevGraphemeBoundary(std::u16string_view text, size_t index);

}  // namespace tk
