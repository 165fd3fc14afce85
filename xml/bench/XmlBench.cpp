// Benchmark: loading and saving a document of about 20 MB, in MB/s, beside libxml2 in the same run.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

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

// The best of several runs, in seconds.
double Best(int runs, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void Report(const char* what, size_t bytes, double ours, double theirs) {
  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("%-6s  ours %8.1f MB/s   libxml2 %8.1f MB/s   libxml2 is %.2fx as fast\n", what, mb / ours,
              mb / theirs, ours / theirs);
}

}  // namespace

int main() {
  const std::string text = MakeDocument(20'000'000);
  const int runs = 5;

  TXmlDocument doc;
  const double load = Best(runs, [&] {
    doc.InternalUtf8 = true;
    TXmlStringStream in(text);
    doc.LoadFromStream(&in);
  });
  size_t saved = 0;
  const double save = Best(runs, [&] {
    doc.FileEncoding = tcUtf8;
    TMemoryStream out;
    doc.SaveToStream(&out);
    saved = static_cast<size_t>(out.Size());
  });

  xmlDocPtr parsed = nullptr;
  const double xmlLoad = Best(runs, [&] {
    if (parsed) xmlFreeDoc(parsed);
    parsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr, XML_PARSE_NONET);
  });
  size_t xmlSaved = 0;
  const double xmlSave = Best(runs, [&] {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(parsed, &out, &size, "UTF-8");
    xmlSaved = static_cast<size_t>(size);
    xmlFree(out);
  });
  xmlFreeDoc(parsed);

  std::printf("document: %zu bytes, %d records; written: ours %zu bytes, libxml2 %zu bytes\n", text.size(),
              doc.GetRoot()->GetChildCount(), saved, xmlSaved);
  Report("load", text.size(), load, xmlLoad);
  Report("save", text.size(), save, xmlSave);
  return 0;
}
