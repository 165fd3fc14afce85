// Locale-aware case mapping of UTF-16 text over the platform's text services.
#include "toolkit/rtl/WideStrings.h"

#include "toolkit/platform/TextServices.h"

namespace tk {

WideString WideUpperCase(std::u16string_view s) { return platform::UpperCaseWide(s); }
WideString WideLowerCase(std::u16string_view s) { return platform::LowerCaseWide(s); }

}  // namespace tk
