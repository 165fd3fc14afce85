// Benchmark: parse and write of generated documents of about 20 MB each, as MB/s of their UTF-8 size, and
// the memory their values take, beside a well-known fast C++ JSON library measured in the same run (and, as
// the ceiling, the parse of a SIMD parser that reads into a tape rather than a tree of values). Times
// are medians of the thread's CPU time over several rounds, which a machine shared with other work moves
// less than the best wall-clock time. A parse is timed with the freeing of what it made, as a program pays
// for both with every document it reads; the parse alone stands beside it. The reference's default number
// parse may be off by a unit in the last place, ours is exact: its full-precision mode is a second
// reference, with a row of its own. The documents are like those services
// send and programs keep, made from fixed seeds: an array of records (Unicode strings with escapes,
// integers, decimals, doubles, nested arrays and objects), an indented configuration of deeply nested
// named settings with short strings, and a document of numbers whose doubles mostly need 16 or 17
// significant digits. Each has a multilingual twin, its names and text outside ASCII (Cyrillic, Greek,
// CJK, Arabic, accented Latin, emoji), which costs a UTF-8 decoder and a string parser more per byte.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonObject.h"
#include "json/JsonWriter.h"
#include "tests/support/Bench.h"
#include "toolkit/rtl/WideConvert.h"

using namespace tk;
using testsupport::HeapBytesKeptBy;

namespace {

using testsupport::CpuSecondsInTurns;
using testsupport::Median;
using testsupport::RoundRatios;

// Text outside ASCII for the multilingual twins, in names and values.
const char* const kMultilingualWords[] = {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // Cyrillic
                                          "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5",          // Greek
                                          "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",              // Japanese
                                          "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",              // Chinese
                                          "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",          // Arabic
                                          "Gr\xC3\xBC\xC3\x9F\xC3\xA9",
                                          "\xF0\x9F\x98\x80\xF0\x9F\x8C\x8D",
                                          "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"};  // Korean

// The name `ascii` of a document, or in a twin the same name with a word of another script before it.
std::string Name(const char* ascii, bool multilingual, unsigned pick) {
  if (!multilingual) return ascii;
  return std::string(kMultilingualWords[pick % std::size(kMultilingualWords)]) + "_" + ascii;
}

// A deterministic array of records like a service would send.
std::string GenerateRecords(size_t targetBytes, bool multilingual) {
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
  auto word = [&] {
    return std::string(multilingual ? kMultilingualWords[rng() % std::size(kMultilingualWords)]
                                    : words[rng() % std::size(words)]);
  };
  auto key = [&](const char* name) { return "\"" + Name(name, multilingual, unsigned(name[0])) + "\":"; };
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
    doc += "{" + key("id") + std::to_string(id) + "," + key("name") + "\"" + sentence() + "\"";
    std::snprintf(number, sizeof number, "%d.%02d", int(rng() % 10000), int(rng() % 100));
    doc += "," + key("price") + std::string(number);
    std::snprintf(number, sizeof number, "%.12g", std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
    doc += "," + key("ratio") + std::string(number);
    doc += "," + key("active") + std::string(rng() % 2 ? "true" : "false") + "," + key("note") + "null," +
           key("tags") + "[";
    for (int t = 0, n = int(rng() % 5); t < n; ++t) doc += (t ? ",\"" : "\"") + word() + "\"";
    doc += "]," + key("segments") + "[";
    for (int s = 0, n = int(rng() % 4) + 1; s < n; ++s)
      doc += (s ? ",[\"" : "[\"") + sentence() + "\",\"" + sentence() + "\",null," +
             std::to_string(rng() % 100) + "]";
    doc += "]," + key("meta") + "{" + key("level") + std::to_string(rng() % 7) + "," + key("path") + "{" +
           key("a") + "[1,2,3]," + key("b") + "{" + key("c") + "\"" + word() + "\"}}}}";
  }
  return doc + "]";
}

// An indented configuration: sections of named settings, groups nested up to six levels deep in them,
// mostly short strings.
std::string GenerateConfig(size_t targetBytes, bool multilingual) {
  std::mt19937 rng(20240602);
  const char* const values[] = {"enabled",
                                "C:\\\\Program Files\\\\Zelmo",
                                "https://example.test/api/v2",
                                "\xC3\xA9t\xC3\xA9",
                                "\xE4\xB8\xAD\xE6\x96\x87",
                                "utf-8",
                                "0.0.0.0",
                                "en",
                                "dark",
                                "auto"};
  std::string doc;
  // A group of settings at `depth` (1 for a section), indented by two spaces a level.
  auto group = [&](auto& self, int depth) -> void {
    const std::string indent(size_t(depth) * 2, ' ');
    doc += "{\n";
    const int settings = int(rng() % 8) + 3;
    for (int i = 0; i < settings; ++i) {
      doc += indent + "  \"" + Name("setting", multilingual, unsigned(i)) + "_" + std::to_string(i) + "\": ";
      const unsigned kind = rng() % 8;
      if (kind < 2 && depth < 6) {
        self(self, depth + 1);
      } else if (kind == 2) {
        doc += std::to_string(rng() % 65536);
      } else if (kind == 3) {
        doc += rng() % 2 ? "true" : "false";
      } else {
        const unsigned pick = rng();
        doc += "\"" +
               std::string(multilingual ? kMultilingualWords[pick % std::size(kMultilingualWords)]
                                        : values[pick % std::size(values)]) +
               "\"";
      }
      doc += i + 1 < settings ? ",\n" : "\n";
    }
    doc += indent + "}";
  };
  doc = "{\n";
  for (int section = 0; doc.size() < targetBytes; ++section) {
    doc += (section ? ",\n" : "") + std::string("  \"") + Name("section", multilingual, unsigned(section)) +
           std::to_string(section) + "\": ";
    group(group, 1);
  }
  return doc + "\n}";
}

// Numbers: rows of measurements or coordinates, mostly doubles written in the shortest form that reads
// back exactly (16 or 17 significant digits for most), with an integer and a short decimal per row. In
// the twin a row is a named place, its numbers named too.
std::string GenerateNumbers(size_t targetBytes, bool multilingual) {
  std::mt19937_64 rng(20240603);
  std::string doc = "[";
  char number[64];
  for (int row = 0; doc.size() < targetBytes; ++row) {
    doc += row ? "," : "";
    if (multilingual) {
      const unsigned pick = unsigned(rng());
      doc += "{\"" + Name("place", true, pick) + "\":\"" +
             kMultilingualWords[(pick >> 8) % std::size(kMultilingualWords)] + "\",\"" +
             Name("values", true, unsigned(row)) + "\":";
    }
    doc += "[";
    for (int i = 0; i < 8; ++i) {
      if (i == 0) {
        std::snprintf(number, sizeof number, "%d", int(rng() % 2000000) - 1000000);
      } else if (i == 1) {
        std::snprintf(number, sizeof number, "%d.%02d", int(rng() % 100000), int(rng() % 100));
      } else {
        const double scale = i % 2 ? 1e3 : 1e-2;
        const double value = std::uniform_real_distribution<double>(-scale, scale)(rng);
        *std::to_chars(number, number + sizeof number - 1, value).ptr = 0;
      }
      doc += (i ? "," : "") + std::string(number);
    }
    doc += multilingual ? "]}" : "]";
  }
  return doc + "]";
}

// The heap memory a parsed document keeps, ours beside the reference's.
void MeasureMemory(const std::string& utf8, const WideString& text) {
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

void Measure(const char* name, const std::string& utf8) {
  const double mb = double(utf8.size()) / (1 << 20);
  const int rounds = 9;
  std::printf("-- %s: %.1f MB UTF-8\n", name, mb);

  // The reference in both its modes, its parse and freeing timed as one (a lambda that returns nothing
  // frees within the timing), and the parse alone (what is returned is freed after the clock stops).
  size_t refItems = 0;
  auto refParse = [&](auto flags) {
    auto d = std::make_unique<rapidjson::Document>();
    d->Parse<decltype(flags)::value>(utf8.c_str(), utf8.size());
    refItems = d->IsArray() ? d->Size() : d->MemberCount();
    return d;
  };
  using Default = std::integral_constant<unsigned, rapidjson::kParseDefaultFlags>;
  using Exact = std::integral_constant<unsigned, rapidjson::kParseFullPrecisionFlag>;
  // The ceiling: what the fastest parsers reach, reading 64 bytes a step into a tape its parser keeps from
  // document to document, where ours and the reference make values a program can change.
  simdjson::dom::parser ceilingParser;
  const simdjson::padded_string padded(utf8);
  // Ours, as the application uses it: UTF-8 decoded, then parsed, then freed; the parse alone; and the
  // parse of UTF-16 text, without the decoding.
  const WideString text = UTF8Decode(utf8);
  Longint items = 0;
  auto count = [](const IJsonObjectPtr& v) {
    return v->KindCode() == jkArray ? v->ToArray()->Length() : Longint(v->ToObjectTable()->Count());
  };
  auto decodeParse = [&] {
    IJsonObjectPtr v = ParseJson(UTF8Decode(utf8));
    items = count(v);
    return v;
  };
  enum { kRef, kExact, kCeiling, kOurs, kRefAlone, kOursAlone, kUtf16 };
  const auto parse = CpuSecondsInTurns(
      rounds, [&] { refParse(Default()); }, [&] { refParse(Exact()); },
      [&] {
        simdjson::dom::element root;
        if (ceilingParser.parse(padded).get(root) != simdjson::SUCCESS)
          std::printf("the ceiling's parse failed\n");
      },
      [&] { decodeParse(); }, [&] { return refParse(Default()); }, decodeParse,
      [&] {
        IJsonObjectPtr v = ParseJson(text);
        items = count(v);
      });

  // The writes, each of a fresh buffer and of one kept from round to round: the page faults of a fresh
  // buffer (which weigh twice as much for UTF-16 text) out of the measure.
  rapidjson::Document refDoc;
  refDoc.Parse(utf8.c_str(), utf8.size());
  size_t refBytes = 0;
  rapidjson::StringBuffer refBuffer;
  IJsonObjectPtr value = ParseJson(text);
  size_t units = 0;
  TJsonWriterString sink;
  // UTF-8 text, as a program sends or saves it: the sink that encodes as it is written.
  size_t utf8Bytes = 0;
  enum { kRefWrite, kWrite, kWriteUtf8, kRefReused, kReused };
  const auto write = CpuSecondsInTurns(
      rounds,
      [&] {
        auto buffer = std::make_unique<rapidjson::StringBuffer>();
        rapidjson::Writer<rapidjson::StringBuffer> writer(*buffer);
        refDoc.Accept(writer);
        refBytes = buffer->GetSize();
        return buffer;
      },
      [&] {
        WideString written = value->ToJsonText(false, false);
        units = written.size();
        return written;
      },
      [&] {
        auto utf8Sink = std::make_unique<TJsonUtf8WriterString>();
        value->WriteTo(*utf8Sink, false, false, 0);
        utf8Bytes = utf8Sink->Text().size();
        return utf8Sink;
      },
      [&] {
        refBuffer.Clear();
        rapidjson::Writer<rapidjson::StringBuffer> writer(refBuffer);
        refDoc.Accept(writer);
      },
      [&] {
        sink.ResetOutput();
        value->WriteTo(sink, false, false, 0);
      });

  if (size_t(items) != refItems) std::printf("item counts differ: %d and %zu\n", items, refItems);
  TJsonUtf8WriterString utf8Sink;
  value->WriteTo(utf8Sink, false, false, 0);
  if (utf8Sink.Text() != UTF8Encode(value->ToJsonText(false, false))) std::printf("UTF-8 texts differ\n");
  // A contender's speed by its median round, and its ratio to the one it is set beside: the median of the
  // rounds' ratios, with their range.
  auto row = [&](const char* what, const std::vector<double>& seconds, const std::vector<double>& reference,
                 const char* beside) {
    const testsupport::TRatio r = RoundRatios(seconds, reference);
    std::printf("%-34s %8.1f MB/s   %5.2fx %s (%.2f-%.2f)\n", what, mb / Median(seconds), r.median, beside,
                r.least, r.most);
  };
  auto alone = [&](const char* what, const std::vector<double>& seconds) {
    std::printf("%-34s %8.1f MB/s\n", what, mb / Median(seconds));
  };
  alone("reference parse + free", parse[kRef]);
  row("reference parse alone", parse[kRefAlone], parse[kRef], "the reference");
  alone("reference full-precision + free", parse[kExact]);
  std::printf("%-34s %8.1f MB/s   (%zu bytes)\n", "reference write", mb / Median(write[kRefWrite]), refBytes);
  row(("ceiling parse (SIMD " + simdjson::get_active_implementation()->name() + ")").c_str(), parse[kCeiling],
      parse[kRef], "the reference");
  row("UTF-8 decode + ParseJson + free", parse[kOurs], parse[kRef], "the reference");
  row("", parse[kOurs], parse[kExact], "full precision");
  row("UTF-8 decode + ParseJson alone", parse[kOursAlone], parse[kRefAlone], "the reference");
  row("ParseJson (UTF-16 text) + free", parse[kUtf16], parse[kRef], "the reference");
  row("ToJsonText", write[kWrite], write[kRefWrite], "the reference");
  row("WriteTo, UTF-8 string sink", write[kWriteUtf8], write[kRefWrite], "the reference");
  alone("reference write, reused buffer", write[kRefReused]);
  row("WriteTo, reused string sink", write[kReused], write[kRefReused], "the reference");
  std::printf("(%zu UTF-16 units written, %zu bytes of UTF-8)\n", units, utf8Bytes);
  MeasureMemory(utf8, text);
}

// The documents measured, each beside its multilingual twin.
const struct {
  const char* name;
  std::string (*generate)(size_t, bool);
  bool multilingual;
} kDocuments[] = {
    {"records", GenerateRecords, false},      {"records, multilingual", GenerateRecords, true},
    {"configuration", GenerateConfig, false}, {"configuration, multilingual", GenerateConfig, true},
    {"numbers", GenerateNumbers, false},      {"numbers, multilingual", GenerateNumbers, true}};

// One UTF-8 decode, parse and free of the document named (or the reference's parse and free with
// "--reference-once"), nothing else: for counting instructions (valgrind --tool=callgrind), which a loaded
// machine does not change.
int ParseOnce(const std::string& name, bool reference) {
  for (const auto& [documentName, generate, multilingual] : kDocuments) {
    if (name != documentName) continue;
    const std::string utf8 = generate(20 << 20, multilingual);
    if (reference) {
      rapidjson::Document d;
      d.Parse(utf8.c_str(), utf8.size());
      return d.HasParseError();
    }
    return ParseJson(UTF8Decode(utf8)) ? 0 : 1;
  }
  std::printf("no document named %s\n", name.c_str());
  return 2;
}

// Twenty writes of the document named through the UTF-8 sink, nothing else timed beside them: for a
// profile of the write (perf record), which the parses of the full run would drown.
int WriteUtf8Repeatedly(const std::string& name) {
  for (const auto& [documentName, generate, multilingual] : kDocuments) {
    if (name != documentName) continue;
    const IJsonObjectPtr value = ParseJson(UTF8Decode(generate(20 << 20, multilingual)));
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
      const auto start = testsupport::ThreadCpuClock::now();
      TJsonUtf8WriterString sink;
      value->WriteTo(sink, false, false, 0);
      if (sink.Text().empty()) return 1;
      ms.push_back(
          std::chrono::duration<double, std::milli>(testsupport::ThreadCpuClock::now() - start).count());
    }
    std::printf("%.2f ms a write (median of 20)\n", Median(ms));
    return 0;
  }
  std::printf("no document named %s\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "--parse-once" || mode == "--reference-once")
    return ParseOnce(argv[2], mode == "--reference-once");
  testsupport::KeepFreedMemoryWarm();
  if (mode == "--write-utf8") return WriteUtf8Repeatedly(argv[2]);
  // One argument: the document of that name alone.
  const std::string only = argc == 2 ? argv[1] : "";
  for (const auto& [name, generate, multilingual] : kDocuments)
    if (only.empty() || only == name) Measure(name, generate(20 << 20, multilingual));
  return 0;
}
