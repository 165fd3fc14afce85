// Fuzz target: arbitrary bytes as UTF-16 text through the parser, the writer and path evaluation. Any
// crash, sanitizer report or hang is a finding; results are only checked for consistency, the parse's
// against the state machine's alone among them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json/JsonObject.h"
#include "json/JsonTokenizer.h"
#include "json/JsonWriter.h"
#include "toolkit/base/Endian.h"
#include "toolkit/platform/Utf8.h"

using namespace tk;

static bool HasLongNumber(const WideString& text) {
  int run = 0;
  for (WideChar c : text) {
    run = (c >= u'0' && c <= u'9') ? run + 1 : 0;
    if (run > 4) return true;
  }
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the mode; the rest is read as little-endian UTF-16 units (an odd byte
  // widens), so that both ASCII seeds and any unit reach the parser.
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  WideString text;
  for (std::size_t i = 1; i < size; ++i) {
    if (mode & 1) {
      text.push_back(static_cast<WideChar>(data[i]));
    } else if (i + 1 < size) {
      text.push_back(LoadU16LE(data + i));
      ++i;
    }
  }
  const bool strict = mode & 2;
  const bool partial = mode & 4;
  IJsonObjectPtr v = TJsonObject::ParseText(text, strict, nullptr, 0, nullptr, partial, jkNull);
  // Plain JSON is read without the state machine, which reads the rest: the machine alone reads any
  // text to the same value.
  TJsonTokenizer tokenizer;
  TJsonObject::ParseBuffer(tokenizer, text, -1, strict, nullptr, 0, nullptr, jkNull);
  IJsonObjectPtr byMachine = tokenizer.Level().Current;
  if (tokenizer.Error != jeNone ||
      (!partial && tokenizer.Offset < text.size() && text[tokenizer.Offset] != 0))
    byMachine = nullptr;
  if (!v != !byMachine || (v && (v->KindCode() != byMachine->KindCode() ||
                                 v->ToJsonText(false, true) != byMachine->ToJsonText(false, true))))
    std::abort();
  if (!v) return 0;
  // What the writer produces parses again; after that round the text is stable (the first round may
  // change kinds: a double 2 is written "2.0", which reads back as a currency).
  IJsonObjectPtr again = ParseJson(v->ToJsonText(false, true));
  if (!again) std::abort();
  const WideString written = again->ToJsonText(false, true);
  IJsonObjectPtr third = ParseJson(written);
  if (!third || third->ToJsonText(false, true) != written) std::abort();
  if (v->MeasureText(true, true) != static_cast<Int64>(v->ToJsonText(true, true).size())) std::abort();
  // The UTF-8 sink escapes and encodes in one pass: the same text as the UTF-16 sink's, encoded.
  for (const bool escape : {false, true}) {
    TJsonUtf8WriterString utf8;
    if (v->WriteTo(utf8, true, escape, 0) < 0 ||
        utf8.Text() != platform::UTF8Encode(v->ToJsonText(true, escape)))
      std::abort();
  }
  // The text doubles as a path into the value, read and then written. A stored index may legitimately
  // grow an array to the length limit, which costs seconds under the sanitizers; the unit tests cover
  // that bound, so writes here keep to indices of at most four digits.
  if (mode & 8) {
    v->ValueAt(text);
    IJsonObjectPtr copy = v->DeepCopy();
    if (copy && !HasLongNumber(text)) {
      copy->StoreAt(text, again);
      copy->RemoveAt(text);
      copy->MergeFrom(v, false);
    }
  }
  return 0;
}
