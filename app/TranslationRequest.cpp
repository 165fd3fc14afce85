// The translation request's query encoding and its GET or POST form.
#include "app/TranslationRequest.h"

#include <array>
#include <cstdlib>

#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// Evaluated at compile time and indexed by byte value, so the choice depends on no locale. Entries
// from 128 up stay false, so each byte of a multi-byte UTF-8 sequence is escaped separately.
constexpr std::array<bool, 256> MakeUnreserved() {
  std::array<bool, 256> passes{};
  for (int c = 'A'; c <= 'Z'; ++c) passes[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) passes[c] = true;
  for (int c = '0'; c <= '9'; ++c) passes[c] = true;
  for (unsigned char c : std::string_view("*@._-$!'()")) passes[c] = true;
  return passes;
}
constexpr std::array<bool, 256> kUnreserved = MakeUnreserved();

}  // namespace

AnsiString ServiceOriginFor(const char* variable) {
  // A variable that is set but empty counts as unset.
  return variable && *variable ? AnsiString(variable) : AnsiString(ZELMO_SERVICE_ORIGIN);
}

// Read once, when the program starts.
const AnsiString BaseURL = ServiceOriginFor(std::getenv(kServiceOriginVariable));

AnsiString EncodeQueryText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Without a zero byte, find gives npos and substr keeps the whole input.
  bytes = bytes.substr(0, bytes.find('\0'));
  AnsiString out;
  out.reserve(bytes.size() * 3);
  // The unsigned type keeps bytes from 128 up from becoming negative table indexes.
  for (const unsigned char b : bytes) {
    if (kUnreserved[b]) {
      out += static_cast<char>(b);
    } else if (b == ' ') {
      out += '+';
    } else {
      out += '%';
      // High nibble first: "&" (0x26) becomes "%26" and cannot end the q field early.
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

TTranslationRequest BuildTranslationRequest(const AnsiString& origin, const WideString& text,
                                            const AnsiString& sourceCode, const AnsiString& targetCode) {
  const AnsiString q = EncodeQueryText(UTF8Encode(text));
  TTranslationRequest request;
  request.Url = origin + AnsiString(kTranslatePath);
  // The encoded length decides: 326 two-byte letters such as "ä" make 1956 characters and stay a
  // GET, 327 make 1962 and are posted.
  if (q.size() >= kPostThreshold) {
    request.Post = true;
    // Only q has been encoded; the language codes are joined in as they come.
    request.Fields = {"client=gtx", "dt=t", "q=" + q, "sl=" + sourceCode, "tl=" + targetCode};
  } else {
    request.Url += "?client=gtx&sl=" + sourceCode + "&tl=" + targetCode + "&dt=t&q=" + q;
  }
  return request;
}

}  // namespace tk
