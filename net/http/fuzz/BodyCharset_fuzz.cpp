// Fuzz target: body text in a charset. The first byte chooses the charset name (the table's kinds: UTF-8,
// 16 and 32 bits, single-byte and double-byte code pages, unknown and empty names); the rest is the body,
// read as text in that charset through the decoders behind it, and also sniffed for an XML charset.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "net/http/BodyCharset.h"
#include "net/http/Charsets.h"
#include "toolkit/rtl/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tk;
  static const char* const kCharsets[] = {
      "utf-8",      "UTF-16",       "utf-16be",    "utf-16le",  "utf-32",    "utf-32be",    "utf-7",
      "iso-8859-1", "windows-1251", "koi8-r",      "shift_jis", "euc-jp",    "gb2312",      "big5",
      "euc-kr",     "us-ascii",     "iso-2022-jp", "",          "x-unknown", "windows-1252"};
  if (size < 1) return 0;
  const char* charset = kCharsets[data[0] % std::size(kCharsets)];
  TMemoryStream body;
  if (size > 1) body.WriteBuffer(data + 1, static_cast<Longint>(size - 1));
  body.SetPosition(0);
  (void)ReadTextInCharset(&body, charset);
  body.SetPosition(0);
  (void)SniffXmlCharset(&body);
  return 0;
}
