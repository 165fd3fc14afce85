// The direction a paragraph of a pane reads in.
#include "app/TextDirection.h"

#include <algorithm>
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
  platform::TCharDirection first = platform::TCharDirection::Other;
  bool rightToLeft = false, leftToRight = false;
  for (char16_t c : paragraph) {
    const platform::TCharDirection direction = platform::GetCharDirection(kUserLocale, c);
    if (first == platform::TCharDirection::Other) first = direction;
    rightToLeft = rightToLeft || direction == platform::TCharDirection::RightToLeft;
    leftToRight = leftToRight || direction == platform::TCharDirection::LeftToRight;
  }
  // A pane of a right-to-left language keeps a line of left-to-right letters alone (a source text swapped
  // into it, a word the service left as it was) reading left to right.
  if (IsRightToLeftLanguage(languageCode)) return rightToLeft || !leftToRight;
  return first == platform::TCharDirection::RightToLeft;
}

bool HoldsLetterWithDirection(std::u16string_view paragraph) {
  return std::ranges::any_of(paragraph, [](char16_t c) {
    return platform::GetCharDirection(kUserLocale, c) != platform::TCharDirection::Other;
  });
}

}  // namespace tk
