// The parser: prolog rules, structural errors, character data and white space, tags and attributes,
// DOCTYPE, events, and the inputs that once looped or overflowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlStringStream.h"
#include "xml/XmlText.h"
#include "xml/tests/XmlDump.h"

namespace tk {
namespace {

std::string Repeat(std::string_view unit, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s += unit;
  return s;
}

// Loads `text` as a file's bytes (encoding detection and conversion included).
void Load(TXmlDocument& doc, const std::string& text) {
  TXmlStringStream stream(text);
  doc.LoadFromStream(&stream);
}

// The message of the EFilerError that loading raises, or "" when it loads.
std::string LoadError(TXmlDocument& doc, const std::string& text) {
  try {
    Load(doc, text);
  } catch (const EFilerError& e) {
    return e.Message;
  }
  return "";
}

TEST(XmlParser, EightBitInputIsUtf8UnlessDeclaredOtherwise) {
  const std::string cafe = "caf\xC3\xA9";  // "café" in UTF-8
  struct Row {
    const char* name;
    std::string text;
    TXmlTextCoding encoding;  // what the document reads the file as
    std::string value;        // the root's value in the document's internal text
  };
  const Row rows[] = {
      {"no declaration", "<a>" + cafe + "</a>", tcUtf8, cafe},
      {"a declaration without an encoding", "<?xml version=\"1.0\"?>\r\n<a>" + cafe + "</a>", tcUtf8, cafe},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>" + cafe + "</a>", tcUtf8, cafe},
      {"UTF-8 declared by its alias", "<?xml version=\"1.0\" encoding=\"UTF8\"?><a>" + cafe + "</a>", tcUtf8,
       cafe},
      {"another encoding declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>" + cafe + "</a>",
       tcAnsi, cafe},
      {"not UTF-8: read as ANSI", "<a>caf\xE9</a>", tcAnsi, "caf\xE9"},
      {"UTF-8 cut at the end: read as ANSI", "<a>" + cafe + "</a>\xC3", tcAnsi, cafe},
      {"an overlong form: read as ANSI", "<a>\xC0\xAF" + cafe + "</a>", tcAnsi, "\xC0\xAF" + cafe},
      {"ASCII only stays ANSI", "<a>cafe</a>", tcAnsi, "cafe"},
      {"a stylesheet first", "<?xml-stylesheet href=\"s\"?><a>" + cafe + "</a>", tcUtf8, cafe},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    Load(doc, r.text);
    EXPECT_EQ(doc.FileEncoding, r.encoding);
    EXPECT_EQ(doc.GetRoot()->Value(), r.value);
    if (r.encoding == tcUtf8) {
      EXPECT_TRUE(doc.InternalUtf8);
      EXPECT_EQ(doc.GetRoot()->GetValueWide(), u"caf\u00e9");
    }
  });
  // A document larger than one read block, with a character across the blocks' border.
  std::string big = "<a>" + std::string(32767 - 3, 'x') + cafe + "</a>";
  TXmlDocument doc;
  Load(doc, big);
  EXPECT_EQ(doc.FileEncoding, tcUtf8);
  EXPECT_EQ(doc.GetRoot()->Value().substr(32764), cafe);
}

// A file's bytes that counts what is read of them.
class TCountingStream : public TStream {
 public:
  explicit TCountingStream(std::string bytes) : bytes_(std::move(bytes)) {}
  Longint Read(void* buffer, Longint count) override {
    const size_t n = std::min(static_cast<size_t>(std::max<Longint>(count, 0)), bytes_.size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    BytesRead += n;
    return static_cast<Longint>(n);
  }
  Longint Write(const void*, Longint) override { return 0; }
  using TStream::Seek;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    const Int64 base = origin == soBeginning ? 0 : origin == soCurrent ? Int64(pos_) : Int64(bytes_.size());
    pos_ = static_cast<size_t>(std::clamp<Int64>(base + offset, 0, Int64(bytes_.size())));
    return Int64(pos_);
  }
  size_t BytesRead = 0;

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

// A strict document without a declaration checks each name as what has been read up to it decides: a
// name in the code page, such as "a\xC9" (a letter in code pages 1252, 1251 and 932), is no UTF-8, and
// the bytes that show the input is not UTF-8 are judged before the name in them is, whether they come in
// the reader's first batch or after batches of UTF-8, from memory or from a stream read in blocks.
TEST(XmlParser, StrictNamesOfUndeclaredInputAreCheckedAsItReads) {
  const std::string utf8Text = Repeat("caf\xC3\xA9 ", 5000);  // past the reader's first batch
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"in the first batch", "<r><a\xC9>x</a\xC9></r>"},
      {"after batches of UTF-8", "<r><t>" + utf8Text + "</t><a\xC9>x</a\xC9></r>"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    for (const bool inMemory : {true, false}) {
      SCOPED_TRACE(inMemory ? "from memory" : "from a stream");
      TXmlDocument doc;
      doc.StrictProlog = true;
      TCountingStream bytes(r.text);
      try {
        if (inMemory) {
          Load(doc, r.text);
        } else {
          doc.LoadFromStream(&bytes);
        }
      } catch (const EFilerError& e) {
        ADD_FAILURE() << e.Message;
        continue;
      }
      EXPECT_EQ(doc.FileEncoding, tcAnsi);
      const TXmlNode* root = doc.GetRoot();
      ASSERT_GE(root->GetChildCount(), 1);
      EXPECT_EQ(root->GetChild(root->GetChildCount() - 1)->Name(), "a\xC9");
    }
  });
}

TEST(XmlParser, TheEncodingIsDecidedInOnePassOverTheFile) {
  // A declared encoding decides without a look at the rest, and so does an undeclared one (the parse
  // looks as it goes); the bytes of the file are read once.
  const std::string body = "<a>" + Repeat("caf\xC3\xA9 ", 20000) + "</a>";
  struct Row {
    const char* name;
    std::string text;
    bool internalUtf8;
  };
  const Row rows[] = {
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, true},
      {"its alias declared", "<?xml version=\"1.0\" encoding=\"utf8\"?>" + body, false},
      {"no declaration", body, false},
      {"a declaration without an encoding", "<?xml version=\"1.0\"?>" + body, false},
      {"no declaration, internal UTF-8", body, true},
      {"a declaration without an encoding, internal UTF-8", "<?xml version=\"1.0\"?>" + body, true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    doc.InternalUtf8 = r.internalUtf8;
    TCountingStream file(r.text);
    doc.LoadFromStream(&file);
    EXPECT_EQ(doc.FileEncoding, tcUtf8);
    EXPECT_EQ(doc.GetRoot()->GetValueWide().substr(0, 5), u"caf\u00e9 ");
    EXPECT_EQ(file.BytesRead, r.text.size());
  });
}

class NodeLog : public TObject {
 public:
  void Parsed(TObject*, TXmlNode*) { ++parsed; }
  int parsed = 0;
};

// Undeclared input read into UTF-8 internal text is read as UTF-8 as the parse goes; when it turns out
// not to be UTF-8, far into the file or at its very end, the document is what reading it as ANSI from the
// start gives: the same nodes, each once, the same text as an ANSI document has.
TEST(XmlParser, UndeclaredInputFoundNotUtf8LateIsReadAsAnsi) {
  const std::string items = Repeat("<i>caf\xC3\xA9</i>", 5000);  // several read batches of UTF-8
  // 0xC9 is a letter of its own in every code page of the tests, and no UTF-8 text holds it before "<".
  struct Row {
    const char* name;
    std::string text;
    TXmlTextCoding encoding;
  };
  const Row rows[] = {
      {"UTF-8 throughout", "<r>" + items + "</r>", tcUtf8},
      {"an ANSI byte far in", "<r>" + items + "<i>\xC9</i></r>", tcAnsi},
      {"an ANSI byte far in, after a declaration", "<?xml version=\"1.0\"?><r>" + items + "<i>\xC9</i></r>",
       tcAnsi},
      {"UTF-8 cut at the very end", "<r>" + items + "</r>\xC3", tcAnsi},
      {"ASCII only", "<r>" + Repeat("<i>cafe</i>", 5000) + "</r>", tcAnsi},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument ansi;
    Load(ansi, r.text);
    for (const bool listened : {false, true}) {
      TXmlDocument doc;
      doc.InternalUtf8 = true;
      NodeLog log;
      if (listened) doc.OnNodeParsed = TXmlNodeEvent(&log, &NodeLog::Parsed);
      Load(doc, r.text);
      EXPECT_EQ(doc.FileEncoding, r.encoding) << listened;
      const TXmlNode* root = doc.GetRoot();
      ASSERT_EQ(root->GetChildCount(), ansi.GetRoot()->GetChildCount()) << listened;
      for (const int i : {0, root->GetChildCount() - 1})
        EXPECT_EQ(root->GetChild(i)->GetValueWide(), ansi.GetRoot()->GetChild(i)->GetValueWide()) << listened;
      if (listened) {
        EXPECT_EQ(log.parsed, root->GetChildCount() + 1 + (r.text[1] == '?'));
      }
    }
  });
}

TEST(XmlParser, OnlyTheWholeTargetXmlIsTheDeclaration) {
  struct Row {
    const char* name;
    const char* text;
    TXmlNodeKind kind;
  };
  const Row rows[] = {
      {"the declaration", "<?xml version=\"1.0\"?><a/>", nkDeclaration},
      {"an empty declaration", "<?xml?><a/>", nkDeclaration},
      {"a target beginning with xml-", "<?xml-foo bar?><a/>", nkQuestion},
      {"a target beginning with xml", "<?xmla?><a/>", nkQuestion},
      {"the stylesheet", "<?xml-stylesheet href=\"s\"?><a/>", nkStylesheet},
      {"a longer target than the stylesheet", "<?xml-stylesheets x?><a/>", nkQuestion},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    doc.ParseFromString(r.text);
    EXPECT_EQ(doc.TopNodes()->GetChild(0)->Kind(), r.kind);
    // Written back as read.
    const std::string instruction(r.text, std::string_view(r.text).find("<a/>"));
    EXPECT_EQ(doc.SerializeToString().substr(0, instruction.size()), instruction);
  });
}

TEST(XmlParser, PrologRules) {
  struct Row {
    const char* name;
    const char* text;
    bool strict;
    const char* error;
  };
  const Row rows[] = {
      {"empty input", "", false, "No root element found in xml"},
      {"only blanks and comments", " \r\n<!-- a --> <!-- b -->\r\n", false, "No root element found in xml"},
      {"stray text only", "hello", false, "No root element found in xml"},
      {"two roots, lenient", "<a/><b/>", false, ""},
      {"two roots, strict", "<a/><b/>", true, "More than one root element found in xml"},
      {"two declarations", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", true,
       "More than one xml declaration found in xml"},
      {"comment before the declaration", "<!-- c --><?xml version=\"1.0\"?><a/>", true,
       "Xml declaration must be first element"},
      {"two doctypes", "<!DOCTYPE a><!DOCTYPE a><a/>", true,
       "More than one doctype declaration found in root"},
      {"doctype after the root", "<a/><!DOCTYPE a>", true, "Doctype declaration found after root element"},
      {"cdata at the top", "<a/><![CDATA[x]]>", true, "No CDATA allowed in root"},
      {"comments and instructions anywhere", "<?xml version=\"1.0\"?><!--c--><?pi x?><a/><!--d--><?pj?>",
       true, ""},
      {"stray text between top-level nodes", "<?xml version=\"1.0\"?>junk<a/>more", true, ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    doc.StrictProlog = r.strict;
    EXPECT_EQ(LoadError(doc, r.text), r.error);
  });
}

TEST(XmlParser, StructuralErrors) {
  struct Row {
    const char* name;
    const char* text;
    const char* error;
  };
  const Row rows[] = {
      {"no close tag", "<a><b></b>", "Missing close tag in element a"},
      {"nothing after <", "<a>text<", "Missing data after \"<\" in element a"},
      {"only blanks after <", "<a>text<  \r\n", "Missing data after \"<\" in element a"},
      {"close tag without >", "<a></a", "Missing \">\" in close tag of element a"},
      {"wrong close tag", "<a><b></c></a>", "Incorrect close tag in element b"},
      {"start tag without >", "<a", "Missing element name"},
      {"empty tag", "<>", "Missing element name"},
      {"attribute quote never closed", "<a b='x></a>", "Missing element name"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    EXPECT_EQ(LoadError(doc, r.text), r.error);
  });
}

// An end tag that differs from its start tag in any one byte is refused, whatever the name's length and
// the place of the difference, after text alone (read in place) and after a child; the same name closes.
TEST(XmlParser, EndTagDifferingInAnyByteIsRefused) {
  const std::string letters = "abcdefghijklmnopqrstu";
  for (size_t length = 1; length <= letters.size(); ++length) {
    const std::string name = letters.substr(0, length);
    for (const std::string& content : {std::string("x"), std::string("<c/>")}) {
      TXmlDocument doc;
      EXPECT_EQ(LoadError(doc, "<" + name + ">" + content + "</" + name + ">"), "") << name;
      for (size_t at = 0; at < length; ++at) {
        std::string wrong = name;
        wrong[at] = '_';
        EXPECT_EQ(LoadError(doc, "<" + name + ">" + content + "</" + wrong + ">"),
                  "Incorrect close tag in element " + name)
            << wrong << " after " << content;
      }
    }
  }
}

TEST(XmlParser, CharacterDataAndWhiteSpace) {
  struct Row {
    const char* name;
    std::string text;
    const char* value;       // the root's stored value
    const char* childTexts;  // the root's children: element names and character data in brackets
  };
  const Row rows[] = {
      {"text only", "<a>hello</a>", "hello", ""},
      {"references stay as written", "<a>x &amp; y &lt;</a>", "x &amp; y &lt;", ""},
      {"white space around text is kept", "<a>  hi  </a>", "  hi  ", ""},
      {"white space alone is dropped", "<a>  \r\n  </a>", "", ""},
      {"line breaks without children stay", "<a>one\r\ntwo\r\n</a>", "one\r\ntwo\r\n", ""},
      {"leading text with a child and a break after it", "<a>lead \r\n<b/>\r\n</a>", "lead", "b"},
      {"breaks stay without a carriage return after the last child", "<a>lead \n<b/>\n</a>", "lead \n", "b"},
      {"mixed content", "<a>one<b/>two<c/>three</a>", "one", "b,[two],c,[three]"},
      {"breaks between children are layout", "<a>\r\n  <b>1</b>\r\n  <c>2</c>\r\n</a>", "", "b,c"},
      {"close tag in other letter case", "<Item>x</ITEM>", "x", ""},
      {"close tag with blanks", "<a>x</a  >", "x", ""},
      {"comment child", "<a><!--c-->x</a>", "", "Comment,[x]"},
      {"cdata child", "<a><![CDATA[<&>]]></a>", "", "CData"},
      // The reader takes the input in batches: a closing found only across their boundaries.
      {"comment longer than a read batch, full of >", "<a><!--" + Repeat("->", 20000) + "-->x</a>", "",
       "Comment,[x]"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    ASSERT_EQ(LoadError(doc, r.text), "");
    TXmlNode* root = doc.GetRoot();
    EXPECT_EQ(root->Value(), r.value);
    std::string children;
    for (int i = 0; i < root->GetChildCount(); ++i) {
      if (i) children += ",";
      const TXmlNode* c = root->GetChild(i);
      children += c->Kind() == nkCharData ? "[" + c->Value() + "]" : c->Name();
    }
    EXPECT_EQ(children, r.childTexts);
  });
}

TEST(XmlParser, DecodedValues) {
  TXmlDocument doc;
  Load(doc, "<a t=\"&quot;q&quot;\">x &amp; y &#65;&#x42;&#X43; &unknown; &#-1; &#0; & rest</a>");
  EXPECT_EQ(doc.GetRoot()->GetValueText(), "x & y ABC &unknown; &#-1; &#0; & rest");
  EXPECT_EQ(doc.GetRoot()->GetAttributeValue("t"), "\"q\"");
}

TEST(XmlParser, TagsAndAttributes) {
  struct Row {
    const char* name;
    std::string text;
    const char* rootName;
    std::vector<std::string> attributes;  // the stored entries
  };
  const Row rows[] = {
      {"plain", "<a x=\"1\" y='2'/>", "a", {"x=\"1\"", "y='2'"}},
      {"> inside quotes", "<a x=\"1>2\" y='a>b'></a>", "a", {"x=\"1>2\"", "y='a>b'"}},
      {"blanks around =", "<a x = \"1\"\r\n\ty\t=\t'2' />", "a", {"x=\"1\"", "y='2'"}},
      {"unquoted value after a blank", "<a x= 1/>", "a", {"x=", "1"}},
      {"unquoted value", "<a x=1></a>", "a", {"x=1"}},
      {"blank before the end", "<a  ></a>", "a", {}},
      {"name with colon and dot", "<ns:a.b xmlns:ns=\"u\"/>", "ns:a.b", {"xmlns:ns=\"u\""}},
      {"tag longer than a read batch, > in quotes",
       "<a x=\"" + Repeat(">", 40000) + "\" y='2'/>",
       "a",
       {"x=\"" + Repeat(">", 40000) + "\"", "y='2'"}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    ASSERT_EQ(LoadError(doc, r.text), "");
    TXmlNode* root = doc.GetRoot();
    EXPECT_EQ(root->Name(), r.rootName);
    ASSERT_EQ(root->AttributeCount(), static_cast<int>(r.attributes.size()));
    for (size_t i = 0; i < r.attributes.size(); ++i)
      EXPECT_EQ(root->AttributePair(static_cast<int>(i)), r.attributes[i]);
  });
}

// Parses `text` into `doc` from a string, where the parser reads what lies whole in its reader's window in
// place, or `inPlace` false from a stream of its own kind, which hands it one byte at a time, so that all
// goes the general way; "" or the error's message.
std::string ParseInPlaceOrNot(TXmlDocument& doc, const std::string& text, bool inPlace) {
  try {
    if (inPlace) {
      doc.ParseFromString(text);
    } else {
      TCountingStream bytes(text);
      doc.ParseFromStream(&bytes);
    }
  } catch (const EFilerError& e) {
    return "error: " + e.Message;
  }
  return "";
}

// The parser reads a tag in place when it lies whole in its reader's window. Read so and the general way,
// every tag must give the same tree.
TEST(XmlParser, TagsReadInPlaceAsTheGeneralWayReadsThem) {
  const auto parse = [](TXmlDocument& doc, const std::string& text, bool inPlace) {
    if (std::string error = ParseInPlaceOrNot(doc, text, inPlace); !error.empty()) return error;
    std::string pairs;
    for (const TXmlNode* node = doc.GetRoot(); node; node = node->GetChild(0)) {
      pairs += "[" + node->Name() + "]";
      for (int i = 0; i < node->AttributeCount(); ++i) pairs += "{" + node->AttributePair(i) + "}";
    }
    return pairs + doc.SerializeToString();
  };
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"plain attributes, either quote", "<a x=\"1\" y='2'><b/></a>"},
      {"empty element after an attribute", "<a><b x=\"1\"/></a>"},
      {"blank before the short end", "<a x=\"1\" /><!---->"},
      {"slash inside the name", "<a/b></a/b>"},
      {"slash and blank before >", "<a x=\"1\"/ ></a>"},
      {"no blank between attributes", "<a x=\"1\"y=\"2\"></a>"},
      {"the other quote inside a value", "<a x='1\"' y=\"'\"></a>"},
      {"> inside a value", "<a x=\"1>2\"></a>"},
      {"blanks around =", "<a x = \"1\"></a>"},
      {"unquoted value", "<a x=1></a>"},
      {"value without its closing quote", "<a x=\"1></a>"},
      {"= in the name", "<a=b></a=b>"},
      {"a quote in the name", "<a\"b></a\"b>"},
      {"attribute without value", "<a x></a>"},
      {"nothing but a name", "<abc></abc>"},
      {"end tag with blanks", "<a><b></b ></a >"},
      {"end tag of another name", "<a><b></c></a>"},
      {"end tag of another case", "<a><b></B></a>"},
      {"end tag without >", "<a><b></b"},
      {"NUL inside a value", std::string("<a x=\"1\0\"></a>", 15)},
      {"NUL inside the name", std::string("<a\0b></a>", 10)},
      {"non-ASCII names and values", "<\xC3\xA9 \xC3\xA0=\"\xC3\xBC\"></\xC3\xA9>"},
      {"texts of leaves", "<a><b>x &amp; y</b><c> </c><d>1\r\n2</d></a>"},
      {"a leaf's text before another end tag", "<a><b>x</c></a>"},
      {"a leaf's text before its end tag in another case", "<a><b>x</B></a>"},
      {"NUL inside a leaf's text", std::string("<a><b>x\0y</b></a>", 18)},
      // Texts and values are looked through a word at a time for 32 bytes, then by memchr.
      {"a leaf's text longer than the words", "<a><b>" + std::string(70, 'x') + "</b></a>"},
      {"NUL in a leaf's text past the words",
       "<a><b>" + std::string(40, 'x') + std::string("\0y</b></a>", 10)},
      {"NUL at a leaf's text's last word", "<a><b>" + std::string(31, 'x') + std::string("\0</b></a>", 9)},
      {"a value longer than the words", "<a x=\"" + std::string(40, '1') + "\"></a>"},
      {"NUL in a value past the words", "<a x=\"" + std::string(40, '1') + std::string("\0\"></a>", 7)},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TXmlDocument inPlace, general;
    EXPECT_EQ(parse(inPlace, r.text, true), parse(general, r.text, false));
  });
}

// Text beside child elements is taken in place from the reader's window, the first text of an element
// below the root straight into its value; one byte at a time it goes the general way, through the element's
// gathered text and a text node. Both must give the same tree and the same text written back, with comments
// dropped or kept.
TEST(XmlParser, TextBesideChildrenReadInPlaceAsTheGeneralWayReadsIt) {
  const auto parse = [](const std::string& text, bool skipComments, bool inPlace) {
    TXmlDocument doc;
    doc.SkipComments = skipComments;
    if (std::string error = ParseInPlaceOrNot(doc, text, inPlace); !error.empty()) return error;
    return testsupport::Dump(doc.GetRoot()) + doc.SerializeToString();
  };
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"text before, between and after children", "<a>one<b>x</b>two<c/>three</a>"},
      {"text at every depth", "<a>x<b>y<c k=\"1\">z</c>w</b>v</a>"},
      {"references beside children", "<a>x &amp; y<b/>z &lt;</a>"},
      {"blanks alone between children", "<a> <b/> \t <c/> </a>"},
      {"a comment, an instruction and CDATA among texts", "<a>t<!--c-->u<?pi x?>v<![CDATA[c]]>w</a>"},
      {"a comment after the first text", "<a>t<!--c-->u<b/></a>"},
      {"a comment alone after the first text", "<a>t<!--c--></a>"},
      {"a comment between the first text and the last", "<a>t<!--c-->u</a>"},
      {"a break of layout after the last child", "<a>lead \r\n<b/>tail \r\n</a>"},
      {"a break of layout after a comment", "<a>lead \r\n<!--c-->\r\n</a>"},
      {"a carriage return in the first text only", "<a>lead\r\n<b/>tail \n</a>"},
      {"line feeds alone after the last child", "<a>lead \n<b/>\n</a>"},
      {"a blank after the <", "<a>t< b/>u</a>"},
      {"text before an end tag of another name", "<a><b/>t</c></a>"},
      {"text before an end tag with blanks", "<a><b/>t</a >"},
      {"text before a NUL", std::string("<a>t\0<b/></a>", 14)},
      {"text up to a lone < at the end", "<a>t<"},
      {"multilingual text", "<\xCE\xB1>\xCE\xBB\xCF\x8C<\xCE\xB2>\xE8\xA8\x80</\xCE\xB2>\xD1\x81</\xCE\xB1>"},
      {"sections nested with text at each level",
       Repeat("<s n=\"1\" k=\"a\">a few words ", 40) + "<s/>" + Repeat("</s>tail", 40)},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    for (const bool skipComments : {false, true}) {
      SCOPED_TRACE(skipComments ? "comments dropped" : "comments kept");
      EXPECT_EQ(parse(r.text, skipComments, true), parse(r.text, skipComments, false));
      // Below the root, where a parse gathers an element's children until it ends.
      const std::string inner = "<r>" + r.text + "</r>";
      EXPECT_EQ(parse(inner, skipComments, true), parse(inner, skipComments, false));
    }
  });
}

// A byte that is no name character, in a start or an end tag or an attribute's name, read in place and
// one byte at a time: the control characters fail in either mode, and no node is named with one, which
// would be written back so.
TEST(XmlParser, NamesHoldingAControlCharacterFail) {
  const std::string ascii = "doc", wide = "\xE5\x90\x8D\xE5\xAD\x97";  // two characters in UTF-8
  struct Row {
    std::string name;
    std::string text;
  };
  std::vector<Row> rows;
  for (const char bad : {'\x01', '\x0C', '\x7F'}) {
    for (const std::string& good : {ascii, wide}) {
      const std::string b(1, bad);
      const std::string kind = good == ascii ? "ascii" : "multi-byte";
      const std::string code = std::to_string(static_cast<int>(bad));
      for (const std::string& named :
           {b + good, good.substr(0, good.size() / 2) + b + good.substr(good.size() / 2), good + b}) {
        const std::string where = named[0] == bad ? "first" : named.back() == bad ? "last" : "inside";
        rows.push_back({"start and end tag, " + kind + ", byte " + code + " " + where,
                        "<" + named + ">x</" + named + ">"});
        rows.push_back(
            {"start tag, " + kind + ", byte " + code + " " + where, "<r><" + named + " a=\"1\"/></r>"});
        rows.push_back(
            {"end tag, " + kind + ", byte " + code + " " + where, "<" + good + ">x</" + named + ">"});
        rows.push_back(
            {"attribute name, " + kind + ", byte " + code + " " + where, "<r><e " + named + "=\"1\"/></r>"});
      }
    }
  }
  const auto holdsControl = [](const TXmlNode* node, auto& self) -> bool {
    for (char c : node->Name())
      if (IsXmlControl(c)) return true;
    for (int i = 0; i < node->GetChildCount(); ++i)
      if (self(node->GetChild(i), self)) return true;
    return false;
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    for (const bool strict : {true, false}) {
      for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(std::string(strict ? "strict" : "lenient") +
                     (inPlace ? ", in place" : ", byte by byte"));
        TXmlDocument doc;
        doc.StrictProlog = strict;
        TCountingStream bytes(r.text);
        bool failed = false;
        try {
          if (inPlace)
            doc.ParseFromString(r.text);
          else
            doc.ParseFromStream(&bytes);
        } catch (const EFilerError&) {
          failed = true;
        }
        EXPECT_TRUE(failed);
        EXPECT_FALSE(holdsControl(doc.TopNodes(), holdsControl));
      }
    }
  });
}

// In strict mode every byte that no name may hold where it stands fails the tag; the lenient mode keeps
// the names it always read.
TEST(XmlParser, StrictModeTakesOnlyNameCharacters) {
  struct Row {
    const char* name;
    std::string text;
    bool strictFails;
  };
  const Row rows[] = {
      {"letters, digits and the name signs", "<_a:b-c.1>x</_a:b-c.1>", false},
      {"characters beyond ASCII", "<\xC3\xA9t\xC3\xA9>x</\xC3\xA9t\xC3\xA9>", false},
      {"a digit first", "<1a>x</1a>", true},
      {"a dash first", "<-a/>", true},
      {"a dollar inside", "<a$b/>", true},
      {"a slash inside", "<a/b></a/b>", true},
      {"= in the name", "<a=b></a=b>", true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument strict, lenient;
    strict.StrictProlog = true;
    EXPECT_EQ(LoadError(strict, r.text).empty(), !r.strictFails);
    EXPECT_EQ(LoadError(lenient, r.text), "");
  });
}

// Every character that is no name character where it stands, at the start, inside and at the end of an
// element's or an attribute's name, read in place, one byte at a time, and from a file whose tag lies
// across the border of two of the reader's batches (the tag read the general way): strict mode refuses
// each; the lenient mode refuses the control characters alone and keeps every other name as read.
TEST(XmlParser, StrictModeTakesXmlNamesAlone) {
  struct TChar {
    const char* label;
    std::string bytes;
    bool control;       // refused in either mode
    bool laterAllowed;  // a name character after the start, not at it
  };
  const TChar chars[] = {
      {"SOH", "\x01", true, false},
      {"DEL", "\x7F", true, false},
      {"U+0085 next line", "\xC2\x85", false, false},
      {"U+00D7 multiplication sign", "\xC3\x97", false, false},
      {"U+2028 line separator", "\xE2\x80\xA8", false, false},
      {"U+00BF inverted question mark", "\xC2\xBF", false, false},
      {"U+00B7 middle dot", "\xC2\xB7", false, true},
      {"U+0301 combining acute", "\xCC\x81", false, true},
      {"a digit", "7", false, true},
  };
  const std::string ascii = "nm", wide = "\xE5\x90\x8D\xCE\xB1";  // "名α"
  struct Row {
    std::string name;
    std::string bad;  // the name refused or kept
    bool attribute;   // the name is an attribute's, else an element's
    bool strictFails, laxFails;
    bool border;  // also read across the border of two batches
  };
  std::vector<Row> rows;
  for (const TChar& c : chars) {
    for (const std::string& good : {ascii, wide}) {
      const size_t half = good == ascii ? 1 : 3;
      const std::pair<const char*, std::string> placed[] = {
          {"first", c.bytes + good},
          {"inside", good.substr(0, half) + c.bytes + good.substr(half)},
          {"last", good + c.bytes}};
      for (const auto& [where, named] : placed) {
        for (const bool attribute : {false, true}) {
          const bool first = std::string_view(where) == "first";
          rows.push_back({std::string(attribute ? "attribute" : "element") + ", " + c.label + " " + where +
                              (good == ascii ? ", ASCII name" : ", multi-byte name"),
                          named, attribute, c.control || first || !c.laterAllowed, c.control, good == ascii});
        }
      }
    }
  }
  // The padding before the tag moves the name's bytes across the reader's batch border at 16 KiB of
  // decoded text, which begins behind the byte order mark.
  constexpr size_t kBatchBorder = 16384 + 3;
  const auto textOf = [](const Row& r, size_t padding) {
    const std::string tag =
        r.attribute ? "<e " + r.bad + "=\"1\">x</e>" : "<" + r.bad + " a=\"1\">x</" + r.bad + ">";
    return "<r><!--" + std::string(padding, '-') + "-->" + tag + "</r>";
  };
  const auto loads = [&](const Row& r, bool strict, bool internalUtf8, auto read) {
    TXmlDocument doc;
    doc.StrictProlog = strict;
    doc.InternalUtf8 = internalUtf8;
    std::string error;
    try {
      read(doc);
    } catch (const EFilerError& e) {
      error = e.Message;
    }
    const TXmlNode* root = doc.GetRoot();
    const TXmlNode* tag = root && root->GetChildCount() > 1 ? root->GetChild(1) : nullptr;
    if (error.empty()) {
      // Kept as read, or the test would not have tried the name it means to.
      EXPECT_TRUE(tag);
      if (tag) {
        EXPECT_EQ(r.attribute ? tag->AttributeName(0) : tag->Name(), r.bad);
      }
    } else {
      EXPECT_EQ(error, std::string(r.attribute ? "Invalid character in attribute name "
                                               : "Invalid character in element name ") +
                           r.bad);
      if (tag) {
        EXPECT_NE(r.attribute ? tag->AttributeName(0) : tag->Name(), r.bad);
      }
    }
    return !error.empty();
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    for (const bool strict : {true, false}) {
      SCOPED_TRACE(strict ? "strict" : "lenient");
      const bool fails = strict ? r.strictFails : r.laxFails;
      const std::string text = textOf(r, 8);
      EXPECT_EQ(loads(r, strict, true, [&](TXmlDocument& doc) { doc.ParseFromString(text); }), fails)
          << "in place";
      EXPECT_EQ(loads(r, strict, true,
                      [&](TXmlDocument& doc) {
                        TCountingStream bytes(text);
                        doc.ParseFromStream(&bytes);
                      }),
                fails)
          << "byte by byte";
      // The name's first byte from before the border to after it, read as UTF-8 internal text; once by
      // an ANSI document that passes the UTF-8 it was declared to be through. The lenient check is the
      // same code's other branch, a name of other bytes the same tag.
      if (!strict || !r.border) continue;
      const size_t before = textOf(r, 0).find(r.bad) + 3;
      for (size_t at = kBatchBorder - r.bad.size() - 1; at <= kBatchBorder + 1; ++at) {
        const std::string file = "\xEF\xBB\xBF" + textOf(r, at - before);
        EXPECT_EQ(loads(r, strict, true, [&](TXmlDocument& doc) { Load(doc, file); }), fails)
            << "across the batch border, the name at " << at;
        if (at == kBatchBorder - 1) {
          EXPECT_EQ(loads(r, strict, false, [&](TXmlDocument& doc) { Load(doc, file); }), fails)
              << "across the batch border, ANSI document";
        }
      }
    }
  });
}

// Names beyond ASCII are XML names by their characters in the internal text of either kind: in the ANSI
// code page a word of it is one, a sign is none; and the name characters of UTF-8 text in every script.
TEST(XmlParser, StrictModeTakesNamesByTheirCharacters) {
  struct Row {
    const char* name;
    std::string text;
    bool internalUtf8;
    bool loads;
  };
  bool lost = false;
  const std::string sign = WideToAnsi(u"\u00B1", platform::cpAnsi, &lost);  // "±", no name character
  ASSERT_FALSE(lost);
  const std::string word = testsupport::AnsiWord().ansi;
  const Row rows[] = {
      {"ANSI: a word", "<" + word + " " + word + "=\"1\"/>", false, true},
      {"ANSI: a sign in the element's name", "<a" + sign + "/>", false, false},
      {"ANSI: a sign in an attribute's name", "<a b" + sign + "=\"1\"/>", false, false},
      {"UTF-8: Greek, Cyrillic and Japanese",
       "<\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE=\"1\" "
       "\xE8\xA8\x80\xE8\x91\x89=\"2\"/>",
       true, true},
      {"UTF-8: a character beyond the 16-bit range", "<\xF0\x90\x80\x80 \xF0\x90\x80\x81=\"1\"/>", true,
       true},
      {"UTF-8: a middle dot and a combining mark inside", "<a\xC2\xB7\xCC\x81 b\xC2\xB7=\"1\"/>", true, true},
      {"UTF-8: a malformed sequence", "<a\xC3/>", true, false},
      {"UTF-8: an encoded surrogate", "<a b\xED\xA0\x80=\"1\"/>", true, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    doc.StrictProlog = true;
    doc.InternalUtf8 = r.internalUtf8;
    bool loaded = true;
    try {
      doc.ParseFromString(r.text);
    } catch (const EFilerError&) {
      loaded = false;
    }
    EXPECT_EQ(loaded, r.loads);
  });
}

TEST(XmlParser, TopLevelNodeKinds) {
  TXmlDocument doc;
  Load(doc,
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
       "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>\r\n"
       "<!DOCTYPE note SYSTEM \"note.dtd\">\r\n"
       "<!-- remark -->\r\n"
       "<?target data?>\r\n"
       "<!weird thing>\r\n"
       "<note/>\r\n");
  struct Expected {
    TXmlNodeKind kind;
    const char* name;
    const char* value;
  };
  const Expected expected[] = {
      {nkDeclaration, "xml", ""},
      {nkStylesheet, "xml-stylesheet", "type=\"text/xsl\" href=\"s.xsl\""},
      {nkDoctype, "note", "SYSTEM \"note.dtd\""},
      {nkComment, "Comment", " remark "},
      {nkQuestion, "Special", "target data"},
      {nkExclamation, "Special", "weird thing"},
      {nkElement, "note", ""},
  };
  TXmlNode* top = doc.TopNodes();
  ASSERT_EQ(top->GetChildCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < top->GetChildCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(top->GetChild(i)->Kind(), expected[i].kind);
    EXPECT_EQ(top->GetChild(i)->Name(), expected[i].name);
    EXPECT_EQ(top->GetChild(i)->Value(), expected[i].value);
  }
  EXPECT_EQ(top->GetChild(0)->GetAttributeValue("encoding"), "windows-1252");
}

TEST(XmlParser, AParameterEntityReferenceInTheSubsetIsWrittenBackAsRead) {
  const char* text =
      "<!DOCTYPE r [\n"
      "<!ENTITY % e \"<!ELEMENT r ANY>\">\n"
      "%e;\n"
      "<!ENTITY x \"y\">\n"
      "]>\n"
      "<r>text</r>\n";
  TXmlDocument doc;
  doc.ParseFromString(text);
  const AnsiString saved = doc.SerializeToString();
  EXPECT_NE(saved.find(">%e;<"), AnsiString::npos) << saved;
  EXPECT_EQ(saved.find("</>"), AnsiString::npos) << saved;
  // What was saved loads again into the same document.
  TXmlDocument again;
  again.ParseFromString(saved);
  EXPECT_EQ(again.SerializeToString(), saved);
  EXPECT_EQ(again.GetRoot()->Value(), "text");
}

TEST(XmlParser, DoctypeWithInternalSubset) {
  TXmlDocument doc;
  Load(doc,
       "<!DOCTYPE note [\r\n"
       "  <!ELEMENT note (to,from)>\r\n"
       "  <!ATTLIST note id CDATA \"a>b\">\r\n"
       "  <!ENTITY writer \"Someone\">\r\n"
       "  <!NOTATION gif SYSTEM \"image/gif\">\r\n"
       "  <!-- inside -->\r\n"
       "  %param;\r\n"
       "]>\r\n"
       "<note/>");
  TXmlNode* doctype = doc.TopNodes()->GetChild(0);
  ASSERT_EQ(doctype->Kind(), nkDoctype);
  EXPECT_EQ(doctype->Name(), "note");
  struct Expected {
    TXmlNodeKind kind;
    const char* name;
    const char* value;
  };
  const Expected expected[] = {
      {nkDtdElement, "note", "(to,from)"},    {nkDtdAttList, "note", "id\r\nCDATA\r\n\"a>b\""},
      {nkDtdEntity, "writer", "\"Someone\""}, {nkDtdNotation, "gif", "SYSTEM\r\n\"image/gif\""},
      {nkComment, "Comment", " inside "},
  };
  // Parameter-entity references are not interpreted: their text is kept as character data.
  ASSERT_EQ(doctype->GetChildCount(), static_cast<int>(std::size(expected)) + 1);
  EXPECT_EQ(doctype->GetChild(5)->Kind(), nkCharData);
  EXPECT_EQ(doctype->GetChild(5)->Value(), "%param;");
  for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doctype->GetChild(i)->Kind(), expected[i].kind);
    EXPECT_EQ(doctype->GetChild(i)->Name(), expected[i].name);
    EXPECT_EQ(doctype->GetChild(i)->Value(), expected[i].value);
  }
  EXPECT_EQ(doc.GetRoot()->Name(), "note");
}

// A DOCTYPE without subset ends at its ">"; an empty subset ends at its "]". Neither takes the root.
TEST(XmlParser, DoctypeLeavesTheRootAlone) {
  const char* texts[] = {"<!DOCTYPE html><html><p>x</p></html>", "<!DOCTYPE x []><html><p>x</p></html>",
                         "<!DOCTYPE x [ ] ><html><p>x</p></html>"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TXmlDocument doc;
    doc.StrictProlog = true;
    ASSERT_EQ(LoadError(doc, text), "");
    EXPECT_EQ(doc.TopNodes()->GetChildCount(), 2);
    EXPECT_EQ(doc.GetRoot()->Name(), "html");
    EXPECT_EQ(doc.GetRoot()->GetChildCount(), 1);
  }
}

TEST(XmlParser, SkipCommentsDropsOnlyInnerComments) {
  TXmlDocument doc;
  doc.SkipComments = true;
  Load(doc, "<!--top--><a><!--in-->x<b><!--deep--></b></a>");
  EXPECT_EQ(doc.TopNodes()->GetChild(0)->Kind(), nkComment);
  EXPECT_EQ(doc.GetRoot()->Value(), "x");
  ASSERT_EQ(doc.GetRoot()->GetChildCount(), 1);
  EXPECT_EQ(doc.GetRoot()->GetChild(0)->GetChildCount(), 0);
  // The dropped comment still counts as the child after which a line break is layout.
  Load(doc, "<a><!--in-->x\r\n</a>");
  EXPECT_EQ(doc.GetRoot()->Value(), "x");
  EXPECT_EQ(doc.GetRoot()->GetChildCount(), 0);
}

// The document's events, recorded.
class EventLog : public TObject {
 public:
  void Created(TObject*, TXmlNode* node) { log.push_back("+" + node->Name()); }
  void Parsed(TObject*, TXmlNode* node) { log.push_back("-" + node->Name()); }
  void Progress(TObject*, Int64 position) { positions.push_back(position); }
  void AbortAtFirstElement(TObject* sender, TXmlNode* node) {
    Created(sender, node);
    if (node->Kind() == nkElement) static_cast<TXmlDocument*>(sender)->AbortParsing = true;
  }
  void TurnStrict(TObject* sender, TXmlNode* node) {
    Parsed(sender, node);
    static_cast<TXmlDocument*>(sender)->StrictProlog = true;
  }
  std::vector<std::string> log;
  std::vector<Int64> positions;
};

TEST(XmlParser, EventsInDocumentOrder) {
  EventLog events;
  TXmlDocument doc;
  doc.OnNodeCreated = TXmlNodeEvent(&events, &EventLog::Created);
  doc.OnNodeParsed = TXmlNodeEvent(&events, &EventLog::Parsed);
  doc.OnStreamProgress = TXmlProgressEvent(&events, &EventLog::Progress);
  const std::string text = "<?xml version=\"1.0\"?>\r\n<a><b/>t<c>x</c></a>\r\n";
  Load(doc, text);
  EXPECT_EQ(events.log, (std::vector<std::string>{"+xml", "-xml", "+a", "+b", "-b", "+c", "-c", "-a"}));
  ASSERT_GE(events.positions.size(), 3u);
  EXPECT_EQ(events.positions.front(), 0);
  EXPECT_EQ(events.positions.back(), static_cast<Int64>(text.size()));
  EXPECT_TRUE(std::is_sorted(events.positions.begin(), events.positions.end()));
}

// A name read before passed the check of its time: once a handler makes the parse strict, the next
// element of a name only the lenient check takes fails.
TEST(XmlParser, ANameTakenBeforeTheParseTurnedStrictFails) {
  EventLog events;
  TXmlDocument doc;
  doc.OnNodeParsed = TXmlNodeEvent(&events, &EventLog::TurnStrict);
  EXPECT_EQ(LoadError(doc, "<r><a$b/><a$b/></r>"), "Invalid character in element name a$b");
  // The second element ends unnamed, its name refused.
  EXPECT_EQ(events.log, (std::vector<std::string>{"-a$b", "-", "-r"}));
}

TEST(XmlParser, AbortInTheFirstElementStopsQuietly) {
  EventLog events;
  TXmlDocument doc;
  doc.OnNodeCreated = TXmlNodeEvent(&events, &EventLog::AbortAtFirstElement);
  doc.OnNodeParsed = TXmlNodeEvent(&events, &EventLog::Parsed);
  Load(doc, "<?xml version=\"1.0\"?><a><b/></a><c/>");
  EXPECT_TRUE(doc.AbortParsing);
  EXPECT_EQ(events.log, (std::vector<std::string>{"+xml", "-xml", "+a"}));
  EXPECT_EQ(doc.TopNodes()->GetChildCount(), 2);
}

class LossAbort : public TObject {
 public:
  void Lost(TObject* sender) { static_cast<TXmlDocument*>(sender)->AbortParsing = true; }
};

// The character-loss handler is the only listener of a parse that may stop it too: a document whose first
// batch of text loses a character stops in its first element.
TEST(XmlParser, AbortOnACharacterLostStopsTheParse) {
  std::string text("\xFF\xFE", 2);
  for (char c : std::string("<r><a>x</a><b/></r>")) text += std::string{c, '\0'};
  text.insert(text.find(std::string("x\0", 2)), "\x3D\xD8\x00\xDE", 4);  // an emoji no code page has
  LossAbort handler;
  TXmlDocument doc;
  doc.OnCharacterLoss = TNotifyEvent(&handler, &LossAbort::Lost);
  Load(doc, text);
  EXPECT_TRUE(doc.AbortParsing);
  ASSERT_NE(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.GetRoot()->GetChildCount(), 0);
}

// A DOCTYPE with a subset inside an element is read as the top-level one is, and the element goes on
// after it.
TEST(XmlParser, ADoctypeInsideAnElementKeepsItsSubset) {
  TXmlDocument doc;
  Load(doc, "<r><!DOCTYPE x [<!ENTITY e \"v\">]><b>t</b></r>");
  const TXmlNode* root = doc.GetRoot();
  ASSERT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(root->GetChild(0)->Kind(), nkDoctype);
  ASSERT_EQ(root->GetChild(0)->GetChildCount(), 1);
  EXPECT_EQ(root->GetChild(0)->GetChild(0)->Kind(), nkDtdEntity);
  EXPECT_EQ(root->GetChild(1)->Value(), "t");
}

// Every node still open when the input fails ends, the innermost first: also the element whose start tag
// failed, and the one nested too deep.
TEST(XmlParser, NodeParsedFiresForOpenNodesOnError) {
  struct Row {
    const char* name;
    std::string text;
    const char* error;
    std::vector<std::string> parsed;
  };
  const Row rows[] = {
      {"no close tag", "<a><b><c/></b>", "Missing close tag in element a", {"-c", "-b", "-a"}},
      {"a start tag that never ends, no name read",
       "<a><b><c x=\"1",
       "Missing element name",
       {"-", "-b", "-a"}},
      {"nested too deep",
       std::string("<r>") +
           [] {
             std::string deep;
             for (int i = 0; i < XmlMaxDepth; ++i) deep += "<d>";
             return deep;
           }(),
       "Elements nested deeper than 4096 levels in element d",
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EventLog events;
    TXmlDocument doc;
    doc.OnNodeParsed = TXmlNodeEvent(&events, &EventLog::Parsed);
    EXPECT_EQ(LoadError(doc, r.text), r.error);
    if (r.parsed.empty()) {
      // The node too deep, then each of those around it.
      EXPECT_EQ(events.log.size(), static_cast<size_t>(XmlMaxDepth) + 1);
      EXPECT_EQ(events.log.back(), "-r");
    } else {
      EXPECT_EQ(events.log, r.parsed);
    }
  }
}

// Inputs that must end, with a value or an EFilerError, and quickly.
TEST(XmlParser, HostileInputsEndQuickly) {
  struct Row {
    const char* name;
    std::string text;
    bool utf8;
    const char* error;
    const char* rootValue;
  };
  const Row rows[] = {
      {"emoji before a tag", "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80<b/>\xF0\x9F\x98\x80</a>", true, "",
       "\xF0\x9F\x98\x80"},
      {"Latin-1 byte in a UTF-8 file", "\xEF\xBB\xBF<a>caf\xE9<b/></a>", true, "", "caf\xE9"},
      {"truncated sequence before a tag", "\xEF\xBB\xBF<a>\xE2\x82<b/></a>", true, "", "\xE2\x82"},
      {"emoji in an ANSI document", "<a>\xF0\x9F\x98\x80<b/></a>", false, "", "\xF0\x9F\x98\x80"},
      {"deep nesting",
       [] {
         std::string s;
         for (int i = 0; i < 10000; ++i) s += "<a>";
         return s;
       }(),
       false, "Elements nested deeper than 4096 levels in element a", ""},
      {"deep nesting, closed",
       [] {
         std::string s;
         for (int i = 0; i < 10000; ++i) s += "<a>";
         for (int i = 0; i < 10000; ++i) s += "</a>";
         return s;
       }(),
       true, "Elements nested deeper than 4096 levels in element a", ""},
      {"many unclosed comments", std::string(20000, '<') + "!--", false, "Missing element name", ""},
      {"NUL inside", std::string("<a>x\0y</a>", 10), false, "Missing close tag in element a", ""},
      {"NUL inside a tag", std::string("<a x=\"\0\"></a>", 13), false, "Missing element name", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const auto start = std::chrono::steady_clock::now();
    TXmlDocument doc;
    doc.InternalUtf8 = r.utf8;
    EXPECT_EQ(LoadError(doc, r.text), r.error);
    if (!*r.error) {
      EXPECT_EQ(doc.GetRoot()->Value(), r.rootValue);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  });
}

// Nesting below the limit parses, and the tree it makes is written and freed without recursion.
TEST(XmlParser, NestingJustBelowTheLimit) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "<a>";
  text += "x";
  for (int i = 0; i < 4000; ++i) text += "</a>";
  TXmlDocument doc;
  Load(doc, text);
  TXmlNode* node = doc.GetRoot();
  int depth = 1;
  while (node->GetChildCount() > 0) {
    node = node->GetChild(0);
    ++depth;
  }
  EXPECT_EQ(depth, 4000);
  EXPECT_EQ(node->Value(), "x");
  EXPECT_EQ(doc.SerializeToString(), text + "\n");
}

TEST(XmlParser, NodeParsesOneElementFromAString) {
  TXmlNode node(nullptr);
  node.ParseFromString("  <item id=\"7\">seven</item><next/>");
  EXPECT_EQ(node.Name(), "item");
  EXPECT_EQ(node.GetAttributeValue("id"), "7");
  EXPECT_EQ(node.GetValueText(), "seven");
  TXmlNode blank(nullptr);
  blank.ParseFromString("text");
  EXPECT_TRUE(blank.IsBlank());
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(XmlParser, DeclaredUtf8SwitchesTheRestOfTheInput) {
  struct Row {
    const char* name;
    const char* text;
    const char* value;  // the root's value, internal UTF-8
    TXmlTextCoding coding;
  };
  const auto check = [](const Row& r) {
    TXmlDocument doc;
    doc.InternalUtf8 = true;
    Load(doc, r.text);
    EXPECT_EQ(doc.GetRoot()->Value(), r.value);
    EXPECT_EQ(doc.FileEncoding, r.coding);
    EXPECT_TRUE(doc.InternalUtf8);
  };
  const Row rows[] = {
      {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>", "\xC3\xA9", tcUtf8},
      {"declared in small letters", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA9</a>", "\xC3\xA9",
       tcUtf8},
  };
  testsupport::ForEachRow(rows, check);
  // Any other input is in the ANSI code page: the UTF-8 bytes of "é" are two characters of it.
  const testsupport::PerCodePage<std::vector<Row>> ansi = {
      {
          {"declared ANSI", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xC3\xA9</a>",
           "\xC3\x83\xC2\xA9", tcAnsi},
          {"no declaration", "<a>\xE9</a>", "\xC3\xA9", tcAnsi},
      },
      {
          {"declared ANSI", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xC3\xA9</a>",
           "\xD0\x93\xC2\xA9", tcAnsi},
          {"no declaration", "<a>\xE9</a>", "\xD0\xB9", tcAnsi},
      },
      {
          {"declared ANSI", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\xC3\xA9</a>",
           "\xEF\xBE\x83\xEF\xBD\xA9", tcAnsi},
          {"no declaration", "<a>\x83\x4A</a>", "\xE3\x82\xAB", tcAnsi},
          {"cut-off double-byte character", "<a>\xE9</a>", "\xEF\xBF\xBD", tcAnsi},
      },
  };
  testsupport::ForEachRow(ansi.Current(), check);
}

class LossLog : public TObject {
 public:
  void Lost(TObject* sender) { senders.push_back(sender); }
  std::vector<TObject*> senders;
};

TEST(XmlParser, CharacterLossIsReportedOncePerLoad) {
  TXmlDocument doc;
  LossLog log;
  doc.OnCharacterLoss = TNotifyEvent(&log, &LossLog::Lost);
  // UTF-16 with Korean text, which no ANSI code page of the tests holds, into an ANSI document.
  const std::u16string text = u"\uFEFF<a>\uAC00\uB098 " + testsupport::AnsiText().wide + u"</a>";
  Load(doc, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  EXPECT_EQ(doc.GetRoot()->Value(), "?? " + testsupport::AnsiText().ansi);
  ASSERT_EQ(log.senders.size(), 1u);
  EXPECT_EQ(log.senders[0], &doc);
  EXPECT_EQ(doc.FileEncoding, tcUtf16LE);
  EXPECT_FALSE(doc.InternalUtf8);
}

}  // namespace
}  // namespace tk
