// Benchmark: loading and saving generated documents of 20 to 30 MB, in MB/s, and the memory a loaded
// document takes, beside libxml2 and pugixml in the same run: the catalogue of records the program's own
// files are like, a document heavy with attributes (elements of five to nine), one mostly of text and one
// of small elements nested five to eight deep, made from fixed seeds. Times are medians of several runs
// in the thread's CPU time, so that a machine other work shares weighs less on them. A load is timed
// with the freeing of its document, as a program pays for both, and alone beside it; freed memory stays
// with the process, so that every contender starts each run on memory its own work has warmed.
// With "--default-allocator" freed memory goes back to the system as the C library's allocator does by
// default (large blocks unmapped when freed, the heap's top trimmed). A document's name after the options
// ("catalogue", "attribute-heavy", "text", "nested", or "bare" for the loads without a mark) measures
// that one alone.
// With "--load-once [NAME]" it only loads each document (or the one named) once with our parser, for counting
// instructions (valgrind --tool=callgrind), which a loaded machine does not change.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/Bench.h"
#include "toolkit/rtl/MemoryStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodePool.h"
#include "xml/XmlStringStream.h"

namespace {

using namespace tk;

constexpr size_t kDocumentSize = 20'000'000;
constexpr size_t kAttributeHeavySize = 30'000'000;
constexpr int kRuns = 7;

const char* const kHeader = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A document's text begun with the header and `opening`, with room for all of it: a document made by
// growing a string would free blocks as large as itself, which leads the C library's allocator to keep
// freed memory from then on (see --default-allocator).
std::string Started(std::string_view opening, size_t size = kDocumentSize) {
  std::string s;
  s.reserve(size + 65536);
  s.append(kHeader).append(opening);
  return s;
}

// A catalogue of records much like real data files: attributes, nested elements, escaped text, some
// non-ASCII text, comments, CR LF line breaks and indentation; UTF-8 with a byte order mark.
std::string MakeCatalogue() {
  std::string s = Started("<catalog>\r\n");
  for (unsigned i = 0; s.size() < kDocumentSize; ++i) {
    s += "  <record id=\"r" + std::to_string(i) + "\" kind=\"" + (i % 3 ? "book" : "map") + "\" year=\"" +
         std::to_string(1900 + i % 120) + "\">\r\n";
    s += "    <title>Title number " + std::to_string(i) + " &amp; friends</title>\r\n";
    s += "    <author first=\"Ana\" last=\"Mu\xC3\xB1oz\">Ana Mu\xC3\xB1oz</author>\r\n";
    s += "    <price currency=\"EUR\">" + std::to_string(i % 97) + ".50</price>\r\n";
    s += "    <summary>A fairly long line of text that describes the record, with &lt;markup&gt; and "
         "caf\xC3\xA9 cr\xC3\xA8me and \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E in it.</summary>\r\n";
    if (i % 10 == 0) s += "    <!-- checked -->\r\n";
    s += "    <tags><tag>a</tag><tag>b</tag><tag>c</tag></tags>\r\n";
    s += "  </record>\r\n";
  }
  s += "</catalog>\r\n";
  return s;
}

// Map data, about 30 MB: points with nine attributes each, and under each point a few empty elements of
// five to seven attributes (references, roles, keys and values), LF line breaks.
std::string MakeAttributeHeavy() {
  std::mt19937 rng(20240611);
  std::string s = Started("<map version=\"0.6\" generator=\"survey\">\n", kAttributeHeavySize);
  const char* const keys[] = {"name", "amenity", "opening_hours", "addr:street", "wheelchair"};
  const char* const values[] = {"Caf\xC3\xA9 M\xC3\xBCller &amp; S\xC3\xB6hne", "restaurant",
                                "Mo-Fr 08:00-18:00",
                                ("Hauptstra\xC3\x9F"
                                 "e"),
                                "yes"};
  const char* const roles[] = {"outer", "inner", "stop", "platform", ""};
  for (unsigned i = 0; s.size() < kAttributeHeavySize; ++i) {
    s += " <node id=\"" + std::to_string(100000000 + i * 7) + "\" lat=\"52." +
         std::to_string(5170365 + rng() % 99999) + "\" lon=\"13." + std::to_string(3888599 + rng() % 99999) +
         "\" version=\"" + std::to_string(1 + rng() % 9) + "\" timestamp=\"2021-0" +
         std::to_string(1 + rng() % 9) + "-12T10:2" + std::to_string(rng() % 10) + ":00Z\" changeset=\"" +
         std::to_string(4000000 + i / 5) + "\" user=\"mapper" + std::to_string(rng() % 313) + "\" uid=\"" +
         std::to_string(rng() % 313 + 1000) + "\" visible=\"true\">\n";
    for (unsigned k = 0, n = 1 + rng() % 5; k < n; ++k) {
      s += "  <tag k=\"" + std::string(keys[k]) + "\" v=\"" + values[rng() % 5] + "\" ref=\"" +
           std::to_string(rng() % 1000000) + "\" role=\"" + roles[rng() % 5] + "\" seq=\"" +
           std::to_string(k);
      if (rng() % 2) s += "\" source=\"survey\" checked=\"2021-03-0" + std::to_string(1 + rng() % 9);
      s += "\"/>\n";
    }
    s += " </node>\n";
  }
  s += "</map>\n";
  return s;
}

// A book: long paragraphs of running text with some inline markup, entity references and non-ASCII text.
std::string MakeText() {
  std::string s = Started("<book>\n");
  const std::string sentence =
      "The river ran past the old mill &amp; the bridge, where the children of the village "
      "gathered every evening to watch the boats go by; na\xC3\xAFve caf\xC3\xA9 talk filled the air. ";
  for (unsigned i = 0; s.size() < kDocumentSize; ++i) {
    s += "<chapter n=\"" + std::to_string(i) + "\">\n<title>Chapter " + std::to_string(i) + "</title>\n";
    for (int p = 0; p < 12; ++p) {
      s += "<p>";
      for (int k = 0; k < 6; ++k) s += sentence;
      if (p % 4 == 0) s += "It was <em>not</em> the last time. ";
      s += "</p>\n";
    }
    s += "</chapter>\n";
  }
  s += "</book>\n";
  return s;
}

// Trees of small elements nested five to eight deep, two to four children a level, names, a short
// attribute now and then and short values, compact (no layout text).
std::string MakeNested() {
  std::mt19937 rng(20240612);
  std::string s = Started("<tree>");
  const char* const names[] = {"g", "item", "entry", "row", "node"};
  auto subtree = [&](auto& self, int depth, int deepest) -> void {
    if (depth == deepest) {
      if (rng() % 4 == 0) {
        s += "<w/>";
      } else {
        s += "<v>" + std::to_string(rng() % 100000) + "</v>";
      }
      return;
    }
    const std::string name = names[depth % std::size(names)];
    s += "<" + name + (rng() % 3 == 0 ? " n=\"" + std::to_string(rng() % 100) + "\">" : ">");
    for (unsigned c = 0, n = 2 + rng() % 3; c < n; ++c) self(self, depth + 1, deepest);
    s += "</" + name + ">";
  };
  while (s.size() < kDocumentSize) subtree(subtree, 0, 5 + int(rng() % 4));
  s += "</tree>";
  return s;
}

// The bytes of a file as a stream reads them, without a copy of their own (as a file stream gives
// them, through the document's read buffer, where a memory stream is read in place).
class TFileLikeStream : public TStream {
 public:
  explicit TFileLikeStream(const std::string& bytes) : bytes_(bytes) {}
  Longint Read(void* buffer, Longint count) override {
    const size_t n = std::min(static_cast<size_t>(std::max<Longint>(count, 0)), bytes_.size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<Longint>(n);
  }
  Longint Write(const void*, Longint) override { return 0; }
  using TStream::Seek;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    const auto at = SeekBase(origin, static_cast<Int64>(pos_), static_cast<Int64>(bytes_.size()));
    pos_ = static_cast<size_t>(std::clamp<Int64>(*at + offset, 0, static_cast<Int64>(bytes_.size())));
    return static_cast<Int64>(pos_);
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

struct TContender {
  const char* name;
  double loadFree, load, save;  // seconds
  size_t memory;                // bytes a loaded document keeps
  double freshPages;            // bytes of pages first touched by a load and free, after the timed ones
};

// The bytes of pages that one more load and free of `load` touches for the first time (the pages the
// process had given back to the system and takes again).
template <class F>
double FreshPageBytes(F load) {
  rusage before, after;
  getrusage(RUSAGE_THREAD, &before);
  load();
  getrusage(RUSAGE_THREAD, &after);
  return double(after.ru_minflt - before.ru_minflt) * double(sysconf(_SC_PAGESIZE));
}

// The load and freeing of a document timed as one (a program frees every document it loads), and the
// load alone, of `load`.
template <class F>
std::pair<double, double> LoadSeconds(F load) {
  using testsupport::MedianCpuSeconds;
  return {MedianCpuSeconds(kRuns, [&] { load(); }), MedianCpuSeconds(kRuns, load)};
}

void Report(const std::string& text, const TContender& ours, const TContender& peer) {
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf(
      "  %-8s load+free %7.1f MB/s (ours %5.2fx)  load %7.1f MB/s (ours %5.2fx)  save %7.1f MB/s (ours "
      "%5.2fx)"
      "  memory %5.1fx the file  fresh pages %5.2fx the file\n",
      peer.name, mb / peer.loadFree, ours.loadFree / peer.loadFree, mb / peer.load, ours.load / peer.load,
      mb / peer.save, ours.save / peer.save, double(peer.memory) / double(text.size()),
      peer.freshPages / double(text.size()));
}

// The heap bytes that our document made by `load` takes, the blocks it took from those freed documents
// left included.
template <class F>
size_t OurDocumentBytes(F load) {
  const size_t kept = TXmlNodePool::KeptBytes();
  std::unique_ptr<TXmlDocument> doc;
  const size_t heap = testsupport::HeapBytesKeptBy([&] {
    doc = load();
    return 0;
  });
  return heap + (kept - TXmlNodePool::KeptBytes());
}

// Loads and saves `text` with each contender; returns our loaded document.
std::unique_ptr<TXmlDocument> Measure(const char* name, const std::string& text) {
  using testsupport::HeapBytesKeptBy;
  using testsupport::MedianCpuSeconds;

  auto loadOurs = [&] {
    auto doc = std::make_unique<TXmlDocument>();
    doc->InternalUtf8 = true;
    TXmlStringStream in(text);
    doc->LoadFromStream(&in);
    return doc;
  };
  // The same bytes read as a file is: no copy of the whole input that the allocator would have to make
  // room for (with a memory stream every contender copies it; pugixml copies it too).
  auto loadOursAsFile = [&] {
    auto doc = std::make_unique<TXmlDocument>();
    doc->InternalUtf8 = true;
    TFileLikeStream in(text);
    doc->LoadFromStream(&in);
    return doc;
  };
  const double asFileLoadFree = MedianCpuSeconds(kRuns, [&] { loadOursAsFile(); });
  const double asFileFresh = FreshPageBytes(loadOursAsFile);
  auto doc = loadOurs();
  size_t saved = 0;
  const auto [oursLoadFree, oursLoad] = LoadSeconds(loadOurs);
  const double oursFresh = FreshPageBytes(loadOurs);
  TContender ours{"ours",
                  oursLoadFree,
                  oursLoad,
                  MedianCpuSeconds(kRuns,
                                   [&] {
                                     doc->FileEncoding = tcUtf8;
                                     auto out = std::make_unique<TMemoryStream>();
                                     doc->SaveToStream(out.get());
                                     saved = static_cast<size_t>(out->Size());
                                     return out;
                                   }),
                  OurDocumentBytes(loadOurs),
                  oursFresh};

  auto loadLibxml2 = [&] {
    return std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
  };
  const auto parsed = loadLibxml2();
  size_t xmlSaved = 0;
  const auto [libxml2LoadFree, libxml2Load] = LoadSeconds(loadLibxml2);
  const double libxml2Fresh = FreshPageBytes(loadLibxml2);
  TContender libxml2{"libxml2",
                     libxml2LoadFree,
                     libxml2Load,
                     MedianCpuSeconds(kRuns,
                                      [&] {
                                        xmlChar* out = nullptr;
                                        int size = 0;
                                        xmlDocDumpMemoryEnc(parsed.get(), &out, &size, "UTF-8");
                                        xmlSaved = static_cast<size_t>(size);
                                        return std::unique_ptr<xmlChar, void (*)(void*)>(out, xmlFree);
                                      }),
                     HeapBytesKeptBy(loadLibxml2),
                     libxml2Fresh};

  auto loadPugixml = [&] {
    auto d = std::make_unique<pugi::xml_document>();
    d->load_buffer(text.data(), text.size());
    return d;
  };
  const auto pugiDoc = loadPugixml();
  const auto [pugixmlLoadFree, pugixmlLoad] = LoadSeconds(loadPugixml);
  const double pugixmlFresh = FreshPageBytes(loadPugixml);
  TContender pugixml{"pugixml",
                     pugixmlLoadFree,
                     pugixmlLoad,
                     MedianCpuSeconds(kRuns,
                                      [&] {
                                        auto out = std::make_unique<std::ostringstream>();
                                        pugiDoc->save(*out, "\t", pugi::format_raw);
                                        return out;
                                      }),
                     HeapBytesKeptBy(loadPugixml),
                     pugixmlFresh};

  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("%s: %zu bytes; written: ours %zu bytes, libxml2 %zu bytes\n", name, text.size(), saved,
              xmlSaved);
  std::printf(
      "  %-8s load+free %7.1f MB/s                load %7.1f MB/s                save %7.1f MB/s"
      "                memory %5.1fx the file  fresh pages %5.2fx the file\n",
      ours.name, mb / ours.loadFree, mb / ours.load, mb / ours.save,
      double(ours.memory) / double(text.size()), ours.freshPages / double(text.size()));
  std::printf(
      "  %-8s load+free %7.1f MB/s (%5.2fx pugixml's)  read as a file           fresh pages %5.2fx the "
      "file\n",
      ours.name, mb / asFileLoadFree, asFileLoadFree / pugixml.loadFree, asFileFresh / double(text.size()));
  Report(text, ours, libxml2);
  Report(text, ours, pugixml);
  return doc;
}

// Our load of each document once (or of the one named), nothing else.
void LoadOnce(const std::string& only) {
  const std::pair<const char*, std::string (*)()> documents[] = {{"catalogue", MakeCatalogue},
                                                                 {"attribute-heavy", MakeAttributeHeavy},
                                                                 {"text", MakeText},
                                                                 {"nested", MakeNested}};
  for (const auto& [name, make] : documents) {
    if (!only.empty() && only != name) continue;
    const std::string text = make();
    TXmlDocument doc;
    doc.InternalUtf8 = true;
    TXmlStringStream in(text);
    doc.LoadFromStream(&in);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--load-once") {
    LoadOnce(argc > 2 ? argv[2] : "");
    return 0;
  }
  int arg = 1;
  if (arg < argc && std::string(argv[arg]) == "--default-allocator") {
    ++arg;
  } else {
    testsupport::KeepFreedMemoryWarm();
  }
  // Only the document named, if one is.
  const std::string only = arg < argc ? argv[arg] : "";
  const auto measure = [&](const char* name, std::string (*make)()) {
    if (only.empty() || only == name) Measure(name, make());
  };
  const std::string catalogue = MakeCatalogue();
  if (only.empty() || only == "catalogue") {
    const auto doc = Measure("catalogue", catalogue);
    std::printf("  (%d records)\n", doc->GetRoot()->GetChildCount());
  }
  measure("attribute-heavy", MakeAttributeHeavy);
  measure("text", MakeText);
  measure("nested", MakeNested);
  if (!only.empty() && only != "bare") return 0;

  // The catalogue without its byte order mark: the declaration decides; and without the declaration
  // too, where the bytes themselves decide (read by a document whose internal text is ANSI, whose codec
  // decides in the parse's own pass).
  const double mb = static_cast<double>(catalogue.size()) / 1e6;
  const std::string declared = catalogue.substr(3);
  const std::string bare = declared.substr(declared.find('\n') + 1);
  const auto loadBytes = [&](const std::string& bytes, bool internalUtf8) {
    return testsupport::MedianCpuSeconds(kRuns, [&] {
      auto d = std::make_unique<TXmlDocument>();
      d->InternalUtf8 = internalUtf8;
      TXmlStringStream in(bytes);
      d->LoadFromStream(&in);
      if (d->FileEncoding != tcUtf8) std::printf("not read as UTF-8\n");
      return d;
    });
  };
  const double declaredLoad = loadBytes(declared, true);
  const double bareLoad = loadBytes(bare, true);
  std::printf("%-42s load %7.1f MB/s\n", "catalogue, no mark, UTF-8 declared", mb / declaredLoad);
  std::printf("%-42s load %7.1f MB/s  (%4.2fx the declared)\n", "catalogue, no mark or declaration",
              mb / bareLoad, bareLoad / declaredLoad);
  std::printf("%-42s load %7.1f MB/s\n", "catalogue, no mark or declaration, ANSI text",
              mb / loadBytes(bare, false));
  return 0;
}
