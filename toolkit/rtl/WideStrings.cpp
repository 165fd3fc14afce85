// Locale-aware comparison and case mapping of UTF-16 text over the platform's text services.
#include "toolkit/rtl/WideStrings.h"

#include "toolkit/platform/TextServices.h"

namespace tk {

int WideCompareText(std::u16string_view s1, std::u16string_view s2) {
  return platform::CompareWide(platform::TLocaleKind::User, true, s1, s2);
}

int WideCompareStr(std::u16string_view s1, std::u16string_view s2) {
  return platform::CompareWide(platform::TLocaleKind::User, false, s1, s2);
}

bool WideSameText(std::u16string_view s1, std::u16string_view s2) { return WideCompareText(s1, s2) == 0; }

WideString WideUpperCase(std::u16string_view s) { return platform::UpperCaseWide(s); }
WideString WideLowerCase(std::u16string_view s) { return platform::LowerCaseWide(s); }

}  // namespace tk
