// What comes back from a translation request: the reply's text, and the translation or the one line of
// error text the result pane shows instead.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr std::string_view kParseFailureText = "ERROR: Failed to parse translation results.";

// The reply bytes as text: standard UTF-8, characters outside the Basic Multilingual Plane as surrogate
// pairs; malformed input gives the empty text (which then fails to parse as a reply).
WideString DecodeReply(std::string_view bytes);

struct TExtractedTranslation {
  WideString Translation;
  AnsiString Error;  // empty exactly when a translation was extracted
};

// The translation in `text`: the service's JSON array of segments, each segment's first element joined,
// or the error text for one of the three mapped library messages or for anything else that is not such a
// reply. Never raises.
TExtractedTranslation ExtractTranslation(const WideString& text);

}  // namespace tk
