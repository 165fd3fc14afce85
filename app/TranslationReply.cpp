// Decoding the service's reply and extracting the translation from its nested arrays.
#include "app/TranslationReply.h"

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
  for (const TMappedMessage& m : kMappedMessages)
    if (text == m.Message) return {{}, AnsiString(m.Error)};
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

}  // namespace tk
