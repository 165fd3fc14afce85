// Falling back from a locale tag to a language code.
#include "app/LanguageTag.h"

namespace tk {

std::vector<AnsiString> LanguageTagFallbacks(const AnsiString& tag) {
  std::vector<AnsiString> codes;
  for (const AnsiString& code :
       {tag, tag.substr(0, tag.find_first_of("-_")), AnsiString(kFallbackLanguageCode)})
    if (!code.empty() && (codes.empty() || codes.back() != code)) codes.push_back(code);
  return codes;
}

AnsiString ResolveLanguageTag(const AnsiString& tag, const std::function<bool(const AnsiString&)>& isCode) {
  for (const AnsiString& code : LanguageTagFallbacks(tag))
    if (isCode(code)) return code;
  return kFallbackLanguageCode;
}

}  // namespace tk
