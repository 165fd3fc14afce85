// The differential corpus: random well-formed documents in UTF-8 and UTF-16 (both byte orders, with and
// without byte order mark) whose trees an independent parser (Python's expat, shaped by this library's
// white-space rules; see tools/make_differential_corpus.py) has dumped; our loader must dump the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestData.h"
#include "toolkit/rtl/FileStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace tk {
namespace {

constexpr int kCorpusSize = 40;

// Line breaks as LF, as the other parser reports them.
std::string Lf(std::string s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

void DumpTree(const TXmlNode* node, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(depth) * 2, ' ');
  switch (node->Kind()) {
    case nkElement:
      out += pad + "E " + node->Name();
      for (int i = 0; i < node->AttributeCount(); ++i)
        out += " " + node->AttributeName(i) + "=[" + node->AttributeValue(i) + "]";
      out += " {" + Lf(node->GetValueText()) + "}\n";
      for (int i = 0; i < node->GetChildCount(); ++i) DumpTree(node->GetChild(i), depth + 1, out);
      return;
    case nkCharData:
      out += pad + "T {" + Lf(node->GetValueText()) + "}\n";
      return;
    case nkCData:
      out += pad + "C {" + Lf(node->Value()) + "}\n";
      return;
    case nkComment:
      out += pad + "M {" + Lf(node->Value()) + "}\n";
      return;
    case nkQuestion:
      out += pad + "P {" + Lf(node->Value()) + "}\n";
      return;
    default:
      out += pad + "? " + node->Name() + "\n";
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(XmlDifferentialCorpus, SameTreeAsAnIndependentParser) {
  for (int n = 0; n < kCorpusSize; ++n) {
    char base[32];
    std::snprintf(base, sizeof base, "differential/%03d", n);
    SCOPED_TRACE(base);
    const std::string expected = ReadFile(testsupport::DataPath(std::string(base) + ".dump"));
    ASSERT_FALSE(expected.empty());
    TXmlDocument doc;
    doc.InternalUtf8 = true;
    doc.StrictProlog = true;
    doc.LoadFromFile(testsupport::DataPath(std::string(base) + ".xml"));
    std::string dump;
    DumpTree(doc.GetRoot(), 0, dump);
    EXPECT_EQ(dump, expected);
  }
}

}  // namespace
}  // namespace tk
