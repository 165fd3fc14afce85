// Decoding the service's reply and extracting the translation from its nested arrays.
#include "app/TranslationReply.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "app/LanguageDocument.h"
#include "app/MyThread.h"
#include "json/JsonArray.h"
#include "json/JsonObject.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// Library messages the worker writes in place of a reply, and what the pane shows for each.
struct TMappedMessage {
  std::u16string_view Message;
  std::string_view Error;
};
constexpr TMappedMessage kMappedMessages[] = {
    {u"Connection Closed Gracefully.", "Internet Connection Closed."},
    {u"Socket Error # 10060\r\nConnection timed out.", "Connection timed out. ( Blocked? )"},
    {u"HTTP/1.1 403 Forbidden", "Translate Engine disabled, Please try again later."},
};

// The error text shown for `text` when it is one of the mapped messages; empty otherwise.
std::string_view MappedError(const WideString& text) {
  for (const TMappedMessage& m : kMappedMessages)
    if (text == m.Message) return m.Error;
  return {};
}

// The TLS library's reason for a handshake whose certificate was refused; the verification's verdict
// stands on the line after it.
constexpr std::u16string_view kCertificateRefused = u"certificate verify failed";
constexpr std::u16string_view kCertificateExpired = u"certificate has expired";
// The TLS library's reason when the service refuses every protocol version the program offers.
constexpr std::u16string_view kVersionRefused = u"alert protocol version";
// A status line a server or proxy answered with, as the HTTP client raises it.
constexpr std::u16string_view kStatusLine = u"HTTP/1.";
// The socket library's message begins with its error code.
constexpr std::u16string_view kSocketError = u"Socket Error # ";
// The socket errors of a connection that could not be made: refused, host down or unreachable, network
// unreachable, and a name that does not resolve. A time-out has its mapped text.
constexpr int kNotReached[] = {10061, 10064, 10065, 10051, 11001, 11002, 11004};

std::vector<WideString> NonEmptyLines(const WideString& text) {
  std::vector<WideString> lines(1);
  for (const char16_t c : text) {
    if (c == u'\r' || c == u'\n') {
      if (!lines.back().empty()) lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The lines as one: a line that ends a sentence is followed by a blank, any other by a colon, so that a
// reason and the verdict after it stay apart ("certificate verify failed: certificate has expired").
WideString Joined(const std::vector<WideString>& lines) {
  WideString line;
  for (const WideString& l : lines) {
    if (!line.empty())
      line += std::u16string_view(u".!?:").find(line.back()) != std::u16string_view::npos ? u" " : u": ";
    line += l;
  }
  return line;
}

// The socket error code a message begins with, or 0.
int SocketErrorCode(const WideString& line) {
  if (line.compare(0, kSocketError.size(), kSocketError) != 0) return 0;
  const AnsiString digits = WideToAnsi(std::u16string_view(line).substr(kSocketError.size()));
  int code = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), code);
  return code;
}

// The status code of a status line ("HTTP/1.1 407 Proxy Authentication Required"), or 0.
int StatusCode(const WideString& line) {
  if (line.compare(0, kStatusLine.size(), kStatusLine) != 0 || line.size() < kStatusLine.size() + 5) return 0;
  const AnsiString digits = WideToAnsi(std::u16string_view(line).substr(kStatusLine.size() + 2, 3));
  int code = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), code);
  return code;
}

// `sentence` with its "%s" replaced by `name`.
WideString Filled(WideString sentence, const AnsiString& name) {
  const size_t at = sentence.find(u"%s");
  if (at != WideString::npos) sentence.replace(at, 2, AnsiToWide(name));
  return sentence;
}

// In the interface language's words, what went wrong; empty when the message is none of those said so.
// A connection that could not be made is the proxy's when there is one, else the service's.
WideString WhatFailed(const std::vector<WideString>& lines, const AnsiString& proxy,
                      const AnsiString& service) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!EndsWith(lines[i], kCertificateRefused)) continue;
    const bool expired = i + 1 < lines.size() && lines[i + 1] == kCertificateExpired;
    return expired ? UiStrings.CertificateExpired : UiStrings.CertificateUntrusted;
  }
  for (const WideString& line : lines)
    if (EndsWith(line, kVersionRefused)) return UiStrings.TlsVersionRefused;
  if (lines.empty()) return {};
  // A proxy asks for its credentials with 407, and says with 502 or 504 that the service behind it did
  // not answer; any other 5xx is the service's own failure. Some proxies answer a wrong password with
  // 401: on the proxy's road that is the proxy's answer, as the service asks no credentials.
  const int status = StatusCode(lines.front());
  if ((status == 407 || status == 401) && !proxy.empty())
    return Filled(UiStrings.ProxyRefusedCredentials, proxy);
  if ((status == 502 || status == 504) && !proxy.empty()) return Filled(UiStrings.ProxyGotNoAnswer, proxy);
  if (status >= 500 && status <= 599) return UiStrings.ServiceFailed;
  const int code = SocketErrorCode(lines.front());
  if (std::find(std::begin(kNotReached), std::end(kNotReached), code) == std::end(kNotReached)) return {};
  if (!proxy.empty()) return Filled(UiStrings.ProxyUnreachable, proxy);
  if (!service.empty()) return Filled(UiStrings.ServiceUnreachable, service);
  return {};
}

// The array `text` parses to (leniently: the first complete value counts), or nil.
IJsonObjectPtr ParseArray(const WideString& text) {
  IJsonObjectPtr value = ParseJson(text);
  return value && value->KindCode() == jkArray ? value : nullptr;
}

}  // namespace

WideString DecodeReply(std::string_view bytes) {
  WideString text;
  return TryUTF8Decode(bytes, text) ? text : WideString();
}

TExtractedTranslation ExtractTranslation(const WideString& text) {
  if (const std::string_view mapped = MappedError(text); !mapped.empty()) return {{}, AnsiString(mapped)};
  const TExtractedTranslation failed{{}, AnsiString(kParseFailureText)};
  const IJsonObjectPtr reply = ParseArray(text);
  if (!reply) return failed;
  // Each level is taken as text and parsed again, so a string holding the segments' JSON text serves too.
  const IJsonObjectPtr segments = ParseArray(reply->ToArray()->ItemText(0));
  if (!segments) return failed;
  TExtractedTranslation result;
  const TJsonArray* list = segments->ToArray();
  for (Longint i = 0; i < list->Length(); ++i) {
    const IJsonObjectPtr segment = ParseArray(list->ItemText(i));
    if (!segment) return failed;
    result.Translation += segment->ToArray()->ItemText(0);
  }
  return result;
}

WideString FailureLine(std::string_view message, const AnsiString& proxy, const AnsiString& service) {
  WideString text = DecodeReply(message);
  if (text.empty()) text = AnsiToWide(message);
  if (const std::string_view mapped = MappedError(text); !mapped.empty()) return AnsiToWide(mapped);
  const std::vector<WideString> lines = NonEmptyLines(text);
  if (lines.empty()) return AnsiToWide(kRequestFailureText);
  const WideString said = WhatFailed(lines, proxy, service);
  return said.empty() ? Joined(lines) : said + u" (" + Joined(lines) + u")";
}

TShownOutcome ShownOutcome(TTranslateMessage message, std::string_view bytes, const AnsiString& proxy,
                           const AnsiString& service) {
  if (message == TTranslateMessage::Failed) return {{}, FailureLine(bytes, proxy, service)};
  TExtractedTranslation reply = ExtractTranslation(DecodeReply(bytes));
  return {std::move(reply.Translation), AnsiToWide(reply.Error)};
}

}  // namespace tk
