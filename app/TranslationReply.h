// What comes back from a translation request: the reply's text, and the translation or the one line of
// error text the result pane shows instead.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

enum class TTranslateMessage;

inline constexpr std::string_view kParseFailureText = "ERROR: Failed to parse translation results.";
// For a failed request whose message says nothing.
inline constexpr std::string_view kRequestFailureText = "ERROR: The translation request failed.";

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

// The line shown for a request that failed with the library's `message` (the bytes the worker wrote):
// the error text of one of the three mapped messages, otherwise the message itself, its lines joined
// ("Socket Error # 10061: Connection refused."), or kRequestFailureText for an empty one. A refused
// certificate or TLS version, a connection that could not be made to the proxy `proxy` ("host:port", empty
// for none) or, without one, to the service at `service` (its origin), the proxy's refusal of the
// credentials or of the service's answer, and a failure of the service (a 5xx status) are said first in the
// interface language's words (UiStrings), the library's message after them in brackets. Read as UTF-8, or in
// the ANSI code page when it is none. A failed request is never taken for a reply that does not parse.
WideString FailureLine(std::string_view message, const AnsiString& proxy = {},
                       const AnsiString& service = {});

// What the result pane shows once the worker's `message` has come with the result stream's `bytes`, the
// request having gone through `proxy` to `service` (as for FailureLine).
struct TShownOutcome {
  WideString Translation;
  WideString Error;  // empty exactly when a translation was extracted
};
TShownOutcome ShownOutcome(TTranslateMessage message, std::string_view bytes, const AnsiString& proxy = {},
                           const AnsiString& service = {});

}  // namespace tk
