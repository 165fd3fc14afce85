// Locale-aware case mapping of UTF-16 text.
#pragma once

#include <string_view>

#include "toolkit/rtl/Types.h"

namespace tk {

// Each code unit mapped on its own (CharUpperBuffW), so the length never changes: "ß" stays.
WideString WideUpperCase(std::u16string_view s);
WideString WideLowerCase(std::u16string_view s);

}  // namespace tk
