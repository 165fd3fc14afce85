// TXmlNode and TXmlDocument: the tree, names and values, attributes, searches and copies.
#include "xml/XmlNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"
#include "xml/XmlDocument.h"

namespace tk {
namespace {

// Names of a node's children, comma-separated.
std::string ChildNames(const TXmlNode* node) {
  std::string names;
  for (int i = 0; i < node->GetChildCount(); ++i) names += (i ? "," : "") + node->GetChild(i)->Name();
  return names;
}

TEST(XmlDocument, NewDocumentHoldsDeclarationAndUnnamedRoot) {
  TXmlDocument doc;
  // Its root has no name until one is given: "<></>" would be a text no reader takes back.
  EXPECT_THROW(doc.SerializeToString(), EFilerError);
  doc.GetRoot()->SetName("r");
  EXPECT_EQ(doc.SerializeToString(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r></r>\n");
  doc.GetRoot()->SetName("");
  EXPECT_TRUE(doc.IsEmpty());
  EXPECT_EQ(doc.GetDeclaredEncoding(), "windows-1252");
  TXmlDocument named("config");
  EXPECT_EQ(named.GetRoot()->Name(), "config");
  EXPECT_FALSE(named.IsEmpty());
  EXPECT_EQ(named.GetRoot()->GetLevel(), 0);
  EXPECT_EQ(named.TopNodes()->GetLevel(), -1);
}

TEST(XmlDocument, SetDeclaredEncoding) {
  TXmlDocument doc;
  doc.SetDeclaredEncoding("windows-1252");
  EXPECT_EQ(doc.TopNodes()->GetChild(0)->AttributePair(1), "encoding=\"windows-1252\"");
  doc.SetDeclaredEncoding("WINDOWS-1252");
  EXPECT_EQ(doc.GetDeclaredEncoding(), "WINDOWS-1252");
  EXPECT_EQ(doc.TopNodes()->GetChild(0)->AttributeCount(), 2);

  doc.ParseFromString("<!-- first --><a/>");
  EXPECT_EQ(doc.GetDeclaredEncoding(), "");
  doc.SetDeclaredEncoding("UTF-8");
  ASSERT_EQ(doc.TopNodes()->GetChildCount(), 3);
  EXPECT_EQ(doc.TopNodes()->GetChild(0)->Kind(), nkDeclaration);
  EXPECT_EQ(doc.TopNodes()->GetChild(1)->Kind(), nkComment);
  EXPECT_EQ(doc.GetDeclaredEncoding(), "UTF-8");
}

TEST(XmlNode, ChildOperations) {
  TXmlDocument doc("root");
  TXmlNode* root = doc.GetRoot();
  root->AddNewChild("b");
  root->InsertNewChild(0, "a");
  EXPECT_EQ(root->InsertNewChild(5, "x"), nullptr);
  root->InsertChild(2, new TXmlNode(nullptr, "c"));
  root->InsertChild(-1, nullptr);
  EXPECT_EQ(ChildNames(root), "a,b,c");
  EXPECT_EQ(root->GetChild(2)->Document(), nullptr);  // InsertChild keeps the node's document
  EXPECT_EQ(root->GetChild(-1), nullptr);
  EXPECT_EQ(root->GetChild(3), nullptr);
  EXPECT_EQ(root->AddChild(nullptr), -1);

  TXmlNode* b = root->GetChild(1);
  TXmlNode* taken = root->ExtractChild(b);
  EXPECT_EQ(taken, b);
  EXPECT_EQ(b->Parent(), nullptr);  // nothing of an extracted node reaches back into its tree
  EXPECT_EQ(root->ExtractChild(b), nullptr);
  delete taken;
  EXPECT_EQ(ChildNames(root), "a,c");
  EXPECT_EQ(root->RemoveChild(root->GetChild(1)), 1);
  root->DeleteChild(7);
  root->GetChild(0)->DeleteFromParent();
  EXPECT_EQ(root->GetChildCount(), 0);
  doc.TopNodes()->DeleteFromParent();  // the container has no parent: nothing happens
  EXPECT_EQ(doc.TopNodes()->GetChildCount(), 2);
}

TEST(XmlNode, AddChildAdoptsTheSubtreeIntoTheDocument) {
  TXmlDocument doc("root");
  auto* branch = new TXmlNode(nullptr, "branch");
  branch->AddNewChild("leaf")->AddNewChild("deeper");
  doc.GetRoot()->AddChild(branch);
  EXPECT_EQ(branch->GetChild(0)->GetChild(0)->Document(), &doc);
  EXPECT_EQ(branch->GetChild(0)->GetChild(0)->GetFullPath(), "/root/branch/leaf/deeper");
}

// A parsed node lives in memory its document's parse took in blocks; whatever becomes of that document,
// the node keeps what it needs, and grows its lists and attributes past what the parse gave it.
TEST(XmlNode, ParsedNodesOutliveTheirDocument) {
  const AnsiString text =
      "<root><keep a=\"1\" b=\"two\"><x>1</x><y/><z>3</z><w/></keep><other c=\"3\">text</other></root>";
  struct Row {
    const char* name;
    // Moves the "keep" element of `doc` to the root of the document it returns, and ends `doc`'s tree.
    std::function<std::unique_ptr<TXmlDocument>(std::unique_ptr<TXmlDocument> doc)> move;
  };
  const Row rows[] = {
      {"moved into another document, and the first freed",
       [](std::unique_ptr<TXmlDocument> doc) {
         TXmlNode* root = doc->GetRoot();
         auto other = std::make_unique<TXmlDocument>("other");
         other->GetRoot()->AddChild(root->ExtractChild(root->FindChild("keep")));
         return other;
       }},
      {"extracted, its document loaded again and cleared, and put back",
       [](std::unique_ptr<TXmlDocument> doc) {
         TXmlNode* root = doc->GetRoot();
         TXmlNode* keep = root->ExtractChild(root->FindChild("keep"));
         doc->ParseFromString("<again><a/></again>");
         doc->Clear()->AddChild(keep);
         return doc;
       }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    auto doc = std::make_unique<TXmlDocument>();
    doc->ParseFromString(text);
    std::unique_ptr<TXmlDocument> home = r.move(std::move(doc));
    TXmlNode* node = home->GetRoot()->FindChild("keep");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->SerializeToString(), "<keep a=\"1\" b=\"two\"><x>1</x><y/><z>3</z><w/></keep>");
    for (int i = 0; i < 20; ++i) {
      node->SetAttributeValue("n" + std::to_string(i), std::to_string(i));
      node->AddNewChild("c" + std::to_string(i));
    }
    node->SetAttributeValue("a", "changed");
    node->DeleteChild(1);
    EXPECT_EQ(node->AttributeCount(), 22);
    EXPECT_EQ(node->GetAttributeValue("a"), "changed");
    EXPECT_EQ(node->GetAttributeValue("n19"), "19");
    EXPECT_EQ(node->GetChildCount(), 23);
    EXPECT_EQ(node->GetChild(1)->Value(), "3");
    EXPECT_EQ(node->GetChild(22)->Name(), "c19");
  });
}

// Nodes find their pool from where they lie, in any page of any of its blocks: nodes extracted from all
// over a large parse keep it alive after their document goes (the address sanitizer sees a pool freed
// early), and free it with the last of them.
TEST(XmlNode, NodesFromEveryPartOfALargeParseOutliveTheirDocument) {
  std::string text = "<root>";
  constexpr int kElements = 20000;  // past several pages and blocks of nodes
  for (int i = 0; i < kElements; ++i)
    text += "<e n=\"" + std::to_string(i) + "\"><v>" + std::to_string(i) + "</v></e>";
  text += "</root>";
  auto doc = std::make_unique<TXmlDocument>();
  doc->ParseFromString(AnsiString(text));
  std::vector<std::unique_ptr<TXmlNode>> kept;
  for (int i : {kElements - 1, kElements / 2, 700, 63, 1, 0}) {
    TXmlNode* root = doc->GetRoot();
    kept.emplace_back(root->ExtractChild(root->GetChild(i)));
  }
  doc.reset();
  const int expected[] = {kElements - 1, kElements / 2, 700, 63, 1, 0};
  for (size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(kept[k]->GetAttributeValue("n"), std::to_string(expected[k]));
    EXPECT_EQ(kept[k]->GetChild(0)->Value(), std::to_string(expected[k]));
    kept[k]->AddNewChild("grown")->SetValue("x");
  }
  // Freed in an order of their own: the pool goes with the last.
  kept[2].reset();
  kept[0].reset();
  EXPECT_EQ(kept[5]->SerializeToString(), "<e n=\"0\"><v>0</v><grown>x</grown></e>");
  kept.clear();
}

// An extracted node and its subtree leave their tree whole: none of them reaches back into the document,
// which may be freed first (the address sanitizer sees any read of it), yet they read their non-ASCII
// names, values and attributes in the form they were stored in, and bring them into a document of either
// form, which saves them as they were.
TEST(XmlNode, AnExtractedNodeLeavesItsDocumentWithItsText) {
  const WideString word = testsupport::AnsiWord().wide;
  struct Row {
    const char* name;
    bool sourceUtf8, targetUtf8;
  };
  const Row rows[] = {
      {"from UTF-8 into UTF-8", true, true},
      {"from UTF-8 into ANSI", true, false},
      {"from ANSI into UTF-8", false, true},
      {"from ANSI into ANSI", false, false},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    auto doc = std::make_unique<TXmlDocument>();
    doc->InternalUtf8 = r.sourceUtf8;
    const AnsiString w = doc->TopNodes()->WideToInternal(word);
    doc->ParseFromString("<root><n" + w + " a" + w + "=\"" + w + " &amp; x\"><c k=\"" + w + "\">" + w +
                         "</c></n" + w + "></root>");
    TXmlNode* root = doc->GetRoot();
    std::unique_ptr<TXmlNode> node(root->ExtractChild(root->GetChild(0)));
    ASSERT_NE(node, nullptr);
    TXmlNode* child = node->GetChild(0);
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_EQ(node->Document(), nullptr);
    EXPECT_EQ(child->Document(), nullptr);
    EXPECT_EQ(child->Parent(), node.get());
    EXPECT_EQ(node->GetLevel(), -1);
    doc.reset();

    const auto expectText = [&](const TXmlNode* n) {
      EXPECT_EQ(n->InternalToWide(n->Name()), u"n" + word);
      EXPECT_EQ(n->InternalToWide(n->AttributeName(0)), u"a" + word);
      EXPECT_EQ(n->InternalToWide(n->AttributeValue(0)), word + u" & x");
      const TXmlNode* c = n->GetChild(0);
      EXPECT_EQ(c->GetValueWide(), word);
      EXPECT_EQ(c->InternalToWide(c->GetAttributeValue("k")), word);
    };
    expectText(node.get());

    TXmlDocument home("home");
    home.InternalUtf8 = r.targetUtf8;
    home.GetRoot()->AddChild(node.get());
    TXmlNode* moved = node.release();
    EXPECT_EQ(moved->GetChild(0)->Document(), &home);
    expectText(moved);
    home.FileEncoding = tcUtf8;
    TMemoryStream saved;
    home.SaveToStream(&saved);
    saved.SetPosition(0);
    TXmlDocument back;
    back.LoadFromStream(&saved);
    ASSERT_EQ(back.GetRoot()->GetChildCount(), 1);
    expectText(back.GetRoot()->GetChild(0));
  });
}

// The nodes a parse makes share one text per name; each still has a name of its own to change, also one
// that outlives its document, and a document of more names than are shared reads each of them.
TEST(XmlNode, ParsedNodesOfOneNameKeepNamesOfTheirOwn) {
  auto doc = std::make_unique<TXmlDocument>();
  AnsiString text = "<r><a/><a/><a/>";
  for (int i = 0; i < 5000; ++i) text += "<n" + std::to_string(i) + "/>";
  doc->ParseFromString(text + "</r>");
  TXmlNode* root = doc->GetRoot();
  ASSERT_EQ(root->GetChildCount(), 5003);
  EXPECT_EQ(root->GetChild(5002)->Name(), "n4999");
  root->GetChild(0)->SetName("renamed");
  std::unique_ptr<TXmlNode> kept(root->ExtractChild(root->GetChild(2)));
  root->GetChild(1)->Clear();
  EXPECT_EQ(ChildNames(root).substr(0, 16), "renamed,,n0,n1,n");
  doc.reset();
  EXPECT_EQ(kept->Name(), "a");
  kept->SetName("b");
  EXPECT_EQ(kept->Name(), "b");
}

// A node freed through its base class, as an owner of persistent objects frees it, goes back where it
// came from, to its parse's blocks or to the heap, also after its document.
TEST(XmlNode, NodesFreeThroughTheirBaseClass) {
  auto doc = std::make_unique<TXmlDocument>();
  doc->ParseFromString("<root><parsed a=\"1\"><inner/></parsed><second/></root>");
  TXmlNode* root = doc->GetRoot();
  std::unique_ptr<TPersistent> parsed(root->ExtractChild(root->FindChild("parsed")));
  std::unique_ptr<TPersistent> outliving(root->ExtractChild(root->FindChild("second")));
  std::unique_ptr<TPersistent> made(new TXmlNode(doc.get(), "made"));
  EXPECT_EQ(static_cast<TXmlNode*>(parsed.get())->GetChild(0)->Name(), "inner");
  EXPECT_EQ(static_cast<TXmlNode*>(made.get())->Name(), "made");
  parsed.reset();
  made.reset();
  doc.reset();
  outliving.reset();
}

// A node of the program's own class, which counts its frees.
class TCountedNode : public TXmlNode {
 public:
  using TXmlNode::TXmlNode;
  ~TCountedNode() override { ++freed; }
  static inline int freed = 0;
};

// A parsed document goes whole with its parse's blocks, without a visit to each node, unless first one of
// its nodes gets memory of its own, leaves the tree, or the tree takes a node from elsewhere. Each row does
// one such thing through the document's own pointers, then the document goes on another thread, and the
// row checks what it kept: a node that left read back under the address sanitizer, a node from elsewhere
// freed with the tree, and the names, values and attribute lists nodes got leak-checked.
TEST(XmlDocument, AParsedDocumentChangedOrLeftBeforeItGoes) {
  const AnsiString longText = "a text well past the short-string size of the library";
  AnsiString text = "<r>";
  for (int i = 0; i < 300; ++i) {
    const AnsiString n = std::to_string(i);
    text += "<item id=\"" + n + "\" kind=\"" + longText + "\" e=\"\"><name>" + longText + " " + n +
            "</name><v/></item>";
  }
  text += "</r>";
  AnsiString manyNames = "<r>";
  for (int i = 0; i < 5000; ++i)
    manyNames += "<a-name-past-the-short-string-size-" + std::to_string(i) + "/>";
  manyNames += "</r>";
  // The sixth item.
  auto item = [](TXmlDocument* d) { return d->GetRoot()->GetChild(5); };
  auto counted = [] { return new TCountedNode(nullptr, "counted"); };
  auto freedOnce = [](TXmlNode*) { EXPECT_EQ(TCountedNode::freed, 1); };
  struct Row {
    const char* name;
    // Returns the node that outlives the document, if any.
    std::function<TXmlNode*(TXmlDocument* doc)> change;
    std::function<void(TXmlNode* kept)> check;
  };
  const auto none = [](TXmlNode*) {};
  const Row rows[] = {
      {"nothing", [](TXmlDocument*) { return nullptr; }, none},
      {"user data in a tag",
       [&](TXmlDocument* d) {
         item(d)->Tag = 42;
         return nullptr;
       },
       none},
      {"a child deleted",
       [&](TXmlDocument* d) {
         item(d)->DeleteChild(0);
         return nullptr;
       },
       none},
      {"an item extracted", [&](TXmlDocument* d) { return d->GetRoot()->ExtractChild(item(d)); },
       [&](TXmlNode* kept) {
         EXPECT_EQ(kept->SerializeToString(), "<item id=\"5\" kind=\"" + longText + "\" e=\"\"><name>" +
                                                  longText + " 5</name><v/></item>");
       }},
      {"a value asked for as a string",
       [&](TXmlDocument* d) {
         EXPECT_EQ(item(d)->GetChild(0)->Value(), longText + " 5");
         return nullptr;
       },
       none},
      {"a value set",
       [&](TXmlDocument* d) {
         item(d)->GetChild(1)->SetValue(longText);
         return nullptr;
       },
       none},
      {"a value set as text",
       [&](TXmlDocument* d) {
         item(d)->GetChild(1)->SetValueText(longText);
         return nullptr;
       },
       none},
      {"binary data written",
       [&](TXmlDocument* d) {
         item(d)->GetChild(1)->WriteBinaryData(longText.data(), static_cast<int>(longText.size()));
         return nullptr;
       },
       none},
      {"renamed",
       [&](TXmlDocument* d) {
         item(d)->SetName("an-element-renamed-with-a-name-past-the-short-string-size");
         return nullptr;
       },
       none},
      {"an attribute added",
       [&](TXmlDocument* d) {
         item(d)->GetChild(1)->AddAttribute("added", longText);
         return nullptr;
       },
       none},
      {"an attribute changed",
       [&](TXmlDocument* d) {
         item(d)->SetAttributeValue("kind", "changed");
         return nullptr;
       },
       none},
      {"an empty attribute deleted",
       [&](TXmlDocument* d) {
         item(d)->DeleteEmptyAttributes();
         return nullptr;
       },
       none},
      {"the attribute list asked for",
       [&](TXmlDocument* d) {
         EXPECT_EQ(item(d)->Attributes()->Count(), 3);
         return nullptr;
       },
       none},
      {"an attribute list made",
       [&](TXmlDocument* d) {
         d->GetRoot()->EnsureAttributes();
         return nullptr;
       },
       none},
      {"a child from elsewhere added",
       [&](TXmlDocument* d) {
         item(d)->AddChild(counted());
         return nullptr;
       },
       freedOnce},
      {"a child from elsewhere inserted",
       [&](TXmlDocument* d) {
         item(d)->InsertChild(0, counted());
         return nullptr;
       },
       freedOnce},
      {"a top-level node from elsewhere added",
       [&](TXmlDocument* d) {
         d->TopNodes()->AddChild(counted());
         return nullptr;
       },
       freedOnce},
      {"a node without a name copied over an item",
       [&](TXmlDocument* d) {
         TXmlNode source(nullptr);
         source.SetValue(longText);
         source.AddAttribute("a", longText);
         item(d)->Assign(&source);
         return nullptr;
       },
       none},
      {"a parse into one of its nodes",
       [&](TXmlDocument* d) {
         item(d)->ParseFromString("<p><q>" + longText + "</q></p>");
         return nullptr;
       },
       none},
      {"parsed again with more names than a parse shares",
       [&](TXmlDocument* d) {
         d->ParseFromString(manyNames);
         return nullptr;
       },
       none},
      {"cleared",
       [](TXmlDocument* d) {
         d->Clear()->SetName("cleared");
         return nullptr;
       },
       none},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    auto doc = std::make_unique<TXmlDocument>();
    doc->ParseFromString(text);
    TCountedNode::freed = 0;
    std::unique_ptr<TXmlNode> kept(row.change(doc.get()));
    std::thread([&] { doc.reset(); }).join();
    row.check(kept.get());
  });
}

TEST(XmlNode, NamesRefuseBlanks) {
  TXmlNode node(nullptr, "ok");
  const char* bad[] = {"a b", "a\tb", "a\nb", "a\r"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    try {
      node.SetName(name);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, std::string("Illegal character in node name \"") + name + "\"");
    }
    EXPECT_EQ(node.Name(), "ok");
  }
  node.SetName("x:y-z.1<>");  // nothing else is refused
  EXPECT_EQ(node.Name(), "x:y-z.1<>");
}

TEST(XmlNode, ValuesAreStoredEscaped) {
  TXmlDocument doc("r");
  TXmlNode* r = doc.GetRoot();
  r->SetValueText("a < b & 'c'");
  EXPECT_EQ(r->Value(), "a &lt; b &amp; &apos;c&apos;");
  EXPECT_EQ(r->GetValueText(), "a < b & 'c'");
  doc.InternalUtf8 = true;
  r->SetValueWide(u"\u00e9\U0001F600");
  EXPECT_EQ(r->Value(), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(r->GetValueWide(), u"\u00e9\U0001F600");
  doc.InternalUtf8 = false;
  r->SetValueWide(testsupport::AnsiText().wide);
  EXPECT_EQ(r->Value(), testsupport::AnsiText().ansi);  // the ANSI code page
  EXPECT_EQ(r->GetValueWide(), testsupport::AnsiText().wide);
}

// A parsed node keeps its value in its parse's blocks until it is asked for as a string: the string it
// then gets stays the same one, read from any thread, through changes of the value and after the
// document, and every other reading and writing sees the same text.
TEST(XmlNode, ParsedValuesReadAsStringsThatStay) {
  const AnsiString longValue = "a value well past the short-string size, with &amp; a reference";
  const AnsiString text =
      "<r><a>" + longValue + "</a><b>1</b><m>head<i/>tail</m><e></e><s>\r\n  x\r\n<i/>\r\n</s></r>";
  struct Row {
    const char* name;
    std::function<void(std::unique_ptr<TXmlDocument>& doc)> check;
  };
  const Row rows[] = {
      {"asked for twice, one string",
       [&](std::unique_ptr<TXmlDocument>& doc) {
         const TXmlNode* a = doc->GetRoot()->FindChild("a");
         const AnsiString& value = a->Value();
         EXPECT_EQ(value, longValue);
         EXPECT_EQ(&a->Value(), &value);
         EXPECT_EQ(a->GetValueText(), "a value well past the short-string size, with & a reference");
       }},
      {"asked for from several threads at once",
       [&](std::unique_ptr<TXmlDocument>& doc) {
         const TXmlNode* a = doc->GetRoot()->FindChild("a");
         std::vector<const AnsiString*> seen(4);
         std::vector<std::thread> threads;
         for (auto& s : seen) threads.emplace_back([&s, a] { s = &a->Value(); });
         for (auto& t : threads) t.join();
         for (const AnsiString* s : seen) EXPECT_EQ(s, seen[0]);
         EXPECT_EQ(*seen[0], longValue);
       }},
      {"set, cleared and set again after the parse",
       [&](std::unique_ptr<TXmlDocument>& doc) {
         TXmlNode* b = doc->GetRoot()->FindChild("b");
         EXPECT_EQ(b->GetValueAsInteger(0), 1);
         b->SetValue(longValue);
         EXPECT_EQ(b->Value(), longValue);
         b->Clear();
         EXPECT_TRUE(b->Value().empty());
         b->SetValueText("2 < 3");
         EXPECT_EQ(b->Value(), "2 &lt; 3");
       }},
      {"kept by a node that outlives its document",
       [&](std::unique_ptr<TXmlDocument>& doc) {
         TXmlNode* root = doc->GetRoot();
         std::unique_ptr<TXmlNode> a(root->ExtractChild(root->FindChild("a")));
         doc.reset();
         EXPECT_EQ(a->Value(), longValue);
         EXPECT_EQ(a->SerializeToString(), "<a>" + longValue + "</a>");
       }},
      {"text before the first child, text after it, no text and layout",
       [&](std::unique_ptr<TXmlDocument>& doc) {
         const TXmlNode* m = doc->GetRoot()->FindChild("m");
         EXPECT_EQ(m->Value(), "head");
         ASSERT_EQ(m->GetChildCount(), 2);
         EXPECT_EQ(m->GetChild(1)->Kind(), nkCharData);
         EXPECT_EQ(m->GetChild(1)->Value(), "tail");
         EXPECT_TRUE(doc->GetRoot()->FindChild("e")->Value().empty());
         EXPECT_EQ(doc->GetRoot()->FindChild("s")->Value(), "\r\n  x");
       }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    auto doc = std::make_unique<TXmlDocument>();
    doc->ParseFromString(text);
    r.check(doc);
  });
}

TEST(XmlNode, Attributes) {
  TXmlNode node(nullptr, "n");
  node.AddAttribute("id", "1");
  node.AddAttribute("ID", "2");
  EXPECT_EQ(node.AttributeCount(), 2);
  EXPECT_EQ(node.GetAttributeValue("id"), "1");  // the first of equal names
  node.SetAttributeValue("Id", "3 & 4");
  EXPECT_EQ(node.AttributePair(0), "Id=\"3 &amp; 4\"");
  EXPECT_EQ(node.AttributeValue(0), "3 & 4");
  node.SetAttributeValueAt(1, "x");
  node.SetAttributeValueAt(9, "ignored");
  EXPECT_EQ(node.AttributePair(1), "ID=\"x\"");
  EXPECT_EQ(node.AttributeName(1), "ID");
  EXPECT_EQ(node.AttributeName(2), "");
  EXPECT_TRUE(node.HasAttribute("iD"));
  EXPECT_FALSE(node.HasAttribute("i"));
  EXPECT_EQ(node.GetAttributeValue("missing"), "");

  node.ParseFromString("<n a='single' b=\"say \"\"hi\"\"\" c='' d=\"\"/>");
  EXPECT_EQ(node.GetAttributeValue("a"), "single");
  EXPECT_EQ(node.GetAttributeValue("b"), "say \"hi\"");
  node.DeleteEmptyAttributes();
  EXPECT_EQ(node.AttributeCount(), 2);
}

TEST(XmlNode, SortedAttributesStaySortedAndKeepDuplicates) {
  TXmlDocument doc("r");
  doc.SortedAttributes = true;
  TXmlNode* node = doc.GetRoot()->AddNewChild("n");
  node->AddAttribute("m", "1");
  node->AddAttribute("b", "2");
  node->AddAttribute("m", "0");
  node->AddAttribute("x", "3");
  ASSERT_EQ(node->AttributeCount(), 4);
  EXPECT_EQ(node->AttributePair(0), "b=\"2\"");
  node->SetAttributeValue("b", "9");
  node->SetAttributeValue("x", "0");
  node->SetAttributeValue("new", "n");
  for (int i = 1; i < node->AttributeCount(); ++i)
    EXPECT_LE(AnsiCompareText(node->AttributePair(i - 1), node->AttributePair(i)), 0) << i;
  EXPECT_EQ(node->AttributeCount(), 5);
  EXPECT_EQ(node->GetAttributeValue("b"), "9");
  EXPECT_EQ(node->GetAttributeValue("x"), "0");
}

// The list a node hands out holds its attributes in order whenever it is first asked for, exists from
// the first attribute until FreeAttributes, and takes what is added through it.
TEST(XmlNode, TheAttributeListFollowsTheNode) {
  struct Row {
    const char* name;
    bool sortedDocument;
    std::function<void(TXmlDocument&, TXmlNode*)> change;
    const char* pairs;  // after the change, through the list; "nil" when there is none
  };
  const Row rows[] = {
      {"none yet", false, [](TXmlDocument&, TXmlNode*) {}, "nil"},
      {"parsed, in document order", false,
       [](TXmlDocument&, TXmlNode* n) { n->ParseFromString("<n b='1' a='2'/>"); }, "b='1' a='2'"},
      {"parsed into a sorting document", true,
       [](TXmlDocument&, TXmlNode* n) { n->ParseFromString("<n b='1' a='2'/>"); }, "a='2' b='1'"},
      {"added before the document sorts stay as added", false,
       [](TXmlDocument& d, TXmlNode* n) {
         n->AddAttribute("b", "1");
         n->AddAttribute("a", "2");
         d.SortedAttributes = true;
         n->AddAttribute("c", "3");
       },
       "b=\"1\" a=\"2\" c=\"3\""},
      {"all deleted leaves an empty list", false,
       [](TXmlDocument&, TXmlNode* n) {
         n->AddAttribute("a", "");
         n->DeleteEmptyAttributes();
       },
       ""},
      {"freed leaves none", false,
       [](TXmlDocument&, TXmlNode* n) {
         n->AddAttribute("a", "1");
         n->FreeAttributes();
       },
       "nil"},
      {"copied into a sorting document", true,
       [](TXmlDocument&, TXmlNode* n) {
         TXmlNode source(nullptr);
         source.ParseFromString("<n b='1' a='2'/>");
         n->Assign(&source);
       },
       "a='2' b='1'"},
      {"copied into a document that does not sort", false,
       [](TXmlDocument&, TXmlNode* n) {
         TXmlDocument sorting;
         sorting.SortedAttributes = true;
         TXmlNode* source = sorting.GetRoot()->AddNewChild("n");
         source->AddAttribute("b", "1");
         source->AddAttribute("a", "2");
         n->Assign(source);
       },
       "a=\"2\" b=\"1\""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc("r");
    doc.SortedAttributes = r.sortedDocument;
    TXmlNode* node = doc.GetRoot()->AddNewChild("n");
    r.change(doc, node);
    TStringList* list = node->Attributes();
    if (!list) {
      EXPECT_STREQ("nil", r.pairs);
      return;
    }
    std::string pairs;
    for (int i = 0; i < list->Count(); ++i) pairs += (i ? " " : "") + list->Strings(i);
    EXPECT_EQ(pairs, r.pairs);
    // What goes through the list is the node's from then on.
    list->Add("z=\"9\"");
    EXPECT_EQ(node->AttributeCount(), list->Count());
    EXPECT_EQ(node->GetAttributeValue("z"), "9");
    node->SetAttributeValue("z", "8");
    EXPECT_EQ(list->Strings(list->IndexOfName("z")), "z=\"8\"");
  });
}

TEST(XmlNode, Searches) {
  TXmlDocument doc;
  doc.ParseFromString(
      "<Languages><language id=\"en\"><item id=\"a\"/></language>"
      "<group><language id=\"de\"><item id=\"b\"/></language></group>"
      "<LANGUAGE ID=\"FR\"/><interface><item id=\"x\"/></interface></Languages>");
  TXmlNode* root = doc.GetRoot();
  EXPECT_EQ(root->FindNodeByAttribute("language", "id", false, "en")->GetAttributeValue("id"), "en");
  EXPECT_EQ(root->FindNodeByAttribute("language", "id", false, "de"), nullptr);
  EXPECT_NE(root->FindNodeByAttribute("language", "id", true, "de"), nullptr);
  EXPECT_EQ(root->FindNodeByAttribute("language", "id", false, "fr")->Name(), "LANGUAGE");
  EXPECT_EQ(root->FindChild("GROUP")->Name(), "group");
  EXPECT_EQ(root->IndexOfChildName("language"), 0);
  EXPECT_EQ(root->IndexOfChildNameFrom("language", 1), 2);
  EXPECT_EQ(root->IndexOfChildNameFrom("nothing", 0), -1);
  EXPECT_EQ(root->FindDescendant("item")->GetAttributeValue("id"), "a");
  EXPECT_EQ(root->FindDescendant("/Languages/interface/item")->GetAttributeValue("id"), "x");
  EXPECT_EQ(root->FindDescendant("Languages"), nullptr);  // the node itself is not compared
  EXPECT_EQ(doc.TopNodes()->FindFirstOfKind(nkElement), root);

  TXmlNodeList list;
  root->FindChildrenByName("language", &list);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(1)->Name(), "LANGUAGE");
  EXPECT_THROW(list.GetItem(2), EListError);
  root->FindChildrenByName("language", nullptr);
  TXmlNode leaf(nullptr, "leaf");
  leaf.FindChildrenByName("x", &list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(root->FindOrAddChild("group"), root->FindChild("group"));
  EXPECT_EQ(root->FindOrAddChild("added")->Name(), "added");
}

TEST(XmlNode, AssignCopiesDeeply) {
  TXmlDocument doc;
  doc.ParseFromString("<a k=\"v\">text<b>x</b><!--c--><d><e/></d></a>");
  doc.GetRoot()->Tag = 7;
  TXmlNode copy(nullptr);
  copy.Assign(doc.GetRoot());
  EXPECT_EQ(copy.Tag, 7);
  EXPECT_EQ(copy.SerializeToString(), doc.GetRoot()->SerializeToString());
  // Assigning a node's own descendant replaces the node with a copy of it.
  TXmlNode* a = doc.GetRoot();
  a->Assign(a->FindChild("d"));
  EXPECT_EQ(a->Name(), "d");
  EXPECT_EQ(ChildNames(a), "e");

  TXmlDocument other;
  other.InternalUtf8 = true;
  other.OutputLayout = olLinefeed;
  other.FloatDigits = 3;
  other.ParseFromString("<x><y/></x>");
  TXmlDocument target;
  target.Assign(&other);
  EXPECT_TRUE(target.InternalUtf8);
  EXPECT_EQ(target.OutputLayout, olLinefeed);
  EXPECT_EQ(target.FloatDigits, 6);  // the float options are not copied
  EXPECT_EQ(target.GetRoot()->GetChild(0)->Document(), &target);
  target.Assign(other.GetRoot());
  EXPECT_EQ(target.GetRoot()->Name(), "y");

  TStringList notXml;
  EXPECT_THROW(target.Assign(&notXml), EConvertError);
}

TEST(XmlNode, BlankAndEmpty) {
  TXmlNode node(nullptr);
  EXPECT_TRUE(node.IsBlank());
  node.AddAttribute("a", "");
  EXPECT_FALSE(node.IsEmpty());
  node.Clear();
  EXPECT_TRUE(node.IsBlank());
  node.SetName("n");
  EXPECT_TRUE(node.IsEmpty());
  EXPECT_FALSE(node.IsBlank());
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(XmlNode, ClassReferenceCreatesNodes) {
  TXmlDocument doc;
  const TXmlNode::MetaClass* cls = &TXmlNode::ClassInfo;
  std::unique_ptr<TXmlNode> node(cls->Create(&doc));
  EXPECT_EQ(node->ClassName(), "TXmlNode");
  EXPECT_EQ(node->Document(), &doc);
  EXPECT_TRUE(node->InheritsFrom(&TPersistent::ClassInfo));
  EXPECT_TRUE(Is<TXmlNode>(node.get()));
}

class SaveProgress : public TObject {
 public:
  void Progress(TObject*, Int64 position) { positions.push_back(position); }
  std::vector<Int64> positions;
};

TEST(XmlDocument, SaveReportsProgress) {
  TXmlDocument doc;
  doc.ParseFromString("<?xml version=\"1.0\"?><a><b/><c/></a>");
  SaveProgress progress;
  doc.OnStreamProgress = TXmlProgressEvent(&progress, &SaveProgress::Progress);
  doc.FileEncoding = tcUtf8;
  TMemoryStream out;
  doc.SaveToStream(&out);
  ASSERT_GE(progress.positions.size(), 5u);  // start, four nodes, end
  EXPECT_EQ(progress.positions.front(), 0);
  EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
  EXPECT_EQ(progress.positions.back(), out.Size());
}

}  // namespace
}  // namespace tk
