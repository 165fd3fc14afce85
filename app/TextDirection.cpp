// The direction a paragraph of a pane reads in.
#include "app/TextDirection.h"

#include <string_view>

#include "toolkit/platform/TextServices.h"

namespace tk {

namespace {

// The languages of the lists written right to left; "he" is Hebrew's code where the lists say "iw".
constexpr std::string_view kRightToLeftLanguages[] = {"ar", "fa", "iw", "he", "ur", "yi"};
// GetStringTypeExW's LOCALE_USER_DEFAULT: a character's direction is the same in every locale.
constexpr Cardinal kUserLocale = 0x0400;

bool IsRightToLeftLanguage(const AnsiString& languageCode) {
  const std::string_view language =
      std::string_view(languageCode).substr(0, languageCode.find_first_of("-_"));
  for (std::string_view code : kRightToLeftLanguages)
    if (language == code) return true;
  return false;
}

}  // namespace

bool ReadsRightToLeft(std::u16string_view paragraph, const AnsiString& languageCode) {
  if (IsRightToLeftLanguage(languageCode)) return true;
  for (char16_t c : paragraph) {
    switch (platform::GetCharDirection(kUserLocale, c)) {
      case platform::TCharDirection::RightToLeft:
        return true;
      case platform::TCharDirection::LeftToRight:
        return false;
      case platform::TCharDirection::Other:
        break;
    }
  }
  return false;
}

}  // namespace tk
