// Fuzz target: URIs, Internet and cookie dates, header lists, HTML meta scanning, Set-Cookie values and
// response heads read into a header set.
// The first byte chooses the reader; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/core/Exceptions.h"
#include "net/http/Cookie.h"
#include "net/http/CookieManager.h"
#include "net/http/HeaderInfo.h"
#include "net/http/HeaderList.h"
#include "net/http/HtmlMetaHeaders.h"
#include "net/http/InternetDate.h"
#include "net/http/URI.h"
#include "toolkit/rtl/MemoryStream.h"

namespace {

using namespace tk;

void FuzzURI(const AnsiString& text) {
  TNetURI uri(text);
  // A split absolute URI always has a path that starts the resource.
  if (!uri.Protocol.empty() && (uri.Path.empty() || uri.Path[0] != '/')) std::abort();
  try {
    const AnsiString built = uri.BuildURI({uoUserInfo, uoFragment});
    TNetURI again(built);
    if (again.Protocol != uri.Protocol) std::abort();
    (void)uri.URI();
  } catch (const ENetURIException&) {
    if (!uri.Protocol.empty() && !uri.Host.empty()) std::abort();
  }
}

void FuzzDates(const AnsiString& text) {
  (void)InternetDateToLocal(text);
  (void)CookieDateToLocal(text);
  (void)ZoneOffsetToDays(text);
}

void FuzzHeaders(const AnsiString& text) {
  TNetHeaderList headers(hqHTTP);
  headers.SetText(text);
  TStringList values;
  headers.CopyToNameValueList(&values);
  if (headers.Count() > 0) {
    const AnsiString name = headers.HeaderNameAt(0);
    headers.SetHeaderParam(name.empty() ? AnsiString("X") : name, "p", text.substr(0, 40));
    headers.SetHeaderValue("X-Fuzz", text.substr(0, 200));
  }
}

void FuzzCookie(const AnsiString& text) {
  TNetCookie cookie;
  if (cookie.ParseSetCookie(text, TNetURI("http://www.example.com/a/b.html"))) {
    // An accepted cookie never carries characters that could break the request head.
    for (const char c : cookie.CookiePairText())
      if (c == '\r' || c == '\n' || c == '\0') std::abort();
    (void)cookie.SetCookieText();
    (void)cookie.MatchesRequest(TNetURI("https://www.example.com/a/"), true);
  }
  (void)cookie.ParseCookieHeader(text);

  // Through the store: whatever was accepted goes out on one clean Cookie line.
  TNetCookieManager manager;
  const TNetURI uri("http://www.example.com/a/b.html");
  manager.AcceptSetCookie(text, uri);
  manager.AcceptSetCookie(text.substr(0, text.size() / 2), uri);
  TNetHeaderList headers(hqHTTP);
  manager.AddCookieHeader(uri, true, &headers);
  if (headers.Count() > 1) std::abort();
  for (int i = 0; i < headers.Count(); ++i)
    if (headers.Strings(i).find_first_of(std::string_view("\r\n\0", 3)) != AnsiString::npos) std::abort();
}

void FuzzHtml(const AnsiString& text) {
  TMemoryStream stream;
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
  TStringList lines;
  ScanHtmlMetaHeaders(&stream, &lines);
}

void FuzzResponseHead(const AnsiString& text) {
  TNetResponseHeaderInfo response;
  response.RawHeaderList()->SetText(text);
  response.ParseRawHeaders();
  if (response.ContentLengthKnown() != (response.ContentLength() >= 0)) std::abort();
  if (response.ContentLength() < -1 || response.ContentRangeStart < -1 || response.ContentRangeEnd < -1 ||
      response.ContentRangeInstanceLength < -1)
    std::abort();
  response.BuildRawHeaders();

  // The values a response carries, sent back in a request, never break the request head: the head is
  // refused, or every line is free of line breaks and NUL.
  TNetRequestHeaderInfo request;
  request.Referer = response.Location;
  request.SetContentType(response.ContentType());
  request.CustomHeaders()->SetText(text.substr(0, 400));
  request.UserAgent = text.substr(0, 200);
  try {
    request.BuildRawHeaders();
  } catch (const ENetException&) {
    return;
  }
  const TNetHeaderList* raw = request.RawHeaderList();
  for (int i = 0; i < raw->Count(); ++i)
    if (raw->Strings(i).find_first_of(std::string_view("\r\n\0", 3)) != AnsiString::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 65536) return 0;
  const AnsiString text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      FuzzURI(text);
      break;
    case 1:
      FuzzDates(text);
      break;
    case 2:
      FuzzHeaders(text);
      break;
    case 3:
      FuzzHtml(text);
      break;
    case 5:
      FuzzResponseHead(text);
      break;
    default:
      FuzzCookie(text);
      break;
  }
  return 0;
}
