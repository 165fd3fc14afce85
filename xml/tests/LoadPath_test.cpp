// The application's load path: the interface-language document read from a resource stream into a
// UTF-8 document, then searched for a language block and its items.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/ResourceStream.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"
#include "xml/XmlStringStream.h"

namespace tk {
namespace {

// On Windows this does nothing, and the resource has to be in the module itself. Elsewhere the
// test data file is registered under the same type and name. It returns void because ASSERT_FALSE
// leaves the function with a plain return.
void EnsureLanguageResource() {
#ifndef _WIN32
  std::ifstream in(testsupport::DataPath("lang.xml"), std::ios::binary);
  // The braces matter: with parentheses around two such iterator expressions the line could be
  // read as a function declaration.
  std::vector<Byte> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  platform::RegisterResource(platform::MainModule(), u"MyRes", u"Lang", std::move(bytes));
#endif
}

// The document as the application creates it before loading.
void PrepareAsApplication(TXmlDocument& doc) {
  doc.OutputLayout = olReadable;
  // The tests compare Chinese, Japanese and Yiddish texts from one document, which no single ANSI
  // code page can hold together.
  doc.InternalUtf8 = true;
  doc.SetDeclaredEncoding("UTF-8");
  doc.FileEncoding = tcUtf8;
}

// The texts of a block's items by id, as the application reads them.
std::vector<std::pair<AnsiString, WideString>> Items(TXmlNode* language) {
  // The block must not be null. Items keep their order in the document, and an id that occurs
  // twice gives two entries.
  TXmlNodeList items;
  language->FindChildrenByName("item", &items);
  std::vector<std::pair<AnsiString, WideString>> out;
  for (int i = 0; i < items.Count(); ++i)
    out.emplace_back(items.GetItem(i)->GetAttributeValue("id"), items.GetItem(i)->GetValueWide());
  return out;
}

// The first entry with the id wins. The text for an absent id differs from an empty string, so a
// failure tells a missing item from an empty one.
WideString TextOf(const std::vector<std::pair<AnsiString, WideString>>& items, const AnsiString& id) {
  for (const auto& [key, text] : items) {
    if (key == id) return text;
  }
  return u"<missing>";
}

// GoogleTest makes a new fixture object for each test, so each one loads the document afresh and
// cannot see another's changes.
class LoadPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order counts: the resource must be registered before the stream opens it, and the
    // document's options set before it loads.
    EnsureLanguageResource();
    PrepareAsApplication(doc);
    // The stream ends with SetUp, while the tests go on reading the document, which therefore
    // cannot depend on it after loading.
    TResourceStream stream(platform::MainModule(), TResName("Lang"), TResName("MyRes"));
    doc.LoadFromStream(&stream);
  }
  TXmlDocument doc;
};

TEST_F(LoadPath, ReadsTheResourceAsUtf8) {
  EXPECT_EQ(doc.FileEncoding, tcUtf8);
  EXPECT_TRUE(doc.InternalUtf8);
  EXPECT_EQ(doc.GetDeclaredEncoding(), "UTF-8");
  ASSERT_NE(doc.GetRoot(), nullptr);
  EXPECT_EQ(doc.GetRoot()->Name(), "Languages");
  TXmlNodeList blocks;
  doc.GetRoot()->FindChildrenByName("language", &blocks);
  // Tied to the resource, as is the number of interface languages checked below; a language added
  // to the file changes these expectations.
  EXPECT_EQ(blocks.Count(), 69);
}

// The false passed to the search makes it ignore letter case, so "DE" finds the same block as
// "de". The German block has 119 items instead of 118 because its duplicated entry is kept.
TEST_F(LoadPath, FindsEachBlockByItsCode) {
  struct Row {
    const char* name;
    const char* code;
    const char16_t* detect;
    const char16_t* translate;
    size_t items;
  };
  const Row rows[] = {
      {"english", "en", u"Detect language", u"Translate", 118},
      {"german with a duplicated entry", "de", u"Sprache erkennen", u"\u00dcbersetzen", 119},
      {"code in other letter case", "DE", u"Sprache erkennen", u"\u00dcbersetzen", 119},
      {"simplified chinese", "zh-CN", u"\u68c0\u6d4b\u8bed\u8a00", u"\u7ffb\u8bd1", 118},
      {"traditional chinese", "zh-TW", u"\u5075\u6e2c\u8a9e\u8a00", u"\u7ffb\u8b6f", 118},
      {"last block", "yi",
       u"\u05d3\u05e2\u05e8\u05e7\u05e2\u05e0\u05e2\u05df \u05e9\u05e4\u05bc\u05e8\u05d0\u05b7\u05da",
       u"\u05d0\u05d9\u05d1\u05e2\u05e8\u05d6\u05e2\u05e6\u05df", 118},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TXmlNode* block = doc.GetRoot()->FindNodeByAttribute("language", "id", false, r.code);
    ASSERT_NE(block, nullptr);
    const auto items = Items(block);
    EXPECT_EQ(items.size(), r.items);
    EXPECT_EQ(TextOf(items, "auto"), r.detect);
    EXPECT_EQ(TextOf(items, "Trans"), r.translate);
  });
  // The whole value has to match: "zh" must not find "zh-CN" or "zh-TW".
  EXPECT_EQ(doc.GetRoot()->FindNodeByAttribute("language", "id", false, "zh"), nullptr);
}

// The expected texts hold the plain apostrophe and accented letters, so no reference may be left
// unresolved in what the items return.
TEST_F(LoadPath, DecodesEntitiesInTexts) {
  const auto items = Items(doc.GetRoot()->FindNodeByAttribute("language", "id", false, "fr"));
  EXPECT_EQ(TextOf(items, "Username"), u"Nom d'utilisateur :");
  EXPECT_EQ(TextOf(items, "ht"), u"Cr\u00e9ole ha\u00eftien");
}

TEST_F(LoadPath, ListsTheInterfaceLanguages) {
  TXmlNode* list = doc.GetRoot()->FindDescendant("interface");
  ASSERT_NE(list, nullptr);
  const auto items = Items(list);
  // Stops the test on a wrong count, since front() and back() below must not be called on an empty
  // vector.
  ASSERT_EQ(items.size(), 69u);
  EXPECT_EQ(items.front().first, "en");
  EXPECT_EQ(items.front().second, u"English : English");
  EXPECT_EQ(TextOf(items, "ja"), u"Japanese : \u65e5\u672c\u8a9e");
  EXPECT_EQ(items.back().first, "yi");
}

// A small document of the same shape, as the acceptance asks, loaded from memory without BOM.
TEST(LoadPathSmall, FindsTheRightBlock) {
  // The texts are UTF-8 bytes, the expected values UTF-16: E6 A3 80, for example, is U+68C0. With
  // no mark in front, they come out right only if the loader reads them as UTF-8 and not as ANSI.
  const char* text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<Languages>\r\n"
      "  <language id=\"en\"><item id=\"auto\">Detect language</item>"
      "<item id=\"Username\">User&apos;s name:</item></language>\r\n"
      "  <language id=\"zh-CN\"><item "
      "id=\"auto\">\xe6\xa3\x80\xe6\xb5\x8b\xe8\xaf\xad\xe8\xa8\x80</item></language>\r\n"
      "  <language id=\"zh-TW\"><item "
      "id=\"auto\">\xe5\x81\xb5\xe6\xb8\xac\xe8\xaa\x9e\xe8\xa8\x80</item></language>\r\n"
      "</Languages>\r\n";
  TXmlDocument doc;
  PrepareAsApplication(doc);
  TXmlStringStream stream(text);
  doc.LoadFromStream(&stream);
  // The last block is looked up first: the search has to pass over "en" and "zh-CN", whose items
  // use the same id "auto".
  EXPECT_EQ(TextOf(Items(doc.GetRoot()->FindNodeByAttribute("language", "id", false, "zh-TW")), "auto"),
            u"\u5075\u6e2c\u8a9e\u8a00");
  EXPECT_EQ(TextOf(Items(doc.GetRoot()->FindNodeByAttribute("language", "id", false, "zh-CN")), "auto"),
            u"\u68c0\u6d4b\u8bed\u8a00");
  EXPECT_EQ(TextOf(Items(doc.GetRoot()->FindNodeByAttribute("language", "id", false, "en")), "Username"),
            u"User's name:");
}

}  // namespace
}  // namespace tk
