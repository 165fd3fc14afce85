// Falling back from a locale tag to a language code.
#include "app/LanguageTag.h"

#include <string_view>

namespace tk {

namespace {

// Languages whose code in the service's lists is not the one Windows gives them: the lists keep the
// older codes of Hebrew, Javanese and Norwegian and name Filipino by Tagalog's.
struct TLanguageAlias {
  std::string_view Windows, Lists;
};
constexpr TLanguageAlias kLanguageAliases[] = {
    {"he", "iw"}, {"jv", "jw"}, {"nb", "no"}, {"nn", "no"}, {"fil", "tl"},
};

AnsiString ListCodeOf(const AnsiString& language) {
  for (const TLanguageAlias& alias : kLanguageAliases)
    if (language == alias.Windows) return AnsiString(alias.Lists);
  return {};
}

}  // namespace

std::vector<AnsiString> LanguageTagFallbacks(const AnsiString& tag) {
  std::vector<AnsiString> codes;
  const AnsiString language = tag.substr(0, tag.find_first_of("-_"));
  for (const AnsiString& code : {tag, language, ListCodeOf(language), AnsiString(kFallbackLanguageCode)})
    if (!code.empty() && (codes.empty() || codes.back() != code)) codes.push_back(code);
  return codes;
}

AnsiString ResolveLanguageTag(const AnsiString& tag, const std::function<bool(const AnsiString&)>& isCode) {
  for (const AnsiString& code : LanguageTagFallbacks(tag))
    if (isCode(code)) return code;
  return kFallbackLanguageCode;
}

}  // namespace tk
