// The translator's requests as the HTTP client tests build them: the request settings it makes before each
// request, its GET and form POST, query texts of a given encoded length, and the raw request a server must
// receive for them. Shared by the plain and the TLS test programs.
#pragma once

#include <iterator>
#include <string>

#include "net/http/HTTP.h"
#include "net/http/HeaderList.h"
#include "toolkit/rtl/Strings.h"

namespace nettest {

inline const char* const kTranslatorUserAgent =
    "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.13 (KHTML, like Gecko) "
    "Chrome/9.0.597.67 Safari/534";
inline const char* const kTranslatePath = "/translate_a/single";

// The request settings the translator makes before each request; `base` is the service's origin.
inline void PrepareLikeTheTranslator(tk::TNetHTTP* http, const std::string& base) {
  tk::TNetHTTPRequest* r = http->Request();
  r->ResetFields();
  r->Connection = "keep-alive";
  r->RawHeaderList()->SetHeaderValue("Keep-Alive", "300");
  r->Host = base;
  r->CacheControl = "no-cache";
  r->Pragma = "no-cache";
  r->Accept = "*/*";
  r->UserAgent = kTranslatorUserAgent;
  r->Referer = base;
  r->AcceptLanguage = "en";
  r->SetContentType("application/x-www-form-urlencoded");
  http->HTTPOptions = {tk::hoKeepOrigProtocol};
  http->ProtocolVersion = tk::pv1_1;
}

// A query text of exactly `length` characters as the translator encodes them: the UTF-8 bytes of letters
// beyond ASCII as "%XX", blanks as "+", and plain letters; never a sequence cut short.
inline std::string EncodedQueryText(size_t length) {
  static const char* const units[] = {"Gr",        "%C3%BC", "%C3%9F",       "e+",  "%E4%BD%A0",
                                      "%E5%A5%BD", "+",      "%F0%9F%98%80", "%21+"};
  std::string text;
  for (size_t i = 0;; ++i) {
    const std::string unit = units[i % std::size(units)];
    if (text.size() + unit.size() > length) break;
    text += unit;
  }
  text.append(length - text.size(), 'a');
  return text;
}

// The URL of a GET of the query text `q` (short texts).
inline std::string TranslatorGetUrl(const std::string& base, const std::string& q) {
  return base + kTranslatePath + "?client=gtx&sl=en&tl=de&dt=t&q=" + q;
}

// The form lines of a POST of the query text `q` (long texts), and the body they join to.
inline void TranslatorFormLines(const std::string& q, tk::TStrings* lines) {
  lines->Clear();
  for (const std::string& line :
       {std::string("client=gtx"), std::string("dt=t"), "q=" + q, std::string("sl=en"), std::string("tl=de")})
    lines->Add(line);
}
inline std::string TranslatorFormBody(const std::string& q) {
  return "client=gtx&dt=t&q=" + q + "&sl=en&tl=de";
}

// The raw request the server receives: `target` the request line's target, `hostHeader` the URL's host
// and port, `body` the form body of a POST (empty for a GET). Over TLS the client sends no Connection
// header.
inline std::string TranslatorRequestBytes(const std::string& method, const std::string& target,
                                          const std::string& hostHeader, const std::string& base,
                                          const std::string& body, bool tls) {
  std::string bytes = method + " " + target + " HTTP/1.1\r\n";
  if (!tls) bytes += "Connection: keep-alive\r\n";
  bytes += "Content-Type: application/x-www-form-urlencoded\r\n";
  if (method == "POST") bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  bytes += "Cache-control: no-cache\r\nPragma: no-cache\r\nHost: " + hostHeader +
           "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nAccept-Language: en\r\nReferer: " + base +
           "\r\nUser-Agent: " + kTranslatorUserAgent + "\r\n\r\n" + body;
  return bytes;
}

}  // namespace nettest
