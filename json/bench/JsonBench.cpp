// Benchmark: parse and write of generated documents of about 20 MB each, as MB/s of their UTF-8 size, and
// the memory their values take, beside a well-known fast C++ JSON library measured in the same run (and, as
// the ceiling, the parse of a SIMD parser that reads into a tape rather than a tree of values). Times
// are medians of the thread's CPU time over five rounds, which a machine shared with other work moves less
// than the best wall-clock time; what each contender makes is freed outside the measured time, into memory
// every contender reuses. The documents are like those services send and programs keep: an array of
// records (Unicode strings with escapes, integers, decimals, doubles), an indented configuration of nested
// named settings, and a document of numbers.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonObject.h"
#include "json/JsonWriter.h"
#include "tests/support/Bench.h"
#include "toolkit/rtl/WideConvert.h"

using namespace tk;
using testsupport::HeapBytesKeptBy;

namespace {

// The median of `rounds` timed rounds after two untimed ones: a contender's first rounds grow the heap to
// what its documents need, page by page, which the rounds after them (and a program that parses reply
// after reply) do not pay; every contender is measured on memory its own work has warmed.
template <class F>
double WarmedSeconds(int rounds, F work) {
  for (int i = 0; i < 2; ++i) work();
  return testsupport::MedianCpuSeconds(rounds, work);
}

// A deterministic array of records like a service would send.
std::string GenerateRecords(size_t targetBytes) {
  std::mt19937 rng(20240601);
  const char* const words[] = {"alpha",
                               ("Gr\xC3\xBC\xC3\x9F"
                                "e"),
                               "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                               "caf\xC3\xA9",
                               "\xF0\x9F\x98\x80",
                               "line\\nbreak",
                               "quote\\\"d",
                               "tab\\t",
                               "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                               "plain",
                               "\\u00e9t\\u00e9"};
  auto word = [&] { return std::string(words[rng() % std::size(words)]); };
  auto sentence = [&] {
    std::string s;
    const int n = int(rng() % 8) + 1;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + word();
    return s;
  };
  std::string doc = "[";
  for (int id = 0; doc.size() < targetBytes; ++id) {
    if (id) doc += ",";
    char number[64];
    doc += "{\"id\":" + std::to_string(id) + ",\"name\":\"" + sentence() + "\"";
    std::snprintf(number, sizeof number, "%d.%02d", int(rng() % 10000), int(rng() % 100));
    doc += ",\"price\":" + std::string(number);
    std::snprintf(number, sizeof number, "%.12g", std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
    doc += ",\"ratio\":" + std::string(number);
    doc += ",\"active\":" + std::string(rng() % 2 ? "true" : "false") + ",\"note\":null,\"tags\":[";
    for (int t = 0, n = int(rng() % 5); t < n; ++t) doc += (t ? ",\"" : "\"") + word() + "\"";
    doc += "],\"segments\":[";
    for (int s = 0, n = int(rng() % 4) + 1; s < n; ++s)
      doc += (s ? ",[\"" : "[\"") + sentence() + "\",\"" + sentence() + "\",null," +
             std::to_string(rng() % 100) + "]";
    doc += "],\"meta\":{\"level\":" + std::to_string(rng() % 7) + ",\"path\":{\"a\":[1,2,3],\"b\":{\"c\":\"" +
           word() + "\"}}}}";
  }
  return doc + "]";
}

// An indented configuration: sections of named settings, nested a few levels, mostly short strings.
std::string GenerateConfig(size_t targetBytes) {
  std::mt19937 rng(20240602);
  const char* const values[] = {"enabled",
                                "C:\\\\Program Files\\\\Zelmo",
                                "https://example.test/api/v2",
                                "\xC3\xA9t\xC3\xA9",
                                "\xE4\xB8\xAD\xE6\x96\x87",
                                "utf-8",
                                "0.0.0.0"};
  std::string doc = "{\n";
  for (int section = 0; doc.size() < targetBytes; ++section) {
    doc += (section ? ",\n" : "") + std::string("  \"section") + std::to_string(section) + "\": {\n";
    const int settings = int(rng() % 12) + 4;
    for (int i = 0; i < settings; ++i) {
      doc += "    \"setting_" + std::to_string(i) + "\": ";
      switch (rng() % 4) {
        case 0:
          doc += std::to_string(rng() % 65536);
          break;
        case 1:
          doc += rng() % 2 ? "true" : "false";
          break;
        case 2:
          doc += "{\n      \"name\": \"" + std::string(values[rng() % std::size(values)]) +
                 "\",\n      \"retries\": " + std::to_string(rng() % 10) + "\n    }";
          break;
        default:
          doc += "\"" + std::string(values[rng() % std::size(values)]) + "\"";
          break;
      }
      doc += i + 1 < settings ? ",\n" : "\n";
    }
    doc += "  }";
  }
  return doc + "\n}";
}

// Numbers: rows of integers, decimals and doubles, as measurements or coordinates come.
std::string GenerateNumbers(size_t targetBytes) {
  std::mt19937 rng(20240603);
  std::string doc = "[";
  char number[64];
  for (int row = 0; doc.size() < targetBytes; ++row) {
    doc += row ? ",[" : "[";
    for (int i = 0; i < 8; ++i) {
      if (i % 3 == 0)
        std::snprintf(number, sizeof number, "%d", int(rng() % 2000000) - 1000000);
      else if (i % 3 == 1)
        std::snprintf(number, sizeof number, "%d.%02d", int(rng() % 100000), int(rng() % 100));
      else
        std::snprintf(number, sizeof number, "%.15g", std::uniform_real_distribution<double>(-1e3, 1e3)(rng));
      doc += (i ? "," : "") + std::string(number);
    }
    doc += "]";
  }
  return doc + "]";
}

void Measure(const char* name, const std::string& utf8) {
  const double mb = double(utf8.size()) / (1 << 20);
  const int rounds = 5;
  std::printf("-- %s: %.1f MB UTF-8\n", name, mb);

  // The reference.
  size_t refItems = 0;
  const double refParse = WarmedSeconds(rounds, [&] {
    auto d = std::make_unique<rapidjson::Document>();
    d->Parse(utf8.c_str(), utf8.size());
    refItems = d->IsArray() ? d->Size() : d->MemberCount();
    return d;
  });
  // The ceiling: what the fastest parsers reach, reading 64 bytes a step into a tape its parser keeps from
  // document to document, where ours and the reference make values a program can change.
  simdjson::dom::parser ceilingParser;
  const simdjson::padded_string padded(utf8);
  const double ceilingParse = WarmedSeconds(rounds, [&] {
    simdjson::dom::element root;
    if (ceilingParser.parse(padded).get(root) != simdjson::SUCCESS)
      std::printf("the ceiling's parse failed\n");
  });
  rapidjson::Document refDoc;
  refDoc.Parse(utf8.c_str(), utf8.size());
  size_t refBytes = 0;
  const double refWrite = WarmedSeconds(rounds, [&] {
    auto buffer = std::make_unique<rapidjson::StringBuffer>();
    rapidjson::Writer<rapidjson::StringBuffer> writer(*buffer);
    refDoc.Accept(writer);
    refBytes = buffer->GetSize();
    return buffer;
  });
  // Writing into a buffer kept from round to round: the page faults of a fresh buffer (which weigh
  // twice as much for UTF-16 text) out of the measure.
  rapidjson::StringBuffer refBuffer;
  const double refWriteReused = WarmedSeconds(rounds, [&] {
    refBuffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer> writer(refBuffer);
    refDoc.Accept(writer);
  });

  // Ours, as the application uses it: UTF-8 decoded, then parsed; and the parse alone.
  const WideString text = UTF8Decode(utf8);
  Longint items = 0;
  auto count = [](const IJsonObjectPtr& v) {
    return v->KindCode() == jkArray ? v->ToArray()->Length() : Longint(v->ToObjectTable()->Count());
  };
  const double decodeParse = WarmedSeconds(rounds, [&] {
    IJsonObjectPtr v = ParseJson(UTF8Decode(utf8));
    items = count(v);
    return v;
  });
  const double parse = WarmedSeconds(rounds, [&] {
    IJsonObjectPtr v = ParseJson(text);
    items = count(v);
    return v;
  });
  IJsonObjectPtr value = ParseJson(text);
  size_t units = 0;
  const double write = WarmedSeconds(rounds, [&] {
    WideString written = value->ToJsonText(false, false);
    units = written.size();
    return written;
  });
  TJsonWriterString sink;
  const double writeReused = WarmedSeconds(rounds, [&] {
    sink.ResetOutput();
    value->WriteTo(sink, false, false, 0);
  });
  // UTF-8 text, as a program sends or saves it: the sink that encodes as it is written.
  size_t utf8Bytes = 0;
  const double writeUtf8 = WarmedSeconds(rounds, [&] {
    auto utf8Sink = std::make_unique<TJsonUtf8WriterString>();
    value->WriteTo(*utf8Sink, false, false, 0);
    utf8Bytes = utf8Sink->Text().size();
    return utf8Sink;
  });

  if (size_t(items) != refItems) std::printf("item counts differ: %d and %zu\n", items, refItems);
  TJsonUtf8WriterString utf8Sink;
  value->WriteTo(utf8Sink, false, false, 0);
  if (utf8Sink.Text() != UTF8Encode(value->ToJsonText(false, false))) std::printf("UTF-8 texts differ\n");
  auto row = [&](const char* what, double seconds, double reference) {
    std::printf("%-34s %8.1f MB/s   %5.2fx the reference\n", what, mb / seconds, seconds / reference);
  };
  std::printf("%-34s %8.1f MB/s\n", "reference parse", mb / refParse);
  std::printf("%-34s %8.1f MB/s   (%zu bytes)\n", "reference write", mb / refWrite, refBytes);
  row(("ceiling parse (SIMD " + simdjson::get_active_implementation()->name() + ")").c_str(), ceilingParse,
      refParse);
  row("ParseJson (UTF-16 text)", parse, refParse);
  row("UTF-8 decode + ParseJson", decodeParse, refParse);
  row("ToJsonText", write, refWrite);
  row("WriteTo, UTF-8 string sink", writeUtf8, refWrite);
  std::printf("%-34s %8.1f MB/s\n", "reference write, reused buffer", mb / refWriteReused);
  row("WriteTo, reused string sink", writeReused, refWriteReused);
  std::printf("(%zu UTF-16 units written, %zu bytes of UTF-8)\n", units, utf8Bytes);

  const size_t refMemory = HeapBytesKeptBy([&] {
    auto d = std::make_unique<rapidjson::Document>();
    d->Parse(utf8.c_str(), utf8.size());
    return d;
  });
  const size_t memory = HeapBytesKeptBy([&] { return ParseJson(text); });
  std::printf("%-34s %8.1f MB\n", "reference document memory", double(refMemory) / (1 << 20));
  std::printf("%-34s %8.1f MB   %5.2fx the reference\n", "parsed value memory", double(memory) / (1 << 20),
              double(memory) / double(refMemory));
}

}  // namespace

int main() {
  testsupport::KeepFreedMemoryWarm();
  Measure("records", GenerateRecords(20 << 20));
  Measure("configuration", GenerateConfig(20 << 20));
  Measure("numbers", GenerateNumbers(20 << 20));
  return 0;
}
