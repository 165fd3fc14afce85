// What a translation request sends: the service's origin and path, the query encoding of the text, and
// the choice between a GET with the text in the URL and a form POST for long texts.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// The translation service's https origin: scheme and host, no trailing slash. It is the one the build was
// configured with (ZELMO_SERVICE_ORIGIN, the public service unless the build names another), unless the
// environment variable below names another one when the program starts: the tests' stand-in of the
// service is reached that way, since the settings file offers no such setting.
extern const AnsiString BaseURL;
inline constexpr char kServiceOriginVariable[] = "ZELMO_TRANSLATOR_SERVICE_ORIGIN";
// The origin for the variable's value `variable` (nil when it is not set): the value when it names one,
// otherwise the build's.
AnsiString ServiceOriginFor(const char* variable);
inline constexpr std::string_view kTranslatePath = "/translate_a/single";
// Encoded texts of this many characters or more are posted as a form; shorter ones go in the URL.
inline constexpr size_t kPostThreshold = 1960;

// The query encoding of UTF-8 bytes (the input ends at its first zero byte): letters, digits and
// * @ . _ - $ ! ' ( ) pass, a blank becomes "+", every other byte "%XX" with upper-case hex digits.
AnsiString EncodeQueryText(std::string_view bytes);

struct TTranslationRequest {
  bool Post = false;
  AnsiString Url;                  // the whole URL of a GET; the origin and path of a POST
  std::vector<AnsiString> Fields;  // the form fields of a POST, already encoded, in their order
};

// The request for `text` from language `sourceCode` ("auto" for detection) to `targetCode`, sent to
// `origin`. The text is encoded as UTF-8, its surrogate pairs as one four-byte sequence each.
TTranslationRequest BuildTranslationRequest(const AnsiString& origin, const WideString& text,
                                            const AnsiString& sourceCode, const AnsiString& targetCode);

}  // namespace tk
