// The writer: layouts, the short form, declarations, byte order marks, failures, and round trips that an
// independent parser accepts.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/TempFolder.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlStringStream.h"
#include "xml/tests/XmlDump.h"

#ifdef ZELMO_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

namespace tk {
namespace {

// A tree built through the API with every kind of content the writer knows.
void BuildSample(TXmlDocument& doc) {
  // Clear hands back the root node itself, so the tree can be filled without looking the root up.
  TXmlNode* root = doc.Clear();
  root->SetName("catalog");
  root->AddAttribute("title", "Tom & \"Jerry\" <'s>");
  root->AddAttribute("empty", "");
  TXmlNode* book = root->AddNewChild("book");
  book->AddAttribute("id", "b1");
  book->AddNewChild("name")->SetValueText("A < B && C > D");
  // These are ANSI bytes, which suit a document with InternalUtf8 off. Tests that turn it on
  // overwrite this node with SetValueWide before they save.
  book->AddNewChild("note")->SetValueText(testsupport::AnsiText().ansi);
  book->AddNewChild("empty");
  TXmlNode* comment = book->AddNewChild("Comment");
  comment->SetKind(nkComment);
  comment->SetValue(" a remark ");
  TXmlNode* cdata = book->AddNewChild("CData");
  cdata->SetKind(nkCData);
  cdata->SetValue("<raw & text>");
  TXmlNode* deep = root->AddNewChild("a");
  // Each pass steps into the child it has just added, so the text ends up in the fifth b below a,
  // deep enough to show indentation building up.
  for (int i = 0; i < 5; ++i) deep = deep->AddNewChild("b");
  deep->SetValueText("bottom");
}

TEST(XmlWriter, Layouts) {
  struct Row {
    const char* name;
    TXmlOutputLayout layout;
    const char* text;
  };
  // Readable breaks with \r\n and indents two spaces per level, so e, two levels down, gets four.
  // In f the x is an nkCharData child and g stays beside it, while in d the x comes from the parse
  // and e still starts a new line.
  const Row rows[] = {
      // Character data and the elements beside it stay on one line, without breaks or indentation.
      {"compact", olCompact, "<a><b>1</b><c/><d>x<e/>y</d><f>x<g/>y</f></a>\n"},
      {"readable", olReadable,
       "<a>\r\n  <b>1</b>\r\n  <c/>\r\n  <d>x\r\n    <e/>y</d>\r\n  <f>x<g/>y</f>\r\n</a>\r\n"},
      {"line feeds", olLinefeed, "<a>\n<b>1</b>\n<c/>\n<d>x\n<e/>y</d>\n<f>x<g/>y</f>\n</a>\n"},
      {"line feeds from any higher value", static_cast<TXmlOutputLayout>(7),
       "<a>\n<b>1</b>\n<c/>\n<d>x\n<e/>y</d>\n<f>x<g/>y</f>\n</a>\n"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    doc.ParseFromString("<a><b>1</b><c/><d>x<e/>y</d><f/></a>");
    // Mixed content built through the API: text, element, text as children.
    TXmlNode* f = doc.GetRoot()->FindChild("f");
    // Each part serves as both selector and content: "g" becomes a named element, while x and y
    // become unnamed nkCharData nodes. The parsed f was empty, so it now writes as x<g/>y.
    for (const char* part : {"x", "g", "y"}) {
      TXmlNode* child = f->AddNewChild(*part == 'g' ? "g" : "");
      if (*part != 'g') {
        child->SetKind(nkCharData);
        child->SetValueText(part);
      }
    }
    doc.OutputLayout = r.layout;
    EXPECT_EQ(doc.SerializeToString(), r.text);
  });
}

TEST(XmlWriter, ShortFormAndFullEmptyElements) {
  TXmlDocument doc;
  doc.ParseFromString("<top><e a=\"1\"/></top>");
  EXPECT_EQ(doc.SerializeToString(), "<top><e a=\"1\"/></top>\n");
  // The switch affects only how the tree is written, so the same parsed tree gives the long form
  // here without being parsed again.
  doc.FullEmptyElements = true;
  EXPECT_EQ(doc.SerializeToString(), "<top><e a=\"1\"></e></top>\n");
  doc.FullEmptyElements = false;
  doc.ParseFromString("<top/>");  // a top-level element is never short
  EXPECT_EQ(doc.SerializeToString(), "<top></top>\n");
  // The attribute text carries the slash of the short form. The root is never short and has no
  // attributes, so it gives an empty string, while the child e below gives its attribute followed
  // by the slash.
  EXPECT_EQ(doc.GetRoot()->GetAttributesText(), "");
  doc.ParseFromString("<top><e a=\"1\"/></top>");
  EXPECT_EQ(doc.GetRoot()->GetChild(0)->GetAttributesText(), " a=\"1\"/");
}

TEST(XmlWriter, NodeKinds) {
  TXmlDocument doc;
  // The text below has \r\n breaks and two-space indents, so only this layout can give it back
  // byte for byte.
  doc.OutputLayout = olReadable;
  const char* text =
      "<?xml version=\"1.0\"?>\r\n"
      "<?xml-stylesheet href=\"s.xsl\"?>\r\n"
      "<!DOCTYPE r  [\r\n"
      "  <!ELEMENT r ANY>\r\n"
      "  <!ENTITY e \"v\">\r\n"
      "]>\r\n"
      "<!-- c -->\r\n"
      "<?pi data?>\r\n"
      "<!other>\r\n"
      "<r>\r\n"
      "  <![CDATA[<x>]]>\r\n"
      "</r>\r\n";
  doc.ParseFromString(text);
  EXPECT_EQ(doc.SerializeToString(), text);
  // The new node goes after the CDATA section, as the last child of r, which is why the search
  // below expects it right before the end tag.
  TXmlNode* raw = doc.GetRoot()->AddNewChild("");
  raw->SetKind(nkRawTag);
  raw->SetValue("raw tag");
  EXPECT_NE(doc.SerializeToString().find("  <raw tag>\r\n</r>"), std::string::npos);
  // The value 20 lies outside the kinds the writer handles, so serialising must throw rather than
  // skip the node.
  raw->SetKind(static_cast<TXmlNodeKind>(20));
  // ADD_FAILURE is reached only if serialising returns normally. An exception of another type is
  // not caught here and fails the test through the framework.
  try {
    doc.SerializeToString();
    ADD_FAILURE() << "no exception";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message, "Illegal element type");
  }
}

TEST(XmlWriter, DeclarationLosesEmptyAttributes) {
  TXmlDocument doc("r");
  // The document built from a root name starts with a declaration. An empty encoding must drop
  // that attribute altogether instead of writing encoding="", while the version stays.
  doc.SetDeclaredEncoding("");
  EXPECT_EQ(doc.SerializeToString(), "<?xml version=\"1.0\"?>\n<r></r>\n");
}

TEST(XmlWriter, StrictPrologNeedsARoot) {
  TXmlDocument doc;
  doc.StrictProlog = true;
  // In a fresh document the root is top node 1, so deleting it leaves a prolog with no root, which
  // the strict setting refuses to write.
  doc.TopNodes()->DeleteChild(1);
  try {
    doc.SerializeToString();
    ADD_FAILURE() << "no exception";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message, "XML root element not defined.");
  }
}

TEST(XmlWriter, ByteOrderMarks) {
  struct Row {
    const char* name;
    TXmlTextCoding coding;
    bool utf8;  // InternalUtf8
    // A std::string with an explicit length is needed because the two-byte codings contain zero
    // bytes. UTF-16LE expects 6 bytes, a 2-byte mark and two characters; UCS-2LE expects 4, as it
    // writes no mark.
    std::string start;
    const char* error;
  };
  const Row rows[] = {
      {"ANSI", tcAnsi, false, "<?xml", ""},
      {"UTF-8 from ANSI", tcUtf8, false, "\xEF\xBB\xBF<?xml", ""},
      {"UTF-8 from UTF-8", tcUtf8, true, "\xEF\xBB\xBF<?xml", ""},
      {"UTF-16LE", tcUtf16LE, false, std::string("\xFF\xFE<\0?\0", 6), ""},
      {"UTF-16BE", tcUtf16BE, true, std::string("\xFE\xFF\0<\0?", 6), ""},
      {"UCS-2LE", tcUcs2LE, true, std::string("<\0?\0", 4), ""},
      {"UCS-2BE", tcUcs2BE, false, std::string("\0<\0?", 4), ""},
      {"UCS-4BE", tcUcs4BE, false, "", "Unsupported string encoding"},
      {"UCS-4LE writes its mark first", tcUcs4LE, true, std::string("\xFF\xFE\0\0", 4),
       "Unsupported string encoding"},
      {"EBCDIC", tcEbcdic, true, "", "Unsupported string encoding"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc("r");
    doc.InternalUtf8 = r.utf8;
    doc.FileEncoding = r.coding;
    TMemoryStream out;
    // It stays empty when the save succeeds, so one comparison covers both the rows that must work
    // and those that must throw.
    std::string error;
    try {
      doc.SaveToStream(&out);
    } catch (const EStreamError& e) {
      error = e.Message;
    }
    EXPECT_EQ(error, r.error);
    const std::string bytes(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
    // The bytes are checked even after an exception, which is how the UCS-4LE row sees its mark
    // written ahead of the error. Output shorter than the expected start simply compares unequal,
    // since substr clips to what is there.
    EXPECT_EQ(bytes.substr(0, r.start.size()), r.start);
  });
}

// Accepts fewer bytes than it is given.
class TShortStream : public TMemoryStream {
 public:
  Longint Write(const void* buffer, Longint count) override {
    // The base class's result is passed on, so a caller that asks for 10 bytes is told that 5 were
    // taken. The writer has to compare that count with what it asked for.
    return TMemoryStream::Write(buffer, count / 2);
  }
};

TEST(XmlWriter, ShortWritesAreReported) {
  // One coding writes no byte order mark and the other starts with one, so the short write is met
  // both with and without a mark.
  for (TXmlTextCoding coding : {tcAnsi, tcUtf16LE}) {
    TXmlDocument doc("r");
    doc.FileEncoding = coding;
    TShortStream out;
    try {
      doc.SaveToStream(&out);
      ADD_FAILURE() << "no exception";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message, "Cannot write to output stream");
    }
  }
}

TEST(XmlWriter, RoundTripsInEveryLayoutAndEncoding) {
  struct Row {
    const char* name;
    TXmlOutputLayout layout;
    bool utf8;
    TXmlTextCoding coding;
  };
  const Row rows[] = {
      {"compact ANSI", olCompact, false, tcAnsi},
      {"readable ANSI as UTF-8", olReadable, false, tcUtf8},
      {"line feeds UTF-16LE", olLinefeed, false, tcUtf16LE},
      {"compact UTF-8", olCompact, true, tcUtf8},
      {"readable UTF-8 as UTF-16BE", olReadable, true, tcUtf16BE},
      {"line feeds UTF-8 as ANSI", olLinefeed, true, tcAnsi},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc;
    BuildSample(doc);
    doc.OutputLayout = r.layout;
    doc.InternalUtf8 = r.utf8;
    doc.FileEncoding = r.coding;
    // The sample's ANSI bytes would not be valid UTF-8 here. The wide text is set after
    // InternalUtf8, so that it is stored under the setting used for the save.
    if (r.utf8) doc.GetRoot()->FindDescendant("note")->SetValueWide(testsupport::AnsiText().wide);
    TMemoryStream out;
    doc.SaveToStream(&out);
    TXmlDocument back;
    // Both documents must hold text in the same internal encoding, or the dumps below would differ
    // in bytes even for equal content.
    back.InternalUtf8 = r.utf8;
    // Saving leaves the position at the end of the stream, so without this the load would find
    // nothing to read.
    out.SetPosition(0);
    back.LoadFromStream(&out);
    // Only the codings saved with a byte order mark are expected back as themselves; a file
    // without a mark is reported as tcAnsi, even when the text inside was held as UTF-8.
    EXPECT_EQ(back.FileEncoding,
              r.coding == tcUtf8 || r.coding == tcUtf16LE || r.coding == tcUtf16BE ? r.coding : tcAnsi);
    // Equal dumps also show that the breaks and indents added by the readable and line feed
    // layouts do not come back as content.
    EXPECT_EQ(testsupport::Dump(back.TopNodes()), testsupport::Dump(doc.TopNodes()));
    EXPECT_EQ(back.GetRoot()->FindDescendant("note")->GetValueWide(), testsupport::AnsiText().wide);
  });
}

TEST(XmlWriter, FilesRoundTrip) {
  testsupport::TempFolder folder;
  TXmlDocument doc;
  BuildSample(doc);
  doc.FileEncoding = tcUtf8;
  doc.SaveToFile(folder.Path("sample.xml"));
  TXmlDocument back;
  // The file is saved through a narrow path and loaded through a wide one, so both forms must lead
  // to the same file.
  back.LoadFromFile(folder.WidePath(u"sample.xml"));
  // The test never sets this on the loaded document; it is expected to be on after reading a UTF-8
  // file. The note is therefore compared as wide text, which does not depend on the internal
  // encoding.
  EXPECT_TRUE(back.InternalUtf8);
  EXPECT_EQ(back.GetRoot()->FindDescendant("name")->GetValueText(), "A < B && C > D");
  EXPECT_EQ(back.GetRoot()->FindDescendant("note")->GetValueWide(), testsupport::AnsiText().wide);
}

#ifdef ZELMO_HAVE_LIBXML2
// What we write from API-built trees is well-formed XML to an independent parser.
TEST(XmlWriter, IndependentParserAcceptsTheOutput) {
  for (TXmlOutputLayout layout : {olReadable, olCompact, olLinefeed}) {
    for (bool utf8 : {false, true}) {
      SCOPED_TRACE(std::to_string(layout) + (utf8 ? " utf8" : " ansi"));
      TXmlDocument doc;
      BuildSample(doc);
      doc.OutputLayout = layout;
      doc.InternalUtf8 = utf8;
      doc.FileEncoding = utf8 ? tcUtf8 : tcAnsi;
      if (utf8) {
        doc.SetDeclaredEncoding("UTF-8");
        // The second character lies outside the 16-bit range, so it is a surrogate pair in the
        // wide string and must become a single four-byte UTF-8 sequence. libxml2 rejects
        // surrogates that are encoded one by one.
        doc.GetRoot()->FindDescendant("note")->SetValueWide(u"caf\u00e9 \U0001F600");
      }
      TMemoryStream out;
      doc.SaveToStream(&out);
      // Without the recover option libxml2 returns null for a document that is not well-formed.
      // The flags keep it off the network and silence its own messages, so the check below is what
      // reports a failure.
      xmlDocPtr parsed =
          xmlReadMemory(static_cast<const char*>(out.Memory()), static_cast<int>(out.Size()), "out.xml",
                        nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
      EXPECT_NE(parsed, nullptr);
      if (parsed) {
        EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(parsed)->name), "catalog");
        // The root name compared above belongs to the parsed document, so the document is freed
        // only after that check.
        xmlFreeDoc(parsed);
      }
    }
  }
}
#endif

}  // namespace
}  // namespace tk
