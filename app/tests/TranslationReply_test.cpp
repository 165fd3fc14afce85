// Decoding the reply and extracting the translation from the service's nested arrays.
#include "app/TranslationReply.h"

#include <gtest/gtest.h>

#include "app/LanguageDocument.h"
#include "app/MyThread.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

// The English texts of failed requests, whichever interface language a test before left, for one test.
class TEnglishTexts {
 public:
  // The expected lines below are the built-in English texts, which a fresh TUiStrings holds.
  TEnglishTexts() { UiStrings = TUiStrings{}; }
  // Runs however the test ends, so texts that a test replaces itself, such as a German
  // ProxyUnreachable, do not reach the next one either.
  ~TEnglishTexts() { UiStrings = FSaved; }

 private:
  // The initializer runs before the constructor's body, so this copy still holds the former texts.
  // Taken in the body after the reset, it would save the English ones.
  TUiStrings FSaved = UiStrings;
};

// Decoding is all or nothing: one bad sequence empties the whole text, and the good "ab" before it
// is not kept. ExtractTranslation then reports the empty text as a reply that does not parse.
TEST(TranslationReply, DecodeReply) {
  struct Row {
    const char* name;
    std::string bytes;
    WideString text;
  };
  // In the second row C3 A9 is U+00E9 and E4 B8 AD is U+4E2D, so five bytes become two code units.
  // The four bytes F0 9F 98 80 become the pair D83D DE00.
  const Row rows[] = {
      {"ASCII", "[1]", u"[1]"},
      {"two and three bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
      {"a four-byte character is a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a continuation byte out of place empties the text", "ab\x80", u""},
      {"a sequence cut off by the end empties the text", "ab\xE4\xB8", u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(DecodeReply(r.bytes), r.text); });
}

// The translation is made from the first element of the reply, an array of segments, by joining
// the first element of each segment. In the first row that is "Hallo" and " Welt"; the blank
// between the words comes from the second segment, and the source texts and the "en" behind them
// are passed over.
TEST(TranslationReply, ExtractTranslation) {
  const AnsiString failed(kParseFailureText);
  struct Row {
    const char* name;
    WideString text;
    WideString translation;
    // Empty on success. An empty translation does not mean failure: for [[]] both fields are
    // empty.
    AnsiString error;
  };
  // Three transport messages have texts of their own and are compared whole, so a single trailing
  // blank leads to the general failure text. Where a string stands in place of the segments, its
  // content is parsed as JSON once more and gives them: "[[\"x\"]]" becomes [["x"]] and then x. A
  // segment must be an array, which is why ["a","b"] fails while the empty segment [] merely adds
  // nothing.
  const Row rows[] = {
      {"segments joined without separator", uR"([[["Hallo","Hello",null],[" Welt","world"]],null,"en"])",
       u"Hallo Welt", ""},
      {"a null segment text gives null", uR"([[[null],["x"]]])", u"nullx", ""},
      {"an empty segment gives nothing", uR"([[[],["a"]]])", u"a", ""},
      {"a number segment text is its JSON text", uR"([[[12],["a"]]])", u"12a", ""},
      {"a string holding the segments is parsed again", uR"(["[[\"x\"]]"])", u"x", ""},
      {"an empty segment array", uR"([[]])", u"", ""},
      {"a non-BMP character", uR"([[["\ud834\udd1e"]]])", u"\U0001D11E", ""},
      {"text after the reply is ignored", uR"([[["a"]]] trailing)", u"a", ""},
      {"a segment text with a line break", uR"([[["a\nb"]]])", u"a\nb", ""},
      {"closed connection", u"Connection Closed Gracefully.", u"", "Internet Connection Closed."},
      {"time-out", u"Socket Error # 10060\r\nConnection timed out.", u"",
       "Connection timed out. ( Blocked? )"},
      {"forbidden", u"HTTP/1.1 403 Forbidden", u"", "Translate Engine disabled, Please try again later."},
      {"a mapped message with a trailing blank is not mapped", u"Connection Closed Gracefully. ", u"",
       failed},
      {"another status line", u"HTTP/1.1 500 Internal Server Error", u"", failed},
      {"a reply whose only element is null", u"[null]", u"", failed},
      {"segments that are strings", uR"([["a","b"]])", u"", failed},
      {"not JSON", u"<html>error</html>", u"", failed},
      {"a number", u"42", u"", failed},
      {"empty (an undecodable reply)", u"", u"", failed},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const TExtractedTranslation t = ExtractTranslation(r.text);
    EXPECT_EQ(t.Translation, r.translation);
    EXPECT_EQ(t.Error, r.error);
  });
}

// A message with a text of its own is replaced by it. A failure that is recognized gets a sentence
// with the original message in brackets behind it, and anything else is shown as it came, joined
// to one line.
TEST(TranslationReply, AFailedRequestShowsWhatFailed) {
  // It needs a name: an unnamed temporary would be destroyed at the end of this statement and put
  // the former texts back before the first check.
  const TEnglishTexts english;
  struct Row {
    const char* name;
    std::string message;
    WideString line;
  };
  // A line break becomes a blank after a full stop and a colon with a blank otherwise, so "a.\nb"
  // gives "a. b" and "a\nb" gives "a: b"; a break at the very end leaves nothing. Both certificate
  // rows carry the same "certificate verify failed", so only the verdict on the last line tells an
  // expired certificate from an untrusted one. "HTTP/1.1 5" is too short for a status and is not
  // taken for a failure of the service.
  const Row rows[] = {
      {"closed connection", "Connection Closed Gracefully.", u"Internet Connection Closed."},
      {"time-out", "Socket Error # 10060\r\nConnection timed out.", u"Connection timed out. ( Blocked? )"},
      {"forbidden", "HTTP/1.1 403 Forbidden", u"Translate Engine disabled, Please try again later."},
      {"refused connection", "Socket Error # 10061\r\nConnection refused.",
       u"Socket Error # 10061: Connection refused."},
      {"a status line", "HTTP/1.1 429 Too Many Requests", u"HTTP/1.1 429 Too Many Requests"},
      {"a failure of the service", "HTTP/1.1 500 Internal Server Error",
       u"The translation service could not handle the request. (HTTP/1.1 500 Internal Server Error)"},
      {"a gateway's failure with no proxy in between is the service's", "HTTP/1.1 502 Bad Gateway",
       u"The translation service could not handle the request. (HTTP/1.1 502 Bad Gateway)"},
      {"credentials asked for with no proxy set", "HTTP/1.1 407 Proxy Authentication Required",
       u"HTTP/1.1 407 Proxy Authentication Required"},
      {"the service's 401 with no proxy set", "HTTP/1.1 401 Unauthorized", u"HTTP/1.1 401 Unauthorized"},
      {"a TLS version the service refuses",
       "Error connecting with SSL.\r\nerror:0A00042E:SSL routines::tlsv1 alert protocol version",
       u"The translation service does not accept TLS 1.2 or later. (Error connecting with SSL. "
       u"error:0A00042E:SSL routines::tlsv1 alert protocol version)"},
      {"a status line cut short", "HTTP/1.1 5", u"HTTP/1.1 5"},
      {"a certificate that has expired, the library's verdict after the reason",
       "Error connecting with SSL.\r\nerror:0A000086:SSL routines::certificate verify failed\r\ncertificate "
       "has expired",
       u"The server's certificate has expired. (Error connecting with SSL. error:0A000086:SSL "
       u"routines::certificate verify failed: certificate has expired)"},
      {"a certificate of an authority nobody trusts",
       "Error connecting with SSL.\r\nerror:0A000086:SSL routines::certificate verify failed\r\nunable to "
       "get "
       "local issuer certificate",
       u"The server's certificate is not trusted. (Error connecting with SSL. error:0A000086:SSL "
       u"routines::certificate verify failed: unable to get local issuer certificate)"},
      {"a refused handshake that is not the certificate's",
       "Error connecting with SSL.\r\nerror:0A00010B:SSL routines::wrong version number",
       u"Error connecting with SSL. error:0A00010B:SSL routines::wrong version number"},
      {"a socket error without a text", "Socket Error # 10099\r\n", u"Socket Error # 10099"},
      {"lone line feeds", "a.\nb", u"a. b"},
      {"a line that ends no sentence is kept apart from the next", "a\nb", u"a: b"},
      {"a message that parses as a reply is still a failure", R"([[["x"]]])", uR"([[["x"]]])"},
      {"UTF-8", "Zertifikat ung\xC3\xBCltig", u"Zertifikat ung\u00FCltig"},
      {"empty", "", AnsiToWide(kRequestFailureText)},
  };
  // Only the message is passed. With neither a proxy nor a service address known, error 10061 has
  // no place to name and stays the joined message.
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(FailureLine(r.message), r.line); });
  // Bytes that are no UTF-8 are not lost.
  EXPECT_EQ(FailureLine("caf\xE9"), AnsiToWide("caf\xE9"));
}

// A proxy changes who is blamed. Errors 10061 and 11001 mean that no connection to it came about,
// whereas 10054 breaks one that existed and so does not count as unreachable. Status 401 and 407
// are laid to the proxy's credentials, 502 and 504 to its way to the service, but 500 stays the
// service's own failure.
TEST(TranslationReply, AProxyThatCannotBeReachedIsNamed) {
  const TEnglishTexts english;
  struct Row {
    const char* name;
    std::string message;
    WideString line;
  };
  // The bracketed part is the original message and stays the same in every interface language, so
  // the German expectation further down uses it too.
  const WideString refused = u"(Socket Error # 10061: Connection refused.)";
  const Row rows[] = {
      {"refused", "Socket Error # 10061\r\nConnection refused.",
       u"The proxy server proxy.example:3128 could not be reached. " + refused},
      {"a name that does not resolve", "Socket Error # 11001\r\nHost not found.",
       u"The proxy server proxy.example:3128 could not be reached. (Socket Error # 11001: Host not found.)"},
      {"a time-out keeps its own text", "Socket Error # 10060\r\nConnection timed out.",
       u"Connection timed out. ( Blocked? )"},
      {"a connection reset after the proxy answered", "Socket Error # 10054\r\nConnection reset by peer.",
       u"Socket Error # 10054: Connection reset by peer."},
      {"the proxy refuses the credentials", "HTTP/1.1 407 Proxy Authentication Required",
       u"The proxy server proxy.example:3128 did not accept the user name and password. (HTTP/1.1 407 Proxy "
       u"Authentication Required)"},
      {"the proxy refuses a wrong password with 401", "HTTP/1.0 401 Unauthorized",
       u"The proxy server proxy.example:3128 did not accept the user name and password. (HTTP/1.0 401 "
       u"Unauthorized)"},
      {"the proxy got no answer from the service", "HTTP/1.1 502 Bad Gateway",
       u"The proxy server proxy.example:3128 got no valid answer from the translation service. (HTTP/1.1 502 "
       u"Bad Gateway)"},
      {"the proxy waited for the service in vain", "HTTP/1.1 504 Gateway Timeout",
       u"The proxy server proxy.example:3128 got no valid answer from the translation service. (HTTP/1.1 504 "
       u"Gateway Timeout)"},
      {"the service fails behind the proxy", "HTTP/1.1 500 Internal Server Error",
       u"The translation service could not handle the request. (HTTP/1.1 500 Internal Server Error)"},
  };
  testsupport::ForEachRow(
      rows, [](const Row& r) { EXPECT_EQ(FailureLine(r.message, "proxy.example:3128"), r.line); });
  // In the interface language's words, where its block has them.
  UiStrings.ProxyUnreachable = u"Der Proxy %s war nicht erreichbar.";
  // The address takes the place of %s, and the brackets are added behind the sentence, so a
  // translated text needs a placeholder for the address only.
  EXPECT_EQ(FailureLine("Socket Error # 10061\r\nConnection refused.", "10.0.0.1:8080"),
            u"Der Proxy 10.0.0.1:8080 war nicht erreichbar. " + refused);
  UiStrings.ProxyRefusedCredentials = u"Der Proxy %s hat Benutzername und Kennwort nicht angenommen.";
  // The text assigned just above takes effect at once, since FailureLine reads UiStrings at each
  // call.
  EXPECT_EQ(FailureLine("HTTP/1.1 407 Proxy Authentication Required", "10.0.0.1:8080"),
            u"Der Proxy 10.0.0.1:8080 hat Benutzername und Kennwort nicht angenommen. (HTTP/1.1 407 Proxy "
            u"Authentication Required)");
}

// The third argument is the address of the service. It is named only when the connection was made
// without a proxy, which an empty second argument says.
TEST(TranslationReply, AServiceThatCannotBeReachedIsNamed) {
  const TEnglishTexts english;
  const std::string refused = "Socket Error # 10061\r\nConnection refused.";
  EXPECT_EQ(FailureLine(refused, "", "https://svc.example"),
            u"The translation service at https://svc.example could not be reached. (Socket Error # 10061: "
            u"Connection refused.)");
  // Through a proxy it is the proxy that could not be reached; a time-out keeps its own text.
  EXPECT_EQ(
      FailureLine(refused, "10.0.0.1:8080", "https://svc.example"),
      u"The proxy server 10.0.0.1:8080 could not be reached. (Socket Error # 10061: Connection refused.)");
  // The time-out is one of the messages with a text of its own, and that comes first, so the
  // address is left out although it was given.
  EXPECT_EQ(FailureLine("Socket Error # 10060\r\nConnection timed out.", "", "https://svc.example"),
            u"Connection timed out. ( Blocked? )");
  UiStrings.ServiceUnreachable = u"Der \u00DCbersetzungsdienst unter %s war nicht erreichbar.";
  EXPECT_EQ(
      FailureLine(refused, "", "https://svc.example"),
      u"Der \u00DCbersetzungsdienst unter https://svc.example war nicht erreichbar. (Socket Error # 10061: "
      u"Connection refused.)");
}

// The kind of message, not the bytes, selects the path: Done goes through the extraction, Failed
// through the wording of failures. A status line such as the 429 one is therefore shown in full
// when it comes as a failure, while an unknown text that comes as a reply gives only the general
// parse failure.
TEST(TranslationReply, OnlyAReplyIsExtracted) {
  struct Row {
    const char* name;
    TTranslateMessage message;
    std::string bytes;
    WideString translation;
    WideString error;
  };
  // The errors in this table are wide strings, unlike those in the table for ExtractTranslation,
  // so the constant is converted first.
  const WideString failed = AnsiToWide(kParseFailureText);
  const Row rows[] = {
      {"a reply", TTranslateMessage::Done, R"([[["Hallo"]]])", u"Hallo", u""},
      {"a reply that does not parse", TTranslateMessage::Done, "<html>busy</html>", u"", failed},
      {"a mapped message as a reply", TTranslateMessage::Done, "HTTP/1.1 403 Forbidden", u"",
       u"Translate Engine disabled, Please try again later."},
      {"a failure", TTranslateMessage::Failed, "HTTP/1.1 429 Too Many Requests", u"",
       u"HTTP/1.1 429 Too Many Requests"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const TShownOutcome shown = ShownOutcome(r.message, r.bytes);
    // Both fields are checked in every row, so that a failure cannot leave a translation behind,
    // nor a good reply an error.
    EXPECT_EQ(shown.Translation, r.translation);
    EXPECT_EQ(shown.Error, r.error);
  });
}

}  // namespace
}  // namespace tk
