// The HTTP client against real loopback peers: a scripted server that records the raw bytes of each
// request, nginx, and tinyproxy with and without Basic credentials.
#include <gtest/gtest.h>

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <psapi.h>
// clang-format on
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/SSLIOHandlerSocketBase.h"
#include "net/core/ZLibCompressorBase.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/ZLibInflater.h"
#include "net/http/HTTP.h"
#include "net/http/HeaderList.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/http/URI.h"
#include "net/http/tests/TranslatorRequest.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

using nettest::Contents;
using nettest::EncodedQueryText;
using nettest::GzipMember;
using nettest::GzipOfZeros;
using nettest::HttpPeerPort;
using nettest::kTranslatePath;
using nettest::PrepareLikeTheTranslator;
using nettest::Reply;
using nettest::Step;
using nettest::TranslatorFormBody;
using nettest::TranslatorFormLines;
using nettest::TranslatorGetUrl;
using nettest::TranslatorRequestBytes;
using nettest::TScriptPeer;
using nettest::TZLibInflater;

// Owns the client through the raw pointer: it is made without an owner, so the destructor has to
// free it, and a copy of this struct would free the same client twice. The arrow operator lets a
// test write c->GetUrl(...), while helpers such as Get take c.http.
struct Client {
  TNetHTTP* http = new TNetHTTP(nullptr);
  // Ten seconds bound a read from a peer that stops answering, so a broken exchange ends in an
  // exception and not in a hanging test. Tests that provoke a timeout on purpose lower the value
  // to 500 ms first.
  Client() { http->SetReadTimeout(10000); }
  ~Client() { Free(http); }
  TNetHTTP* operator->() const { return http; }
};

// Fetches into a stream of its own and returns the bytes. When GetUrl raises, the stream goes with
// the exception, so tests that check what arrived before a failure, or that nothing did, pass
// their own stream to GetUrl.
std::string Get(TNetHTTP* http, const std::string& url) {
  TMemoryStream out;
  http->GetUrl(url, &out);
  return Contents(out);
}

// The first line of a request as the server received it.
std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// Gives the connection number of each logged request, in log order. {0, 0, 1}, for example, says
// that the second request reused the first connection and the third came on a new one. The length
// matters too: a request the server saw twice would add an entry.
std::vector<int> Connections(TScriptPeer& peer) {
  std::vector<int> numbers;
  for (const auto& entry : peer.Log()) numbers.push_back(entry.first);
  return numbers;
}

// A stand-in for a TLS session that swaps the case of ASCII letters both ways: what went through the
// session is told apart from what went in plain text, and line ends pass unchanged.
std::string Flip(std::string text) {
  // Bit 0x20 is the one difference between the cases in ASCII: 'A' is 0x41 and 'a' is 0x61.
  // Flipping it twice restores the letter, so the same function serves as both directions of the
  // session. Digits stay as they are, so lengths and ports remain readable in flipped text.
  for (char& ch : text)
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) ch ^= 0x20;
  return text;
}

// Puts Flip where a real handler would encrypt and decrypt, on top of the ordinary transport.
// There is no handshake, so the peer sees flipped requests as the first bytes of the session and a
// script can prepare flipped replies in advance.
class TLetterCaseSession : public TNetSSLIOHandlerSocketBase {
 public:
  explicit TLetterCaseSession(TComponent* owner) : TNetSSLIOHandlerSocketBase(owner) {}
  TNetSSLIOHandlerSocketBase* CloneHandler() override { return nullptr; }
  void StartTls() override {}

 protected:
  // Reads through the plain transport and flips the bytes in place. Only the first n bytes of the
  // buffer are touched; with a result of zero or less the loop does not run and the result goes
  // back to the caller unchanged.
  int ReceiveEncrypted(TNetBytes& bytes) override {
    const int n = TNetIOHandlerStack::TransportRead(bytes);
    for (int i = 0; i < n; ++i)
      bytes[static_cast<size_t>(i)] =
          static_cast<Byte>(Flip(std::string(1, static_cast<char>(bytes[static_cast<size_t>(i)])))[0]);
    return n;
  }
  // The slice starting at offset is copied out and flipped, so the new array begins with the slice
  // and is written from offset 0. As flipping keeps the length, the count the transport returns
  // also holds for the caller's own bytes.
  int SendEncrypted(const TNetBytes& bytes, int offset, int count) override {
    const std::string plain(reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<size_t>(count));
    return TNetIOHandlerStack::TransportWrite(RawTextToByteArray(Flip(plain)), 0, count);
  }
};

// Handlers of the client's events.
struct TEvents : TObject {
  // The handler's answer to whether the body should be read. The handler copies it into its
  // by-reference parameter on each call, so a test can change its mind between two requests on the
  // same client.
  bool ContinueAfterHeaders = true;
  int HeadersSeen = 0;
  void HeadersAvailable(TObject*, TNetHeaderList*, bool& proceed) {
    ++HeadersSeen;
    proceed = ContinueAfterHeaders;
  }
};

TEST(NetHTTPExchange, TheTranslatorsGetAndPostGoOutByteForByte) {
  // A script holds one step for each request the server is to answer, taken in order. The first
  // argument of a step says what happens to the connection after the reply: "keep" leaves it open
  // for the next request.
  TScriptPeer peer({Step("keep", Reply("200 OK", "[1]")), Step("keep", Reply("200 OK", "[2]"))});
  ASSERT_NE(peer.Port(), 0);
  Client c;
  const std::string base = "http://127.0.0.1:" + std::to_string(peer.Port());
  const std::string hostHeader = "127.0.0.1:" + std::to_string(peer.Port());

  // 1959 encoded characters go as a GET.
  const std::string shortText = EncodedQueryText(1959);
  // Repeated before the post below as well, so both requests start from the same prepared state
  // and the second does not depend on what the first left in the client.
  PrepareLikeTheTranslator(c.http, base);
  EXPECT_EQ(Get(c.http, TranslatorGetUrl(base, shortText)), "[1]");
  const std::string getUrl = TranslatorGetUrl("", shortText);
  // The whole request is compared as raw bytes, so the order, spelling and number of the header
  // lines are fixed by this check, not just their values.
  EXPECT_EQ(peer.Request(0), TranslatorRequestBytes("GET", getUrl, hostHeader, base, "", false));

  // 1960 go as a form post, joined as they are.
  const std::string longText = EncodedQueryText(1960);
  PrepareLikeTheTranslator(c.http, base);
  TStringList lines;
  TranslatorFormLines(longText, &lines);
  TMemoryStream out;
  c->PostForm(base + kTranslatePath, &lines, &out);
  EXPECT_EQ(Contents(out), "[2]");
  EXPECT_EQ(peer.Request(1), TranslatorRequestBytes("POST", kTranslatePath, hostHeader, base,
                                                    TranslatorFormBody(longText), false));
  // Two entries, both 0: the post went out on the connection the GET had used.
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 0}));
}

TEST(NetHTTPExchange, AnErrorStatusRaisesWithItsStatusLineAndKeepsTheConnectionInStep) {
  // Four replies on one connection. Each error body has to be taken off the wire completely, or
  // its rest would be read as the status line of the next response. The third body is 1536 KiB
  // long, half as much again as the part that is kept for the exception.
  TScriptPeer peer(
      {Step("keep", Reply("403 Forbidden", "nope!", "Content-Type: text/plain; charset=ISO-8859-1\r\n")),
       Step("keep", Reply("404 Not Found", "missing")),
       Step("keep", Reply("500 Internal Server Error", std::string(1536 * 1024, 'e'))),
       Step("keep", Reply("200 OK", "fine"))});
  Client c;
  TMemoryStream out;
  try {
    c->GetUrl(peer.Url("/a"), &out);
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    // The message is the status line as received; the number and the body travel in fields of
    // their own, so a caller need not parse the text.
    EXPECT_EQ(e.Message, "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(e.ReplyCode, 403);
    EXPECT_EQ(e.ErrorBody, "nope!");
  }
  // The error body went into the exception and not into the stream the caller had passed for a
  // successful answer.
  EXPECT_EQ(out.Size(), 0);
  // An exempt status returns, its body kept out of the caller's stream.
  c->GetUrlIgnoring(peer.Url("/b"), &out, {404});
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(c->CurrentResponse()->StatusCode(), 404);
  // A large error body is read whole, and only its first MiB kept for the message.
  try {
    c->GetUrl(peer.Url("/big"), &out);
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, "HTTP/1.1 500 Internal Server Error");
    // Of the 1,572,864 bytes sent, 1,048,576 are kept. The other 524,288 are still read from the
    // connection, which the next request on it proves.
    EXPECT_EQ(e.ErrorBody.size(), 1024u * 1024u);
  }
  EXPECT_EQ(Get(c.http, peer.Url("/c")), "fine");
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 0, 0, 0}));
}

// Both ways a server ends a connection: announced by a header, and silently after the answer. The
// client must give up the connection in the first case and notice the loss in the second.
TEST(NetHTTPExchange, ConnectionsAreKeptOrReplacedAsTheServerSays) {
  TScriptPeer peer({Step("keep", Reply("200 OK", "a")), Step("keep", Reply("200 OK", "b")),
                    Step("close", Reply("200 OK", "c", "Connection: close\r\n")),
                    Step("close", Reply("200 OK", "d")),  // closes without saying so: an idle close
                    Step("keep", Reply("200 OK", "e"))});
  Client c;
  std::string bodies;
  for (int i = 0; i < 4; ++i) bodies += Get(c.http, peer.Url("/" + std::to_string(i)));
  // Waits until the server has really closed connection 1. Without this the fifth request could go
  // out before the close, and the test would depend on timing.
  ASSERT_TRUE(peer.WaitClosed(1));
  bodies += Get(c.http, peer.Url("/4"));
  EXPECT_EQ(bodies, "abcde");
  // Requests 0 to 2 share connection 0, whose third reply says it closes. Request 3 opens
  // connection 1, which ends silently after its answer, and request 4 therefore needs connection
  // 2.
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 0, 0, 1, 2}));
}

// A kept connection its server has closed since its last answer, with a plain close or a reset: a
// request that may go twice goes out on it, finds it closed and goes again on a new connection; a post
// asks about the connection first and goes only on the new one. The server sees each request once.
TEST(NetHTTPExchange, ARequestOnAConnectionItsServerClosedGoesOnANewOne) {
  // One row for each pairing of a method with a way to end the connection. The name labels the
  // row; a body is given for the PUT and the POST rows.
  struct Row {
    const char* name;
    const char* end;  // how the server ends the first connection after its answer
    const char* method;
    const char* body;  // "" for none
  } rows[] = {{"a GET after an idle close", "close", "GET", ""},
              {"a GET after a reset", "reset", "GET", ""},
              {"a PUT with a body after a reset", "reset", "PUT", "payload"},
              {"a POST after an idle close", "close", "POST", "form=1"},
              {"a POST after a reset", "reset", "POST", "form=1"}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TScriptPeer peer({Step(r.end, Reply("200 OK", "first")), Step("keep", Reply("200 OK", "second"))});
    Client c;
    c->HTTPOptions = {hoForceEncodeParams, hoKeepOrigProtocol};
    EXPECT_EQ(Get(c.http, peer.Url("/1")), "first");
    // The second request must find the connection already closed, so the test waits for the
    // server's end of connection 0 before it goes on.
    ASSERT_TRUE(peer.WaitClosed(0));
    TStringStream body{AnsiString(r.body)};
    TMemoryStream out;
    // The body stream exists in each row, but an empty text passes a null source. A GET therefore
    // goes out with no body at all, not with one of length zero.
    c->PerformRequest(r.method, peer.Url("/2"), *r.body ? &body : nullptr, &out, {});
    EXPECT_EQ(Contents(out), "second");
    // Two entries for two requests: whatever was tried on the dead connection never reached the
    // server as a request, and the new connection carried the second request once.
    EXPECT_EQ(Connections(peer), (std::vector<int>{0, 1}));
    const std::string request = peer.Request(1);
    EXPECT_EQ(request.substr(0, request.find(' ')), r.method);
    const std::string sent = r.body;
    // Compares the tail of the request with the body. The min keeps the start from wrapping below
    // zero when the request is shorter than the body expected; for an empty body the tail is the
    // empty text and the check holds trivially.
    EXPECT_EQ(request.substr(request.size() - std::min(request.size(), sent.size())), sent) << request;
  });
}

TEST(NetHTTPExchange, AFailureMidBodyClosesTheConnectionAndTheNextRequestSucceeds) {
  // Two ways to fall short of the announced length: 60 of 100 bytes and then a close, and 3 of 10
  // bytes and then silence. The first is found by the end of the connection, the second only by
  // the read timeout.
  TScriptPeer peer({Step("close", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'x')),
                    Step("stall", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"),
                    Step("keep", Reply("200 OK", "ok"))});
  Client c;
  TMemoryStream out;
  try {
    c->GetUrl(peer.Url("/short"), &out);
    FAIL() << "a short body passed for a whole one";
  } catch (const ENetConnClosedGracefully& e) {
    EXPECT_EQ(e.Message, "Connection Closed Gracefully.");
  }
  // The bytes that did arrive were written to the caller's stream before the failure was known.
  // After an exception the stream can thus hold part of a body.
  EXPECT_EQ(out.Size(), 60);
  c->SetReadTimeout(500);
  TMemoryStream stalled;
  EXPECT_THROW(c->GetUrl(peer.Url("/stall"), &stalled), ENetReadTimeout);
  // The timed-out connection must go: the seven bytes still owed could arrive later and would then
  // be taken for the start of the next response.
  EXPECT_FALSE(c->IsConnected());
  EXPECT_EQ(Get(c.http, peer.Url("/next")), "ok");
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 1, 2}));
}

TEST(NetHTTPExchange, BodiesInEveryFraming) {
  // The last reply has neither a length nor chunks, so its body ends where the connection does.
  // That is why it has to be the last step on the shared connection.
  TScriptPeer peer(
      {Step("keep",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n6\r\n, wrld\r\n0\r\nX-T: "
            "1\r\n\r\n"),
       Step("keep", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n" +
                        Reply("200 OK", "final")),
       Step("keep", "HTTP/1.1 204 No Content\r\n\r\n"),
       Step("close", "HTTP/1.1 200 OK\r\n\r\nuntil the end")});
  Client c;
  // Chunks of 5 and 6 bytes join to the 11 bytes of the text. The extension after the first size,
  // ";x=1", is skipped and does not end up in the body.
  EXPECT_EQ(Get(c.http, peer.Url("/chunked")), "hello, wrld");
  // The field stood after the final chunk, as a trailer, and is found among the ordinary headers
  // afterwards.
  EXPECT_EQ(c->CurrentResponse()->RawHeaderList()->GetHeaderValue("X-T"), "1");
  EXPECT_EQ(Get(c.http, peer.Url("/interim")), "final");
  // The 100 and 103 heads that came first are passed over, so the status line kept is that of the
  // final response.
  EXPECT_EQ(c->StatusLineText(), "HTTP/1.1 200 OK");
  // A 204 has no body even though it names no length. A client that waited for one would run into
  // the read timeout here, or take the next response for the body.
  EXPECT_EQ(Get(c.http, peer.Url("/none")), "");
  EXPECT_EQ(Get(c.http, peer.Url("/rest")), "until the end");
  EXPECT_FALSE(c->IsConnected());
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 0, 0, 0}));
}

// The lines of a response's head take the place of the last response's on a kept connection, whether it
// has more or fewer of them; one that fails half-way leaves only what it read.
TEST(NetHTTPExchange, EachHeadReplacesTheLinesOfTheLast) {
  // The header counts go from three to one to four extra lines, so lines left over from a longer
  // head and lines lost from a shorter list would both show. The last head stops after one line,
  // without the blank line that ends it.
  TScriptPeer peer({Step("keep", Reply("200 OK", "three", "X-A: 1\r\nX-B: 2\r\nX-C: 3\r\n")),
                    Step("keep", Reply("200 OK", "one", "X-D: 4\r\n")),
                    Step("keep", Reply("200 OK", "four", "X-E: 5\r\nX-F: 6\r\nX-G: 7\r\nX-H: 8\r\n")),
                    Step("close", "HTTP/1.1 200 OK\r\nX-I: 9\r\n")});
  Client c;
  // Joins the lines in order with a bar after each, so one comparison checks their number, order
  // and text. The head is fetched anew on each call, after the request whose lines are wanted.
  const auto lines = [&] {
    std::string all;
    const TNetHeaderList* head = c->CurrentResponse()->RawHeaderList();
    for (int i = 0; i < head->Count(); ++i) all += head->LineAt(i) + "|";
    return all;
  };
  EXPECT_EQ(Get(c.http, peer.Url("/1")), "three");
  EXPECT_EQ(lines(), "X-A: 1|X-B: 2|X-C: 3|Content-Length: 5|");
  EXPECT_EQ(Get(c.http, peer.Url("/2")), "one");
  EXPECT_EQ(lines(), "X-D: 4|Content-Length: 3|");
  EXPECT_EQ(Get(c.http, peer.Url("/3")), "four");
  EXPECT_EQ(lines(), "X-E: 5|X-F: 6|X-G: 7|X-H: 8|Content-Length: 4|");
  EXPECT_THROW(Get(c.http, peer.Url("/4")), ENetConnClosedGracefully);
  // The old lines were dropped before the new head was read: none of the five from the third
  // response is left beside the single line that arrived before the close.
  EXPECT_EQ(lines(), "X-I: 9|");
}

TEST(NetHTTPExchange, ABrokenHeadOrFramingRaisesAndTheConnectionGoes) {
  std::string manyLines;
  // Together with the Transfer-Encoding line this makes 301 header lines, well over the limit. The
  // line that frames the body comes last, so a client that quietly stopped reading lines at the
  // limit would not know that the body is chunked.
  for (int i = 0; i < 300; ++i) manyLines += "X-Line-" + std::to_string(i) + ": v\r\n";
  const std::string chunkedHello = "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
  struct Row {
    const char* name;
    const char* action;  // after the reply: "close", or "keep" (the client must not read on)
    std::string reply;
    const char* className;
    const char* message;
  };
  // Rows with "close" end early, so the end of the connection is the error. In the "keep" rows the
  // server stays silent with the connection open, so the client has to judge by what it has read.
  // The overflowing length has 20 digits, while the largest signed 64-bit number has 19. In the
  // garbage row the five bytes of the chunk are followed by letters where a line end belongs.
  const Row rows[] = {
      {"the status line alone", "close", "HTTP/1.1 200 OK\r\n", "ENetConnClosedGracefully",
       "Connection Closed Gracefully."},
      {"a head without its blank line", "close", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n",
       "ENetConnClosedGracefully", "Connection Closed Gracefully."},
      {"a chunked body after 300 header lines", "keep", "HTTP/1.1 200 OK\r\n" + manyLines + chunkedHello,
       "ENetException", "Too many header lines in HTTP response."},
      {"a negative length", "keep", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhello", "ENetException",
       "Invalid Content-Length in HTTP response."},
      {"a length that overflows", "keep",
       "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nhello", "ENetException",
       "Invalid Content-Length in HTTP response."},
      {"two lengths that differ", "keep",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", "ENetException",
       "Invalid Content-Length in HTTP response."},
      {"garbage after a chunk's data", "keep",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloGARBAGE\r\n0\r\n\r\n", "ENetException",
       "Invalid chunk size in HTTP response."},
      {"an error status with a negative length", "keep",
       "HTTP/1.1 404 Not Found\r\nContent-Length: -1\r\n\r\nx", "ENetException",
       "Invalid Content-Length in HTTP response."},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The second step serves a normal answer, which shows that a failed response leaves the client
    // itself usable.
    TScriptPeer peer({Step(r.action, r.reply), Step("keep", Reply("200 OK", "next"))});
    Client c;
    TMemoryStream out;
    try {
      c->GetUrl(peer.Url("/a"), &out);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      // Caught by the base class and compared by name, so the exact class is checked. A catch
      // clause for the expected class would also accept classes derived from it.
      EXPECT_EQ(e.ClassName(), r.className);
      EXPECT_EQ(e.Message, r.message);
    }
    EXPECT_FALSE(c->IsConnected());
    EXPECT_EQ(Get(c.http, peer.Url("/b")), "next");
    // The second request came on a new connection, also in the rows where the server had kept the
    // first one open. The unread rest of a broken response must not reach the next one.
    EXPECT_EQ(Connections(peer), (std::vector<int>{0, 1}));
  });
  // The same length twice, or a head of exactly the limit, is read as usual.
  std::string limitLines;
  // 254 lines and the Transfer-Encoding line make 255, the most a head may have here. One line
  // more belongs to the failing side covered by the row above.
  for (int i = 0; i < 254; ++i) limitLines += "X-Line-" + std::to_string(i) + ": v\r\n";
  TScriptPeer peer({Step("keep", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello"),
                    Step("keep", "HTTP/1.1 200 OK\r\n" + limitLines + chunkedHello)});
  Client c;
  EXPECT_EQ(Get(c.http, peer.Url("/same")), "hello");
  EXPECT_EQ(Get(c.http, peer.Url("/limit")), "hello");
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 0}));
}

// Both cookies come back in one header line, in the order they were set and without their
// attributes: the Path of the first is used by the client but not sent.
TEST(NetHTTPExchange, CookiesComeBack) {
  TScriptPeer peer(
      {Step("keep", Reply("200 OK", "1", "Set-Cookie: SID=abc; Path=/\r\nSet-Cookie: lang=de\r\n")),
       Step("keep", Reply("200 OK", "2"))});
  Client c;
  Get(c.http, peer.Url("/set"));
  Get(c.http, peer.Url("/again"));
  EXPECT_NE(peer.Request(1).find("\r\nCookie: SID=abc; lang=de\r\n"), std::string::npos) << peer.Request(1);
  EXPECT_EQ(peer.Request(0).find("Cookie:"), std::string::npos);
}

TEST(NetHTTPExchange, Redirects) {
  // The first redirect is met with following switched off and uses up a step. The second goes with
  // the 200 after it, and the 301 is left for the last call.
  TScriptPeer peer({Step("keep", Reply("302 Found", "moved", "Location: /b\r\n")),
                    Step("keep", Reply("302 Found", "moved", "Location: /b\r\n")),
                    Step("keep", Reply("200 OK", "there")),
                    Step("keep", Reply("301 Moved Permanently", "no location"))});
  Client c;
  TMemoryStream out;
  try {
    c->GetUrl(peer.Url("/a"), &out);
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, "HTTP/1.1 302 Found");
  }
  c->HandleRedirects = true;
  EXPECT_EQ(Get(c.http, peer.Url("/a")), "there");
  EXPECT_EQ(c->RedirectsFollowed(), 1);
  // The 17 characters are the complete request line with its line end: 4 for the method and space,
  // 2 for the path, 1 for a space, 8 for the version and 2 for the line end.
  EXPECT_EQ(peer.Request(2).substr(0, 17), "GET /b HTTP/1.1\r\n");
  // A redirect without a Location cannot be followed, so it raises like an error status even
  // though following is switched on.
  EXPECT_THROW(Get(c.http, peer.Url("/c")), ENetHTTPProtocolException);
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 0, 0, 0}));
}

TEST(NetHTTPExchange, RedirectTargetsAreResolvedAndEncoded) {
  // Declared first because its port has to be known when the script of the redirecting peer is put
  // together.
  TScriptPeer other({Step("keep", Reply("200 OK", "elsewhere"))});
  const std::string otherHost = "127.0.0.1:" + std::to_string(other.Port());
  TScriptPeer peer({Step("keep", Reply("302 Found", "", "Location: //" + otherHost + "/there?a=1\r\n")),
                    Step("keep", Reply("302 Found", "", "Location: /ok x\"y\r\n")),
                    Step("keep", Reply("200 OK", "encoded"))});
  Client c;
  c->HandleRedirects = true;
  // A network-path reference: the same scheme on another server.
  EXPECT_EQ(Get(c.http, peer.Url("/a")), "elsewhere");
  EXPECT_EQ(RequestLine(other.Request(0)), "GET /there?a=1 HTTP/1.1");
  EXPECT_NE(other.Request(0).find("\r\nHost: " + otherHost + "\r\n"), std::string::npos);
  // The Location gave no scheme; the one of the redirecting request was carried over into the new
  // target.
  EXPECT_EQ(c->TargetUri()->Protocol, "http");
  // A target with characters a request line cannot hold goes out percent-encoded.
  EXPECT_EQ(Get(c.http, peer.Url("/b")), "encoded");
  EXPECT_EQ(RequestLine(peer.Request(2)), "GET /ok%20x%22y HTTP/1.1");
  // The visit to the other server ended the first connection.
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 1, 1}));
}

TEST(NetHTTPExchange, RedirectAndChallengeLimits) {
  // RedirectMaximum (15) redirects are followed; the 16th fails the call with its status line, as the
  // resource was never reached.
  std::vector<std::string> steps;
  // Redirect i points to /r followed by i, so request number n, counted from 0, is for /r and n.
  // The script has 16 steps: the first request and the 15 redirects that may be followed.
  for (int i = 1; i <= 16; ++i)
    steps.push_back(Step("keep", Reply("302 Found", "r", "Location: /r" + std::to_string(i) + "\r\n")));
  TScriptPeer redirecting(steps);
  Client c;
  c->HandleRedirects = true;
  TMemoryStream out;
  try {
    c->GetUrl(redirecting.Url("/r0"), &out);
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, "HTTP/1.1 302 Found");
    EXPECT_EQ(e.ReplyCode, 302);
    // The exception carries the page of the redirect that was refused, while the caller's stream
    // stays empty.
    EXPECT_EQ(e.ErrorBody, "r");
  }
  EXPECT_EQ(out.Size(), 0);
  // The counter stands at 16, one more than were really followed: the redirect that broke the
  // limit is counted as well. The log has 16 requests and ends with /r15; /r16 was never asked
  // for.
  EXPECT_EQ(c->RedirectsFollowed(), 16);
  EXPECT_EQ(redirecting.Log().size(), 16u);
  EXPECT_EQ(RequestLine(redirecting.Request(15)), "GET /r15 HTTP/1.1");

  // A 304 raises like any status that is not accepted.
  TScriptPeer notModified({Step("keep", "HTTP/1.1 304 Not Modified\r\n\r\n")});
  try {
    Get(c.http, notModified.Url("/cached"));
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, "HTTP/1.1 304 Not Modified");
    EXPECT_EQ(e.ReplyCode, 304);
  }

  // Basic credentials answered in the same call: sent three times more, and the fourth 401 raises.
  const std::string challenge = Reply("401 Unauthorized", "no", "WWW-Authenticate: Basic realm=\"z\"\r\n");
  // Four challenges and then a success that must not be reached. One answer too many from the
  // client would turn the expected exception into a normal return and fail the test.
  TScriptPeer refusing({Step("keep", challenge), Step("keep", challenge), Step("keep", challenge),
                        Step("keep", challenge), Step("keep", Reply("200 OK", "never"))});
  Client d;
  d->HTTPOptions = {hoInProcessAuth};
  d->Request()->Username = "user";
  d->Request()->Password = "wrong";
  try {
    Get(d.http, refusing.Url("/private"));
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.ReplyCode, 401);
  }
  const auto log = refusing.Log();
  // Asserted, not just expected, because the loop below indexes the log up to entry 3.
  ASSERT_EQ(log.size(), 4u);
  // Starts at 1, as the first request goes out before any challenge. The value after "Basic" is
  // the base64 form of the user name, a colon and the password.
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NE(log[i].second.find("\r\nAuthorization: Basic dXNlcjp3cm9uZw==\r\n"), std::string::npos);
}

TEST(NetHTTPExchange, AServerChallengeIsAnsweredWithTheRequestsCredentials) {
  const std::string challenge =
      Reply("401 Unauthorized", "who?", "WWW-Authenticate: Basic realm=\"zelmo\"\r\n");
  TScriptPeer peer(
      {Step("keep", challenge), Step("keep", Reply("200 OK", "welcome")), Step("keep", challenge)});
  Client c;
  c->HTTPOptions = {hoInProcessAuth};
  c->Request()->Username = "user";
  c->Request()->Password = "pass";
  EXPECT_EQ(Get(c.http, peer.Url("/private")), "welcome");
  // Having credentials is not enough to send them: the first request goes without, and they follow
  // once the server has asked.
  EXPECT_EQ(peer.Request(0).find("Authorization:"), std::string::npos);
  EXPECT_NE(peer.Request(1).find("\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos);
  // Without a password the challenge is not answered.
  Client anonymous;
  TScriptPeer again({Step("keep", challenge)});
  EXPECT_THROW(Get(anonymous.http, again.Url("/private")), ENetHTTPProtocolException);
}

TEST(NetHTTPExchange, ThroughAProxy) {
  // The scripted peer plays the proxy. The host origin.test is not contacted: the client connects
  // to the proxy's address and passes the name on in the request.
  TScriptPeer proxy({Step("keep", Reply("407 Proxy Authentication Required", "",
                                        "Proxy-Authenticate: Basic realm=\"p\"\r\n")),
                     Step("keep", Reply("200 OK", "via proxy"))});
  Client c;
  c->HTTPOptions = {hoInProcessAuth};
  c->ProxyParams()->SetProxyServer("127.0.0.1");
  c->ProxyParams()->SetProxyPort(proxy.Port());
  c->ProxyParams()->ProxyUsername = "zelmo";
  c->ProxyParams()->ProxyPassword = "s3cret";
  EXPECT_EQ(Get(c.http, "http://origin.test:8080/x?y=1"), "via proxy");
  const std::string first = proxy.Request(0);
  // A proxy needs the whole URL in the request line, as this is how it learns where to go. The
  // Host line names the origin with its port, not the proxy.
  EXPECT_EQ(first.substr(0, first.find("\r\n")), "GET http://origin.test:8080/x?y=1 HTTP/1.1");
  EXPECT_NE(first.find("\r\nHost: origin.test:8080\r\n"), std::string::npos);
  // As with a server, the proxy credentials stay back until the proxy has asked; they appear in
  // the repeated request.
  EXPECT_EQ(first.find("Proxy-Authorization"), std::string::npos);
  EXPECT_NE(proxy.Request(1).find("\r\nProxy-Authorization: Basic emVsbW86czNjcmV0\r\n"), std::string::npos);
}

TEST(NetHTTPExchange, ThroughAProxyTunnel) {
  // The answer to CONNECT ends with its blank line. It has no length and no body, and the bytes
  // after it already belong to the tunnel.
  const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
  // The challenge tries to plant a cookie. It comes from the proxy and not from the site, so the
  // checks below look for it in the requests inside the tunnel.
  TScriptPeer proxy(
      {Step("keep", Reply("407 Proxy Authentication Required", "",
                          "Proxy-Authenticate: Basic realm=\"p\"\r\nSet-Cookie: planted=1\r\n")),
       Step("keep", established), Step("keep", Reply("200 OK", "inside")),
       Step("keep", Reply("200 OK", "again"))});
  Client c;
  // Opens a tunnel with CONNECT even for a plain http URL, which would otherwise go to the proxy
  // as an ordinary request.
  c->HTTPOptions = {hoNonSSLProxyUseConnectVerb};
  c->ProxyParams()->SetProxyServer("127.0.0.1");
  c->ProxyParams()->SetProxyPort(proxy.Port());
  c->ProxyParams()->ProxyUsername = "zelmo";
  c->ProxyParams()->ProxyPassword = "s3cret";
  EXPECT_EQ(Get(c.http, "http://origin.test:8080/x"), "inside");
  EXPECT_EQ(Get(c.http, "http://origin.test:8080/y"), "again");
  const auto log = proxy.Log();
  // The four entries are the CONNECT that was challenged, the CONNECT with credentials, and the
  // two GETs. A second tunnel for /y would add a fifth.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].second.substr(0, log[0].second.find("\r\n")), "CONNECT origin.test:8080 HTTP/1.1");
  EXPECT_EQ(log[1].second.substr(0, log[1].second.find("\r\n")), "CONNECT origin.test:8080 HTTP/1.1");
  EXPECT_NE(log[1].second.find("\r\nProxy-Authorization: Basic emVsbW86czNjcmV0\r\n"), std::string::npos);
  // Inside the tunnel: the requests of the site, without the proxy's credentials or its cookies, and the
  // tunnel is used again rather than opened twice.
  for (int i : {2, 3}) {
    EXPECT_EQ(log[i].second.find("Proxy-Authorization"), std::string::npos) << log[i].second;
    EXPECT_EQ(log[i].second.find("planted"), std::string::npos) << log[i].second;
  }
  // Inside this tunnel the request line still holds the whole URL. The tunnel for an https URL
  // differs: there the line has the path alone.
  EXPECT_EQ(log[3].second.substr(0, log[3].second.find("\r\n")), "GET http://origin.test:8080/y HTTP/1.1");
  EXPECT_EQ(Connections(proxy), (std::vector<int>{0, 0, 0, 0}));

  // A refused tunnel raises with the proxy's status line.
  TScriptPeer refusing({Step("keep", Reply("403 Forbidden", "no"))});
  Client d;
  d->HTTPOptions = {hoNonSSLProxyUseConnectVerb};
  d->ProxyParams()->SetProxyServer("127.0.0.1");
  d->ProxyParams()->SetProxyPort(refusing.Port());
  try {
    Get(d.http, "http://origin.test:8080/x");
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, "HTTP/1.1 403 Forbidden");
  }
  EXPECT_FALSE(d->IsConnected());
}

TEST(NetHTTPExchange, HostilePeersEndWithAClearErrorAndBoundedMemory) {
  // "repeat" sends the first text and then the second over and over. The first peer thus writes a
  // header line without end, and the second chunk sizes that are not hexadecimal. The third
  // announces 10^12 bytes and sends 1000; the fourth sends a head and nothing more.
  TScriptPeer peer(
      {Step("repeat", "HTTP/1.1 200 OK\r\nX-Big: ", std::string(65536, 'a')),
       Step("repeat", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "zz\r\n"),
       Step("close", "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n" + std::string(1000, 'x')),
       Step("stall", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n")});
  Client c;
  TMemoryStream out;
  EXPECT_THROW(c->GetUrl(peer.Url("/long-line"), &out), ENetReadLnMaxLineLengthExceeded);
  try {
    c->GetUrl(peer.Url("/bad-chunks"), &out);
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, "Invalid chunk size in HTTP response.");
  }
  EXPECT_THROW(c->GetUrl(peer.Url("/huge"), &out), ENetConnClosedGracefully);
  // Just the 1000 bytes that came, although the length promised a million million. It also shows
  // that the two calls before left nothing in the shared stream.
  EXPECT_EQ(out.Size(), 1000);
  c->SetReadTimeout(500);
  EXPECT_THROW(c->GetUrl(peer.Url("/stall"), &out), ENetReadTimeout);
  // Each failure cost its connection, so the four requests have four numbers.
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 1, 2, 3}));
}

TEST(NetHTTPExchange, ARealServer) {
  const unsigned short nginx = HttpPeerPort("nginx");
  ASSERT_NE(nginx, 0) << "nginx did not start";
  const std::string base = "http://127.0.0.1:" + std::to_string(nginx);
  std::string expected;
  // The period of 251 shares no factor with powers of two, so a block of, say, 4096 bytes that was
  // lost, doubled or swapped would shift the pattern and show. The bytes also include zero, CR and
  // LF, which text handling would damage.
  for (int i = 0; i < 10240; ++i) expected += static_cast<char>(i % 251);
  Client c;
  // Three times on one client, so a body that left bytes behind on a kept connection would spoil
  // the next round.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(c.http, base + "/10k.bin"), expected);
  try {
    Get(c.http, base + "/forbidden");
    FAIL() << "no exception";
  } catch (const ENetHTTPProtocolException& e) {
    EXPECT_EQ(e.Message, "HTTP/1.1 403 Forbidden");
  }
  // Switched on only now, for /moved: the text expected below is that of the redirect's target.
  c->HandleRedirects = true;
  EXPECT_EQ(Get(c.http, base + "/moved"), "hello from nginx\n");
  TStringList form;
  form.Add("a=1");
  form.Add("b=x y");
  TMemoryStream out;
  c->PostForm(base + "/form", &form, &out);
  EXPECT_EQ(Contents(out), "posted\n");
}

TEST(NetHTTPExchange, RealProxies) {
  const unsigned short nginx = HttpPeerPort("nginx");
  const unsigned short plain = HttpPeerPort("proxy");
  const unsigned short guarded = HttpPeerPort("authproxy");
  // The messages of the rows would not tell a peer that failed to start from a client that failed
  // to get through, so this is settled before them.
  ASSERT_TRUE(nginx && plain && guarded) << "a peer did not start";
  const std::string url = "http://127.0.0.1:" + std::to_string(nginx) + "/hello.txt";
  // An empty user means that no credentials are set. For a row that does not pass, the 407 of the
  // proxy is expected to reach the caller.
  struct Row {
    const char* name;
    unsigned short proxy;
    const char* user;
    TNetHTTPOptions options;
    bool passes;
  };
  const Row rows[] = {
      {"plain proxy", plain, "", {}, true},
      {"plain proxy, tunnel", plain, "", {hoNonSSLProxyUseConnectVerb}, true},
      {"guarded proxy without credentials", guarded, "", {hoInProcessAuth}, false},
      {"guarded proxy answered in the same call", guarded, "zelmo", {hoInProcessAuth}, true},
      {"guarded proxy tunnel", guarded, "zelmo", {hoNonSSLProxyUseConnectVerb}, true},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    Client c;
    c->HTTPOptions = r.options;
    c->ProxyParams()->SetProxyServer("127.0.0.1");
    c->ProxyParams()->SetProxyPort(r.proxy);
    if (*r.user) {
      c->ProxyParams()->ProxyUsername = r.user;
      c->ProxyParams()->ProxyPassword = "s3cret";
    }
    if (r.passes) {
      // Fetched twice, so the second request also covers what the first left behind: credentials
      // already accepted, and a tunnel or connection that may be used again.
      EXPECT_EQ(Get(c.http, url), "hello from nginx\n");
      EXPECT_EQ(Get(c.http, url), "hello from nginx\n");
    } else {
      try {
        Get(c.http, url);
        FAIL() << "no exception";
      } catch (const ENetHTTPProtocolException& e) {
        EXPECT_EQ(e.ReplyCode, 407);
        // The real proxy answers with HTTP/1.0, and the message repeats its status line unchanged.
        EXPECT_EQ(e.Message, "HTTP/1.0 407 Proxy Authentication Required");
      }
    }
  });
}

// A password the proxy refused is not sent again once the program has another: the user who corrects it
// is let through. tinyproxy answers a wrong password with 401, not with another challenge.
TEST(NetHTTPExchange, CorrectedProxyCredentialsReplaceTheRefusedOnes) {
  const unsigned short nginx = HttpPeerPort("nginx");
  const unsigned short guarded = HttpPeerPort("authproxy");
  ASSERT_TRUE(nginx && guarded) << "a peer did not start";
  const std::string url = "http://127.0.0.1:" + std::to_string(nginx) + "/hello.txt";
  struct Row {
    const char* name;
    TNetHTTPOptions options;
  } rows[] = {
      {"through the proxy", {hoInProcessAuth}},
      {"through a tunnel", {hoNonSSLProxyUseConnectVerb}},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // The same client makes both calls. That is the point: whatever it remembered from the refused
    // password must give way to the new one, which a fresh client would not show.
    Client c;
    c->HTTPOptions = r.options;
    c->ProxyParams()->SetProxyServer("127.0.0.1");
    c->ProxyParams()->SetProxyPort(guarded);
    c->ProxyParams()->ProxyUsername = "zelmo";
    c->ProxyParams()->ProxyPassword = "wrong";
    try {
      Get(c.http, url);
      FAIL() << "no exception";
    } catch (const ENetHTTPProtocolException& e) {
      EXPECT_EQ(e.Message, "HTTP/1.0 401 Unauthorized");
    }
    c->ProxyParams()->ProxyPassword = "s3cret";
    EXPECT_EQ(Get(c.http, url), "hello from nginx\n");
  });
}

TEST(NetHTTPExchange, TlsRoutesUseTheHandlersSession) {
  const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
  // The reply to CONNECT is plain, the two replies of the site are flipped. If the client read
  // either kind on the wrong side of the session, the status lines would not parse.
  TScriptPeer proxy({Step("keep", established), Step("keep", Flip(Reply("200 OK", "secret one"))),
                     Step("keep", Flip(Reply("200 OK", "secret two")))});
  Client c;
  auto* tls = new TLetterCaseSession(c.http);
  c->SetIOHandler(tls);
  c->ProxyParams()->SetProxyServer("127.0.0.1");
  c->ProxyParams()->SetProxyPort(proxy.Port());
  EXPECT_EQ(Get(c.http, "https://origin.test/p?q=1"), "secret one");
  EXPECT_EQ(Get(c.http, "https://origin.test/again"), "secret two");
  // The URI handed to the handler is that of the latest request, also when the request reuses a
  // session opened for an earlier one.
  EXPECT_EQ(tls->CheckedUri(), "https://origin.test/again");
  const auto log = proxy.Log();
  // One CONNECT and two GETs: the second request opened no tunnel of its own.
  ASSERT_EQ(log.size(), 3u);
  // CONNECT in plain text, then the site's requests inside the session; the tunnel serves both.
  EXPECT_EQ(log[0].second.substr(0, log[0].second.find("\r\n")), "CONNECT origin.test:443 HTTP/1.1");
  const std::string first = Flip(log[1].second);
  // The logged bytes were flipped by the session and are flipped back here. The request line holds
  // just the path, as the site is addressed directly inside the session, and Host omits the port
  // because 443 is the default for https.
  EXPECT_EQ(first.substr(0, first.find("\r\n")), "GET /p?q=1 HTTP/1.1");
  EXPECT_NE(first.find("\r\nHost: origin.test\r\n"), std::string::npos) << first;
  EXPECT_EQ(Flip(log[2].second).substr(0, 21), "GET /again HTTP/1.1\r\n");
  EXPECT_EQ(Connections(proxy), (std::vector<int>{0, 0, 0}));

  // Straight to a TLS server: the session from the first byte, and a port other than 443 in Host.
  TScriptPeer server(
      {Step("keep", Flip(Reply("200 OK", "direct"))), Step("keep", Flip(Reply("200 OK", "direct again")))});
  Client d;
  d->SetIOHandler(new TLetterCaseSession(d.http));
  EXPECT_EQ(Get(d.http, "https://127.0.0.1:" + std::to_string(server.Port()) + "/x"), "direct");
  const std::string request = Flip(server.Request(0));
  EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /x HTTP/1.1");
  EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);
  // A relative URL after an https one keeps the scheme, host and port: the same session serves it.
  EXPECT_EQ(Get(d.http, "/y"), "direct again");
  EXPECT_EQ(d->TargetUri()->Protocol, "https");
  EXPECT_EQ(RequestLine(Flip(server.Request(1))), "GET /y HTTP/1.1");
  EXPECT_EQ(Connections(server), (std::vector<int>{0, 0}));
}

TEST(NetHTTPExchange, AFragmentIsNeverSent) {
  struct Row {
    const char* name;
    std::string path;  // after "http://127.0.0.1:PORT", or the whole URL through the proxy
    bool viaProxy;
    std::string requestLine;
  } rows[] = {
      {"after a query", "/a?q=1&r=2#frag", false, "GET /a?q=1&r=2 HTTP/1.1"},
      {"after a document", "/dir/doc.html#top", false, "GET /dir/doc.html HTTP/1.1"},
      {"empty fragment", "/x?y#", false, "GET /x?y HTTP/1.1"},
      {"through a proxy", "http://origin.test:8080/a?q=1#frag", true,
       "GET http://origin.test:8080/a?q=1 HTTP/1.1"},
  };
  // The comparison takes the whole request line, so a bare '#' left over from an empty fragment
  // would fail it as much as the fragment's text.
  testsupport::ForEachRow(rows, [](const Row& r) {
    TScriptPeer peer({Step("keep", Reply("200 OK", "ok"))});
    Client c;
    if (r.viaProxy) {
      c->ProxyParams()->SetProxyServer("127.0.0.1");
      c->ProxyParams()->SetProxyPort(peer.Port());
    }
    // For the proxy row the path is already a full URL to a host that is not contacted; the others
    // get the peer's address put in front.
    EXPECT_EQ(Get(c.http, r.viaProxy ? r.path : peer.Url(r.path)), "ok");
    EXPECT_EQ(RequestLine(peer.Request(0)), r.requestLine);
  });
}

TEST(NetHTTPExchange, DeclinedHeadersLeaveTheBodyAndTheConnection) {
  TScriptPeer peer({Step("keep", Reply("200 OK", "not wanted")), Step("keep", Reply("200 OK", "wanted"))});
  Client c;
  TEvents events;
  // Binds the event to an object and one of its methods, so the events object has to live as long
  // as the client may raise the event.
  c->OnHeadersAvailable = TNetHTTPOnHeadersAvailable(&events, &TEvents::HeadersAvailable);
  events.ContinueAfterHeaders = false;
  EXPECT_EQ(Get(c.http, peer.Url("/a")), "");
  // The ten bytes of the declined body were not read. Closing the connection keeps them from being
  // taken for the next response.
  EXPECT_FALSE(c->IsConnected());
  events.ContinueAfterHeaders = true;
  EXPECT_EQ(Get(c.http, peer.Url("/b")), "wanted");
  EXPECT_EQ(events.HeadersSeen, 2);
  EXPECT_EQ(Connections(peer), (std::vector<int>{0, 1}));
}

TEST(NetHTTPExchange, AChallengeAnsweredOutsideTheCallGoesWithTheNextRequest) {
  // The call that met the challenge fails with it (its page readable through the exception, never in
  // the caller's stream); the answer goes out with the next request. The same for a proxy's 407.
  struct Row {
    const char* name;
    bool proxy;
    const char* status;
    const char* answer;
  };
  const Row rows[] = {
      {"server", false, "401 Unauthorized", "\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"},
      {"proxy", true, "407 Proxy Authentication Required", "\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const std::string field = r.proxy ? "Proxy-Authenticate" : "WWW-Authenticate";
    TScriptPeer peer({Step("keep", Reply(r.status, "who?", field + ": Basic realm=\"z\"\r\n")),
                      Step("keep", Reply("200 OK", "welcome"))});
    Client c;
    // With no options at all, the one that answers a challenge within the call is off too, so the
    // first call must fail even though the credentials are set.
    c->HTTPOptions = {};
    if (r.proxy) {
      c->ProxyParams()->SetProxyServer("127.0.0.1");
      c->ProxyParams()->SetProxyPort(peer.Port());
      c->ProxyParams()->ProxyUsername = "user";
      c->ProxyParams()->ProxyPassword = "pass";
    } else {
      c->Request()->Username = "user";
      c->Request()->Password = "pass";
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/private";
    TMemoryStream out;
    try {
      c->GetUrl(url, &out);
      FAIL() << "no exception";
    } catch (const ENetHTTPProtocolException& e) {
      EXPECT_EQ(e.Message, std::string("HTTP/1.1 ") + r.status);
      EXPECT_EQ(e.ErrorBody, "who?");
    }
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(Get(c.http, url), "welcome");
    // The text searched for is also the end of "Proxy-Authorization:", so one check covers both
    // rows.
    EXPECT_EQ(peer.Request(0).find("Authorization:"), std::string::npos);
    // The expected text begins with a line end, so the server row cannot be satisfied by a
    // Proxy-Authorization line.
    EXPECT_NE(peer.Request(1).find(r.answer), std::string::npos) << peer.Request(1);
  });
}

TEST(NetHTTPExchange, CodedBodiesGoThroughTheCompressor) {
  const std::string member = GzipMember("first part, ");
  // Turns the gzip member into a zlib body: its 10-byte header and 8-byte trailer are cut off,
  // which is why the length shrinks by 18, and the raw deflate data between them gets a two-byte
  // zlib header. The four letters at the end fill the place of the Adler-32 checksum without
  // matching the data, so the test needs a decoder that does not compare it.
  const std::string zlibBody = std::string("\x78\x9c") + member.substr(10, member.size() - 18) + "ADLR";
  // The last 8 bytes of a gzip member are the CRC-32 and the length of the data. Overwriting them
  // leaves data that inflates well but does not match its trailer.
  const std::string badTrailer = member.substr(0, member.size() - 8) + "XXXXXXXX";
  // One reply for each coding: deflate, gzip with its name in capitals and two members in a row,
  // gzip with the spoilt trailer, and a coding the client did not offer.
  TScriptPeer peer(
      {Step("keep", Reply("200 OK", zlibBody, "Content-Encoding: deflate\r\n")),
       Step("keep", Reply("200 OK", member + GzipMember("second part"), "Content-Encoding: GZIP\r\n")),
       Step("keep", Reply("200 OK", badTrailer, "Content-Encoding: gzip\r\n")),
       Step("keep", Reply("200 OK", "plain", "Content-Encoding: br\r\n"))});
  Client c;
  auto* compressor = new TZLibInflater(c.http);
  c->SetCompressor(compressor);
  EXPECT_EQ(Get(c.http, peer.Url("/d")), "first part, ");
  // Both members of a gzip body, each checked against its trailer.
  EXPECT_EQ(Get(c.http, peer.Url("/g")), "first part, second part");
  try {
    Get(c.http, peer.Url("/bad"));
    FAIL() << "a wrong trailer passed";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, SNetGzipBadTrailer);
  }
  // A body in an unknown coding is handed over as it came, without an error.
  EXPECT_EQ(Get(c.http, peer.Url("/b")), "plain");
  // The client offers the codings by itself once a compressor is set; the test adds no such
  // header.
  EXPECT_NE(peer.Request(0).find("\r\nAccept-Encoding: deflate, gzip, identity\r\n"), std::string::npos);
  Free(compressor);
  // Freeing the compressor also clears the client's pointer to it, so the client is not left with
  // a reference to a dead object.
  EXPECT_EQ(c->Compressor(), nullptr);
}

TEST(NetHTTPExchange, HtmlBodiesAreReadForTheirMetaTags) {
  const std::string page =
      "<html><head><meta http-equiv=\"Content-Language\" content=\"de\"><meta charset=\"KOI8-R\">"
      "</head><body>Hallo</body></html>";
  TScriptPeer peer({Step("keep", Reply("200 OK", page, "Content-Type: text/html\r\n"))});
  Client c;
  TStringStream out("before:");
  // The stream starts at position 0, where the body would overwrite the text. After the seek it is
  // appended, which lets the check below show that reading the meta tags neither moved nor changed
  // what was there.
  out.Seek(Int64{0}, soEnd);
  c->GetUrl(peer.Url("/page"), &out);
  EXPECT_EQ(out.DataString(), "before:" + page);
  EXPECT_EQ(c->CurrentMetaHeaders()->ContentLanguage, "de");
  EXPECT_EQ(c->CurrentMetaHeaders()->CharSet, "KOI8-R");
}

TEST(NetHTTPExchange, RedirectsThatReachNothingFail) {
  // A loop, a target in a scheme this client does not speak, and a URL naming no server: none is a
  // response to the request, so each fails; the last before anything is sent to it.
  struct Row {
    const char* name;
    const char* location;
    size_t requests;
    const char* message;
  };
  // The loop is seen 16 times: the first request and 15 redirects. In the other rows the peer sees
  // one request, as the target is turned down before anything is sent. A foreign scheme fails with
  // the status line of the redirect; an http or https target without a host fails with the error
  // of the URI.
  const Row rows[] = {
      {"a loop ends at the limit", "/loop", 16, "HTTP/1.1 302 Found"},
      {"a script is no place to go", "javascript:alert(1)", 1, "HTTP/1.1 302 Found"},
      {"nor is a mail address", "mailto:a@b.example", 1, "HTTP/1.1 302 Found"},
      {"nor another protocol", "ftp://127.0.0.1/file", 1, "HTTP/1.1 302 Found"},
      {"a network path without a host", "///ok", 1, SNetURIHostReqd},
      {"an absolute URL without a host", "http:///ok", 1, SNetURIHostReqd},
      {"a scheme without a server is no path", "http:ok", 1, SNetURIHostReqd},
      {"in either case", "HTTPS:ok?x=1", 1, SNetURIHostReqd},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const std::string redirect = Reply("302 Found", "gone", std::string("Location: ") + r.location + "\r\n");
    // Twenty steps are more than the 16 requests a loop can cause, so it is the client's limit
    // that ends the loop and not the end of the script.
    TScriptPeer peer(std::vector<std::string>(20, Step("keep", redirect)));
    Client c;
    c->HandleRedirects = true;
    TMemoryStream out;
    try {
      c->GetUrl(peer.Url("/loop"), &out);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, r.message);
      // The two kinds of failure must also differ in class: a refused redirect is a protocol error
      // with a status, while a target without a host is not.
      EXPECT_EQ(Is<ENetHTTPProtocolException>(&e), std::string(r.message) != SNetURIHostReqd);
    }
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(peer.Log().size(), r.requests);
  });
  // A caller that follows redirects itself still gets the response with its location.
  TScriptPeer peer({Step("keep", Reply("302 Found", "", "Location: javascript:alert(1)\r\n"))});
  Client c;
  // Reports the redirect as handled and changes nothing else. With that the call returns normally,
  // where the same Location raised in the rows above.
  struct TFollower : TObject {
    void Redirect(TObject*, AnsiString&, int&, bool& handled, AnsiString&) { handled = true; }
  } follower;
  c->OnRedirect = TNetHTTPOnRedirectEvent(&follower, &TFollower::Redirect);
  EXPECT_EQ(Get(c.http, peer.Url("/a")), "");
  EXPECT_EQ(c->CurrentResponse()->Location, "javascript:alert(1)");
}

TEST(NetHTTPExchange, ALocationKeepsItsBytes) {
  // Non-ASCII bytes of a Location are percent-encoded, as those of a caller's URL are, not lost.
  TScriptPeer peer({Step("keep", Reply("302 Found", "", "Location: /caf\xE9?q=\xE9\r\n")),
                    Step("keep", Reply("200 OK", "caf\xE9"))});
  Client c;
  c->HandleRedirects = true;
  // The byte in the body is passed on as it came; the percent form is used for the request line
  // only.
  EXPECT_EQ(Get(c.http, peer.Url("/a")), "caf\xE9");
  EXPECT_EQ(RequestLine(peer.Request(1)), "GET /caf%E9?q=%E9 HTTP/1.1");
  EXPECT_EQ(c->CurrentResponse()->StatusLine(), "HTTP/1.1 200 OK");
}

TEST(NetHTTPExchange, AnAnswerBeforeAResetDuringTheUploadIsTheOutcome) {
  // The server answers as soon as the head is in, drops a few megabytes of the body and resets the
  // connection while the body still goes out: a whole answer is what the caller hears about; without
  // one, the connection's failure.
  struct Row {
    const char* name;
    std::string answer;
    const char* status;  // of the protocol error; empty: a failure of the connection
    const char* body;
  };
  // The status decides which of the two handlers a row must end in. The third answer breaks off
  // inside a header name, so it has a status line but is not a whole response and counts as none.
  const Row rows[] = {
      {"a refusal", Reply("413 Payload Too Large", "too large", "Connection: close\r\n"),
       "HTTP/1.1 413 Payload Too Large", "too large"},
      {"no answer", "", "", ""},
      {"half an answer", "HTTP/1.1 413 Payload Too Large\r\nContent-Le", "", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TScriptPeer peer({Step("refuse", r.answer)});
    Client c;
    c->HTTPOptions = {hoKeepOrigProtocol};
    TMemoryStream body;
    // 32 MiB is far more than the few megabytes the server takes, so the client is still sending
    // when the reset arrives.
    body.SetSize(Int64{32} << 20);
    TMemoryStream out;
    try {
      c->PostUrl(peer.Url("/upload"), &body, &out);
      FAIL() << "no exception";
    } catch (const ENetHTTPProtocolException& e) {
      EXPECT_EQ(e.Message, r.status);
      EXPECT_EQ(e.ReplyCode, 413);
      EXPECT_EQ(e.ErrorBody, r.body);
    } catch (const ENetException& e) {
      // Fails the row that expects a status if it ends here. Which class of connection error turns
      // up is printed and not checked.
      EXPECT_STREQ(r.status, "") << e.Message;
      std::printf("%s: %s: %s\n", r.name, std::string(e.ClassName()).c_str(), e.Message.c_str());
    }
    EXPECT_EQ(RequestLine(peer.Request(0)), "POST /upload HTTP/1.1");
    EXPECT_FALSE(c->IsConnected());
  });
}
// The memory the process holds in RAM at this moment, in bytes. It can fall again, unlike the peak
// value of the same structure, so a test in a shared process can compare it before and during a
// download. The size field has to be filled in before the call.
size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

// Takes a body without keeping it, and notes the most memory the process held while it arrived.
class TMeasuringSink : public TStream {
 public:
  // There is nothing to read back, as no byte is kept.
  Longint Read(void*, Longint) override { return 0; }
  Longint Write(const void*, Longint count) override {
    // Samples at the first write and whenever a write crosses a MiB boundary, since asking the
    // system at each small write would be slow. With 1,048,000 bytes received, a write of 1,000
    // takes the quotient from 0 to 1 and is measured. This happens before the count is raised, so
    // the test compares the old and the new total.
    if (Received == 0 || Received / kSample != (Received + count) / kSample)
      Peak = std::max(Peak, WorkingSet());
    Received += count;
    return count;
  }
  using TStream::Seek;
  // Ignores where it is told to go and reports the bytes taken so far, which is both the position
  // and the size of a stream that is only appended to.
  Int64 Seek(Int64, TSeekOrigin) override { return Received; }

  static constexpr Int64 kSample = 1 << 20;
  Int64 Received = 0;
  size_t Peak = 0;
};

TEST(NetHTTPExchange, ACompressedBodyInflatesOnlyToTheLimit) {
  // 300 MiB of zeros in one member, 200 MiB in each of two: both pass the default limit (256 MiB) and
  // raise there, with the data going straight to the caller's stream (no copy of a member on the way).
  constexpr Int64 MiB = Int64{1} << 20;
  const std::string one = GzipOfZeros(300 * MiB);
  // Either member alone stays below 256 MiB; the two together make 400. The limit therefore has to
  // count across members, and is reached 56 MiB into the second.
  const std::string half = GzipOfZeros(200 * MiB);
  const std::string deflate = GzipMember(std::string(4096, 'z'));
  const std::string zlibBody = std::string("\x78\x9c") + deflate.substr(10, deflate.size() - 18) + "ADLR";
  TScriptPeer peer({Step("keep", Reply("200 OK", one, "Content-Encoding: gzip\r\n")),
                    Step("keep", Reply("200 OK", half + half, "Content-Encoding: gzip\r\n")),
                    Step("keep", Reply("200 OK", zlibBody, "Content-Encoding: deflate\r\n"))});
  Client c;
  auto* compressor = new TZLibInflater(c.http);
  c->SetCompressor(compressor);
  EXPECT_EQ(compressor->MaxInflatedSize, 256 * MiB);
  // Fetches one body that is too large and checks three things: the message with the limit, the
  // number of bytes delivered, and the memory held on the way. The limit passed in must be the one
  // set in the compressor.
  const auto bomb = [&](const char* path, const Int64 limit) {
    TMeasuringSink sink;
    const size_t before = WorkingSet();
    try {
      c->GetUrl(peer.Url(path), &sink);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, "The decoded body exceeds the limit of " + IntToStr(limit) + " bytes.");
    }
    // The stream receives exactly the limit: data up to it is delivered before the error is
    // raised, and nothing beyond it.
    EXPECT_EQ(sink.Received, limit);
    // The compressed body and zlib's window; the inflated data never piles up.
    EXPECT_GT(sink.Peak, 0u);
    // Measured against the value just before the call, so memory left from earlier bodies does not
    // count. 16 MiB is far below the 256 MiB that buffering the inflated data would need.
    EXPECT_LT(sink.Peak, before + 16 * MiB) << "before " << before << ", peak " << sink.Peak;
  };
  bomb("/one", 256 * MiB);
  bomb("/two", 256 * MiB);
  // Lowered after the two large bodies, as the deflate body inflates to just 4096 bytes and would
  // pass under the default.
  compressor->MaxInflatedSize = 1000;
  bomb("/deflate", 1000);
  EXPECT_NE(peer.Request(0).find("\r\nAccept-Encoding: deflate, gzip, identity\r\n"), std::string::npos);
  EXPECT_EQ(peer.Log().size(), 3u);
}

// A caller's memory stream takes a body that inflates past the limit without holding the limit twice
// while it grows. The peak of a process only grows, so the download runs in a process of its own (a death
// test that ends with 0 when the peak stayed near the limit, and says the peak either way).
void InflateIntoAMemoryStream() {
  constexpr Int64 MiB = Int64{1} << 20;
  // The compressed body is built before the memory is first measured, so its cost belongs to the
  // start and not to the download.
  TScriptPeer peer({Step("keep", Reply("200 OK", GzipOfZeros(300 * MiB), "Content-Encoding: gzip\r\n"))});
  Client c;
  c->SetCompressor(new TZLibInflater(c.http));
  const auto before = static_cast<Int64>(WorkingSet());
  TMemoryStream out;
  try {
    // The error at the limit is expected and dropped; whether the limit was really reached is
    // judged by the size of the stream at the end.
    c->GetUrl(peer.Url("/one"), &out);
  } catch (const ENetException&) {
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  // The peak covers the whole life of the process, so it also catches a short moment of growth
  // that sampling could miss. Subtracting the value from before the download leaves what the
  // download added, in MiB.
  const Int64 peak = (static_cast<Int64>(counters.PeakWorkingSetSize) - before) / MiB;
  // Goes to stderr because the death test matches its pattern against that stream. It is flushed
  // by hand before the process ends.
  std::fprintf(stderr, "kept %lld MiB, peak %lld MiB above the start\n",
               static_cast<long long>(out.Size() / MiB), static_cast<long long>(peak));
  std::fflush(stderr);
  // Allows 48 MiB on top of the 256 that are kept. A stream that held an old buffer of 128 MiB
  // while copying into a new one of 256 would reach 384 and fail. Leaving by _Exit skips the
  // destructors, so ending the client and the peer cannot change the exit code.
  std::_Exit(out.Size() == 256 * MiB && peak < 256 + 48 ? 0 : 1);
}

TEST(NetHTTPExchange, AMemoryStreamTakesABodyToTheLimitHoldingItOnce) {
  // On Windows the statement runs in a new process, so the peak starts low whatever the tests
  // before it have used. Both conditions have to hold: exit code 0, and a report of 256 MiB kept.
  EXPECT_EXIT(InflateIntoAMemoryStream(), testing::ExitedWithCode(0), "kept 256 MiB, peak \\d+ MiB");
}

}  // namespace
}  // namespace tk
