// The language code a locale tag stands for in a list of codes: the system locale's "pt-BR" names no
// translation language and no interface language, but its language part "pt" does.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr char kFallbackLanguageCode[] = "en";

// What `tag` may stand for, best first: the tag itself, its language part (before the first "-" or "_"),
// the code the service gives that language where Windows names it otherwise ("he" is the lists' "iw"),
// and "en"; empty ones left out.
std::vector<AnsiString> LanguageTagFallbacks(const AnsiString& tag);
// The first of the fallbacks of `tag` that `isCode` accepts; "en" when none is.
AnsiString ResolveLanguageTag(const AnsiString& tag, const std::function<bool(const AnsiString&)>& isCode);

}  // namespace tk
