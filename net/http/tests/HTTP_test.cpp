// The HTTP client's checks that need no peer: requests refused before anything connects, and status lines.
#include "net/http/HTTP.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/http/HeaderList.h"
#include "net/http/ProxyConnectionInfo.h"
#include "tests/support/Table.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

struct Client {
  TNetHTTP* http = new TNetHTTP(nullptr);
  ~Client() { Free(http); }
  TNetHTTP* operator->() const { return http; }
};

TEST(NetHTTPClient, BadRequestsAreRefusedBeforeAnythingConnects) {
  struct Row {
    const char* name;
    std::string url;
    std::function<void(TNetHTTP*)> setup;
    const char* className;
    const char* message;
  };
  const Row rows[] = {
      {"CR LF in the target", "http://127.0.0.1:9/a\r\nX-Evil: 1", nullptr, "ENetException",
       "Request head holds a CR, LF or NUL character"},
      {"NUL in the query", std::string("http://127.0.0.1:9/a?q=\0", 24), nullptr, "ENetException",
       "Request head holds a CR, LF or NUL character"},
      {"port 0", "http://127.0.0.1:0/", nullptr, "ENetException", "Port number out of range (1 to 65535)."},
      {"port 65536", "http://127.0.0.1:65536/", nullptr, "ENetException",
       "Port number out of range (1 to 65535)."},
      {"port not a number", "http://127.0.0.1:http/", nullptr, "ENetException",
       "Port number out of range (1 to 65535)."},
      {"proxy port 0", "http://127.0.0.1:9/",
       [](TNetHTTP* h) { h->ProxyParams()->SetProxyServer("127.0.0.1"); }, "ENetException",
       "Port number out of range (1 to 65535)."},
      {"ftp without a port", "ftp://127.0.0.1/file", nullptr, "ENetUnknownProtocol", "Unknown Protocol"},
      {"ftp with a port", "ftp://127.0.0.1:21/file", nullptr, "ENetUnknownProtocol", "Unknown Protocol"},
      {"https without a TLS handler", "https://127.0.0.1:9/", nullptr, "ENetIOHandlerPropInvalid",
       "IOHandler value is not valid"},
      {"PUT in HTTP/1.0", "http://127.0.0.1:9/",
       [](TNetHTTP* h) {
         h->ProtocolVersion = pv1_0;
         h->Request()->MethodOverride = "PUT";
       },
       "ENetException", "Request method requires HTTP version 1.1"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    Client c;
    if (r.setup) r.setup(c.http);
    TMemoryStream out;
    try {
      c->GetUrl(r.url, &out);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.ClassName(), r.className);
      EXPECT_EQ(e.Message, r.message);
    }
    EXPECT_FALSE(c->IsConnected());
  });
}

TEST(NetHTTPClient, StatusLines) {
  struct Row {
    const char* name;
    const char* line;
    int code;
    TNetHTTPProtocolVersion version;
  };
  const Row rows[] = {
      {"1.1", "HTTP/1.1 403 Forbidden", 403, pv1_1},
      {"1.0", "HTTP/1.0 200 OK", 200, pv1_0},
      {"version in lower case", "http/1.1 204 No Content", 204, pv1_1},
      {"no reason", "HTTP/1.1 404", 404, pv1_1},
      {"blanks before the code", "HTTP/1.1   301  Moved", 301, pv1_1},
      {"not a number", "HTTP/1.1 abc Bad", -1, pv1_1},
      {"code with letters", "HTTP/1.1 20x OK", -1, pv1_1},
      {"no code", "HTTP/1.1", -1, pv1_1},
      {"empty", "", -1, pv1_0},
      {"unknown version", "HTTP/2 200 OK", 200, pv1_0},
  };
  Client c;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TNetHTTPResponse* response = c->CurrentResponse();
    response->SetStatusLine(r.line);
    EXPECT_EQ(response->StatusLine(), r.line);
    EXPECT_EQ(response->StatusCode(), r.code);
    EXPECT_EQ(response->StatusVersion(), r.version);
  });
}

TEST(NetHTTPClient, DefaultsAndOwnership) {
  Client c;
  EXPECT_TRUE(c->AllowCookies);
  EXPECT_EQ(c->HTTPOptions, TNetHTTPOptions{hoForceEncodeParams});
  EXPECT_EQ(c->RedirectMaximum, 15);
  EXPECT_EQ(c->MaxAuthRetries, 3);
  EXPECT_EQ(c->HeaderLineLimit, 255);
  EXPECT_EQ(c->ProtocolVersion, pv1_1);
  EXPECT_EQ(c->CurrentResponse()->StatusCode(), -1);
  EXPECT_EQ(c->Request()->Route, hrDirect);
  // The published properties a window definition sets, with their defaults.
  EXPECT_NO_THROW(CheckPropertyTables());
  for (const char* name : {"AllowCookies",
                           "CookieManager",
                           "Compressor",
                           "HandleRedirects",
                           "HTTPOptions",
                           "MaxAuthRetries",
                           "ProtocolVersion",
                           "ProxyParams",
                           "RedirectMaximum",
                           "Request",
                           "OnHeadersAvailable",
                           "OnRedirect",
                           "OnSelectAuthorization",
                           "OnSelectProxyAuthorization",
                           "OnAuthorization",
                           "OnProxyAuthorization",
                           "Host",
                           "Port",
                           "ReadTimeout",
                           "IOHandler"})
    EXPECT_NE(GetPropInfo(&TNetHTTP::ClassInfo, name), nullptr) << name;
  EXPECT_EQ(GetPropInfo(&TNetHTTP::ClassInfo, "HTTPOptions")->Default, 1 << hoForceEncodeParams);
  // Request settings copy in; the client's own object stays.
  TNetHTTPRequest settings(nullptr);
  settings.UserAgent = "Test/1.0";
  TNetHTTPRequest* own = c->Request();
  c->SetRequest(&settings);
  EXPECT_EQ(c->Request(), own);
  EXPECT_EQ(c->Request()->UserAgent, "Test/1.0");
}

TEST(NetHTTPClient, TheCharsetOfAnErrorBody) {
  struct Row {
    const char* name;
    const char* contentType;
    const char* body;
    const char* meta;  // a charset from the document's meta tags
    const char* charset;
  };
  const Row rows[] = {
      {"XML names its own, over the header", "application/xml; charset=UTF-8",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><e/>", "", "ISO-8859-2"},
      {"XML without a declaration names none", "application/xml; charset=UTF-8", "<e/>", "", ""},
      {"text/xml takes the header's", "text/xml; charset=windows-1250", "<?xml encoding=\"UTF-8\"?>", "",
       "windows-1250"},
      {"text/xml without one is us-ascii", "text/xml", "<e/>", "", "us-ascii"},
      {"plain text", "text/plain; charset=KOI8-R", "x", "", "KOI8-R"},
      {"meta tags when the header has none", "application/octet-stream", "x", "Shift_JIS", "Shift_JIS"},
  };
  Client c;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TNetHTTPResponse* response = c->CurrentResponse();
    response->ResetFields();
    response->CharSet.clear();
    response->SetContentType(r.contentType);
    response->MetaHeaders()->ResetFields();
    response->MetaHeaders()->CharSet = r.meta;
    TMemoryStream body;
    body.WriteBuffer(r.body, static_cast<Longint>(std::string(r.body).size()));
    response->BodyStream = &body;
    EXPECT_EQ(ResponseCharsetName(response), r.charset);
    response->BodyStream = nullptr;
  });
}

}  // namespace
}  // namespace tk
