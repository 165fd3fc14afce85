// Benchmark: loading and saving generated documents of about 20 MB each, in MB/s, and the memory a loaded
// document takes, beside libxml2 and pugixml in the same run: the catalogue of records the program's own
// files are like, a document heavy with attributes, one mostly of text and one of deeply nested small
// elements. Times are medians of several runs in the thread's CPU time, so that a machine other work
// shares weighs less on them; what each contender made is freed outside the measured time, into memory
// every contender reuses, so that every one starts each run with the same allocator state.
// With "--load-once [NAME]" it only loads each document (or the one named) once with our parser, for counting
// instructions (valgrind --tool=callgrind), which a loaded machine does not change.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "tests/support/Bench.h"
#include "toolkit/rtl/MemoryStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlStringStream.h"

namespace {

using namespace tk;

constexpr size_t kDocumentSize = 20'000'000;
constexpr int kRuns = 7;

const char* const kHeader = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A catalogue of records much like real data files: attributes, nested elements, escaped text, some
// non-ASCII text, comments, CR LF line breaks and indentation; UTF-8 with a byte order mark.
std::string MakeCatalogue() {
  std::string s = std::string(kHeader) + "<catalog>\r\n";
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
  return s + "</catalog>\r\n";
}

// Map data: points with many attributes each and empty elements of key and value pairs, LF line breaks.
std::string MakeAttributeHeavy() {
  std::string s = std::string(kHeader) + "<map version=\"0.6\" generator=\"survey\">\n";
  const char* const keys[] = {"name", "amenity", "opening_hours", "addr:street", "wheelchair"};
  const char* const values[] = {"Caf\xC3\xA9 M\xC3\xBCller &amp; S\xC3\xB6hne", "restaurant",
                                "Mo-Fr 08:00-18:00",
                                ("Hauptstra\xC3\x9F"
                                 "e"),
                                "yes"};
  for (unsigned i = 0; s.size() < kDocumentSize; ++i) {
    s += " <node id=\"" + std::to_string(100000000 + i * 7) + "\" lat=\"52." + std::to_string(5170365 + i) +
         "\" lon=\"13." + std::to_string(3888599 + i * 3) + "\" version=\"" + std::to_string(1 + i % 9) +
         "\" timestamp=\"2021-0" + std::to_string(1 + i % 9) + "-12T10:2" + std::to_string(i % 10) +
         ":00Z\" changeset=\"" + std::to_string(4000000 + i / 5) + "\" user=\"mapper" +
         std::to_string(i % 313) + "\" uid=\"" + std::to_string(i % 313 + 1000) + "\" visible=\"true\">\n";
    for (unsigned k = 0; k < 1 + i % 5; ++k)
      s += "  <tag k=\"" + std::string(keys[k]) + "\" v=\"" + values[(k + i) % 5] + "\"/>\n";
    s += " </node>\n";
  }
  return s + "</map>\n";
}

// A book: long paragraphs of running text with some inline markup, entity references and non-ASCII text.
std::string MakeText() {
  std::string s = std::string(kHeader) + "<book>\n";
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
  return s + "</book>\n";
}

// A tree of small elements nested 24 deep, names and short values only, compact (no layout text).
std::string MakeNested() {
  std::string s = std::string(kHeader) + "<tree>";
  constexpr int kDepth = 24;
  for (unsigned i = 0; s.size() < kDocumentSize; ++i) {
    for (int d = 0; d < kDepth; ++d) s += "<g" + std::to_string(d) + ">";
    s += "<v>" + std::to_string(i) + "</v><w/>";
    for (int d = kDepth; d-- > 0;) {
      s += "<x>" + std::to_string(d) + "</x></g" + std::to_string(d) + ">";
    }
  }
  return s + "</tree>";
}

struct TContender {
  const char* name;
  double load, save;  // seconds
  size_t memory;      // bytes a loaded document keeps
};

void Report(const std::string& text, const TContender& ours, const TContender& peer) {
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("  %-8s load %7.1f MB/s (ours %5.2fx)  save %7.1f MB/s (ours %5.2fx)  memory %5.1fx the file\n",
              peer.name, mb / peer.load, ours.load / peer.load, mb / peer.save, ours.save / peer.save,
              double(peer.memory) / double(text.size()));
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
  auto doc = loadOurs();
  size_t saved = 0;
  TContender ours{"ours", MedianCpuSeconds(kRuns, loadOurs),
                  MedianCpuSeconds(kRuns,
                                   [&] {
                                     doc->FileEncoding = tcUtf8;
                                     auto out = std::make_unique<TMemoryStream>();
                                     doc->SaveToStream(out.get());
                                     saved = static_cast<size_t>(out->Size());
                                     return out;
                                   }),
                  HeapBytesKeptBy(loadOurs)};

  auto loadLibxml2 = [&] {
    return std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
  };
  const auto parsed = loadLibxml2();
  size_t xmlSaved = 0;
  TContender libxml2{"libxml2", MedianCpuSeconds(kRuns, loadLibxml2),
                     MedianCpuSeconds(kRuns,
                                      [&] {
                                        xmlChar* out = nullptr;
                                        int size = 0;
                                        xmlDocDumpMemoryEnc(parsed.get(), &out, &size, "UTF-8");
                                        xmlSaved = static_cast<size_t>(size);
                                        return std::unique_ptr<xmlChar, void (*)(void*)>(out, xmlFree);
                                      }),
                     HeapBytesKeptBy(loadLibxml2)};

  auto loadPugixml = [&] {
    auto d = std::make_unique<pugi::xml_document>();
    d->load_buffer(text.data(), text.size());
    return d;
  };
  const auto pugiDoc = loadPugixml();
  TContender pugixml{"pugixml", MedianCpuSeconds(kRuns, loadPugixml),
                     MedianCpuSeconds(kRuns,
                                      [&] {
                                        auto out = std::make_unique<std::ostringstream>();
                                        pugiDoc->save(*out, "\t", pugi::format_raw);
                                        return out;
                                      }),
                     HeapBytesKeptBy(loadPugixml)};

  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("%s: %zu bytes; written: ours %zu bytes, libxml2 %zu bytes\n", name, text.size(), saved,
              xmlSaved);
  std::printf("  %-8s load %7.1f MB/s                save %7.1f MB/s                memory %5.1fx the file\n",
              ours.name, mb / ours.load, mb / ours.save, double(ours.memory) / double(text.size()));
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
  testsupport::KeepFreedMemoryWarm();
  const std::string catalogue = MakeCatalogue();
  const auto doc = Measure("catalogue", catalogue);
  std::printf("  (%d records)\n", doc->GetRoot()->GetChildCount());
  Measure("attribute-heavy", MakeAttributeHeavy());
  Measure("text", MakeText());
  Measure("nested", MakeNested());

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
  std::printf("%-34s load %7.1f MB/s\n", "catalogue, no mark, UTF-8 declared",
              mb / loadBytes(declared, true));
  std::printf("%-34s load %7.1f MB/s\n", "catalogue, no mark or declaration", mb / loadBytes(bare, false));
  return 0;
}
