// Code pages of locales and of the keyboard, typed key characters as wide characters, and the
// locale-aware comparison of wide text.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// The default ANSI code page of a locale identifier (LOCALE_IDEFAULTANSICODEPAGE); the system's ANSI code
// page when the locale gives no number.
Cardinal CodePageOfLocaleId(Cardinal locale);
Cardinal CodePageOfLocale(Cardinal locale);
// The code page of the current keyboard layout's language.
Cardinal KeyboardCodePage();
// A character code of a key message as a wide character: codes from 256 on are wide already; lower
// ones are one byte in the keyboard's code page.
WideChar KeyCharToWide(Word charCode);

// Compares two texts in a locale ignoring case: -1, 0 or 1, or -2 when the system comparison fails.
int CompareLocaleTextW(std::u16string_view a, std::u16string_view b, Cardinal locale);
// The same through the 8-bit call, both texts converted to the locale's code page.
int CompareLocaleTextA(std::u16string_view a, std::u16string_view b, Cardinal locale);
// The wide form on the NT family, the 8-bit form elsewhere; chosen when the program starts.
extern int (*LocaleCompareText)(std::u16string_view a, std::u16string_view b, Cardinal locale);

}  // namespace tk
