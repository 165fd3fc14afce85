// The direction a paragraph of a pane reads in: right to left for the languages written so, and for text
// whose first letter is of such a script whatever language the pane names.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Whether `paragraph` reads right to left in a pane of `languageCode` ("auto" or empty when unknown): the
// language is Arabic, Persian, Hebrew, Urdu or Yiddish (with or without a region) and the paragraph holds a
// right-to-left letter or no letter with a direction at all, or its first letter with a direction of its own
// is right to left.
bool ReadsRightToLeft(std::u16string_view paragraph, const AnsiString& languageCode);
// Whether `paragraph` holds a letter with a direction of its own: one without (empty, digits and signs
// alone) has no direction of its text to take.
bool HoldsLetterWithDirection(std::u16string_view paragraph);

}  // namespace tk
