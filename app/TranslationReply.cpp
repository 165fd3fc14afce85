// Decoding the service's reply and extracting the translation from its nested arrays.
#include "app/TranslationReply.h"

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

WideString FailureLine(std::string_view message) {
  WideString text = DecodeReply(message);
  if (text.empty()) text = AnsiToWide(message);
  if (const std::string_view mapped = MappedError(text); !mapped.empty()) return AnsiToWide(mapped);
  WideString line;
  bool lineBreak = false;
  for (const char16_t c : text) {
    if (c == u'\r' || c == u'\n') {
      lineBreak = !line.empty();
      continue;
    }
    if (lineBreak) line += u' ';
    lineBreak = false;
    line += c;
  }
  return line.empty() ? AnsiToWide(kRequestFailureText) : line;
}

TShownOutcome ShownOutcome(TTranslateMessage message, std::string_view bytes) {
  if (message == TTranslateMessage::Failed) return {{}, FailureLine(bytes)};
  TExtractedTranslation reply = ExtractTranslation(DecodeReply(bytes));
  return {std::move(reply.Translation), AnsiToWide(reply.Error)};
}

}  // namespace tk
