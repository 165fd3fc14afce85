// Benchmark: loading and saving a document of about 20 MB, in MB/s, and the memory a loaded document
// takes, beside libxml2 and pugixml in the same run. What each contender made is freed outside the
// measured time, so that every one starts each run with the same allocator state.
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

// A catalogue of records much like real data files: attributes, nested elements, escaped text, some
// non-ASCII text, comments, CR LF line breaks and indentation; UTF-8 with a byte order mark.
std::string MakeDocument(size_t target) {
  std::string s = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<catalog>\r\n";
  for (unsigned i = 0; s.size() < target; ++i) {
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

struct TContender {
  const char* name;
  double load, save;  // seconds
  size_t memory;      // bytes a loaded document keeps
};

void Report(const std::string& text, const TContender& ours, const TContender& peer) {
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("%-8s load %7.1f MB/s (%.2fx ours)  save %7.1f MB/s (%.2fx ours)  memory %5.1fx the file\n",
              peer.name, mb / peer.load, ours.load / peer.load, mb / peer.save, ours.save / peer.save,
              double(peer.memory) / double(text.size()));
}

}  // namespace

int main() {
  using testsupport::BestSeconds;
  using testsupport::HeapBytesKeptBy;
  const std::string text = MakeDocument(20'000'000);
  const int runs = 5;

  auto loadOurs = [&] {
    auto doc = std::make_unique<TXmlDocument>();
    doc->InternalUtf8 = true;
    TXmlStringStream in(text);
    doc->LoadFromStream(&in);
    return doc;
  };
  const auto doc = loadOurs();
  size_t saved = 0;
  TContender ours{"ours", BestSeconds(runs, loadOurs),
                  BestSeconds(runs,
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
  TContender libxml2{"libxml2", BestSeconds(runs, loadLibxml2),
                     BestSeconds(runs,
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
  TContender pugixml{"pugixml", BestSeconds(runs, loadPugixml),
                     BestSeconds(runs,
                                 [&] {
                                   auto out = std::make_unique<std::ostringstream>();
                                   pugiDoc->save(*out, "\t", pugi::format_raw);
                                   return out;
                                 }),
                     HeapBytesKeptBy(loadPugixml)};

  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("document: %zu bytes, %d records; written: ours %zu bytes, libxml2 %zu bytes\n", text.size(),
              doc->GetRoot()->GetChildCount(), saved, xmlSaved);
  std::printf("%-8s load %7.1f MB/s               save %7.1f MB/s               memory %5.1fx the file\n",
              ours.name, mb / ours.load, mb / ours.save, double(ours.memory) / double(text.size()));
  Report(text, ours, libxml2);
  Report(text, ours, pugixml);

  // The same document without its byte order mark: the declaration decides; and without the declaration
  // too, where the bytes themselves decide (read by a document whose internal text is ANSI, whose codec
  // decides in the parse's own pass).
  const std::string declared = text.substr(3);
  const std::string bare = declared.substr(declared.find('\n') + 1);
  const auto loadBytes = [&](const std::string& bytes, bool internalUtf8) {
    return BestSeconds(runs, [&] {
      auto d = std::make_unique<TXmlDocument>();
      d->InternalUtf8 = internalUtf8;
      TXmlStringStream in(bytes);
      d->LoadFromStream(&in);
      if (d->FileEncoding != tcUtf8) std::printf("not read as UTF-8\n");
      return d;
    });
  };
  std::printf("%-34s load %7.1f MB/s\n", "ours, no mark, UTF-8 declared", mb / loadBytes(declared, true));
  std::printf("%-34s load %7.1f MB/s\n", "ours, no mark, no declaration", mb / loadBytes(bare, false));
  return 0;
}
