// Locale-aware comparison and case mapping of UTF-16 text.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Comparison in the user's locale (CompareStringW, LOCALE_USER_DEFAULT): negative, 0 or positive;
// "Text" ignores case, "Str" respects it.
int WideCompareText(std::u16string_view s1, std::u16string_view s2);
int WideCompareStr(std::u16string_view s1, std::u16string_view s2);
bool WideSameText(std::u16string_view s1, std::u16string_view s2);

// Each code unit mapped on its own (CharUpperBuffW), so the length never changes: "ß" stays.
WideString WideUpperCase(std::u16string_view s);
WideString WideLowerCase(std::u16string_view s);

}  // namespace tk
