// The interface-language document as the build writes it, read the way the program reads it.
#include "app/LanguageDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/Table.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/rtl/WideStrings.h"
#include "xml/XmlDocument.h"

namespace tk {
namespace {

class LanguageDocumentTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TFileStream file(AnsiString(ZELMO_LANGUAGE_DOCUMENT), fmOpenRead);
    document_ = LoadLanguageDocument(&file).release();
  }
  static void TearDownTestSuite() { delete document_; }
  static TXmlDocument* document_;
};
TXmlDocument* LanguageDocumentTest::document_ = nullptr;

TEST_F(LanguageDocumentTest, EveryInterfaceLanguageHasAWholeBlock) {
  const std::vector<TLanguageEntry> languages = ReadInterfaceLanguages(*document_);
  ASSERT_EQ(languages.size(), 69u);
  EXPECT_EQ(languages[0].Code, "en");
  EXPECT_EQ(languages[0].Name, u"English : English");
  EXPECT_EQ(languages[68].Code, "yi");
  for (const TLanguageEntry& interface : languages) {
    SCOPED_TRACE(interface.Code);
    bool found = false;
    const TLanguageBlock block = ReadLanguageBlock(*document_, interface.Code, &found);
    EXPECT_TRUE(found);
    ASSERT_FALSE(block.Languages.empty());
    EXPECT_EQ(block.Languages[0].Code, "auto");
    std::set<AnsiString> codes;
    for (const TLanguageEntry& e : block.Languages) codes.insert(e.Code);
    EXPECT_EQ(codes.size(), 73u);  // "auto" and the 72 translation languages
    // Every text, the eight of failed requests included.
    EXPECT_EQ(block.Texts.size(), 45u);
  }
}

TEST_F(LanguageDocumentTest, TheEnglishBlock) {
  const TLanguageBlock block = ReadLanguageBlock(*document_, "en");
  ASSERT_EQ(block.Languages.size(), 73u);
  EXPECT_EQ(block.Languages[0].Name, u"Detect language");
  EXPECT_EQ(block.Languages[1].Code, "af");
  EXPECT_EQ(block.Languages[13].Name, u"Chinese (Simplified)");
  EXPECT_EQ(block.Languages[72].Code, "yi");
  TUiStrings strings;
  for (const TInterfaceText& t : block.Texts)
    if (WideString* s = UiStringFor(strings, t.Id)) *s = t.Text;
  EXPECT_EQ(strings.Pleasewait, u"Translation, please wait ...");
  EXPECT_EQ(strings.NoProxy, u"No Proxy(direct connection)");
  EXPECT_EQ(strings.Password, u"Password:");
  EXPECT_EQ(strings.ChooseLanguage, u"Please choose the source and target languages.");
  EXPECT_EQ(strings.InvalidPort, u"The proxy port must be a number from 1 to 65535.");
  // The texts of failed requests that a block may lack: the document's English is the program's own.
  TUiStrings builtIn;
  for (const char* id :
       {"CertificateExpired", "CertificateUntrusted", "ProxyUnreachable", "ServiceUnreachable",
        "ProxyRefusedCredentials", "ProxyGotNoAnswer", "ServiceFailed", "TlsVersionRefused"}) {
    SCOPED_TRACE(id);
    const auto text = std::find_if(block.Texts.begin(), block.Texts.end(),
                                   [&](const TInterfaceText& t) { return t.Id == id; });
    ASSERT_NE(text, block.Texts.end());
    EXPECT_EQ(text->Text, *UiStringFor(builtIn, id));
  }
}

// The main window's own texts (hints, the status notice) are interface texts, not languages for the lists,
// and they reach no field of UiStrings.
TEST_F(LanguageDocumentTest, HintsAndTheNoticeAreTextsOfTheWindow) {
  const TLanguageBlock block = ReadLanguageBlock(*document_, "ja");
  std::set<AnsiString> ids;
  for (const TInterfaceText& t : block.Texts) ids.insert(t.Id);
  TUiStrings strings;
  for (const char* id :
       {"Clear", "Save", "Print", "CopyToClipboard", "PasteFromClipboard", "Swap", "StatusNotice"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ids.count(id), 1u);
    EXPECT_EQ(UiStringFor(strings, id), nullptr);
  }
  for (const TInterfaceText& t : block.Texts) {
    if (t.Id == "Swap") {
      EXPECT_EQ(t.Text, u"入れ替え");
    }
  }
}

TEST_F(LanguageDocumentTest, TheGermanBlockListsADuplicatedCode) {
  const TLanguageBlock block = ReadLanguageBlock(*document_, "de");
  ASSERT_EQ(block.Languages.size(), 74u);
  EXPECT_EQ(block.Languages[0].Name, u"Sprache erkennen");
  EXPECT_EQ(block.Languages[1].Code, "en");
  EXPECT_EQ(block.Languages[1].Name, u"Englisch");
  int english = 0;
  for (const TLanguageEntry& e : block.Languages) english += e.Code == "en";
  EXPECT_EQ(english, 2);
  EXPECT_EQ(block.Texts[2].Id, "Trans");
  EXPECT_EQ(block.Texts[2].Text, u"Übersetzen");
}

TEST_F(LanguageDocumentTest, TheGermanListSortsAsAGermanReaderExpects) {
  // Behind "auto" and the English entry listed first, the names in the user locale's order, where
  // "Dänisch" comes before "Deutsch" (a sort by code points puts "ä" after every plain letter).
  const TLanguageBlock block = ReadLanguageBlock(*document_, "de");
  ASSERT_GT(block.Languages.size(), 3u);
  for (size_t i = 3; i < block.Languages.size(); ++i) {
    EXPECT_LE(WideCompareText(block.Languages[i - 1].Name, block.Languages[i].Name), 0)
        << "\"" << UTF8Encode(block.Languages[i - 1].Name) << "\" before \""
        << UTF8Encode(block.Languages[i].Name) << "\"";
  }
  const auto at = [&](std::u16string_view name) {
    for (size_t i = 0; i < block.Languages.size(); ++i)
      if (block.Languages[i].Name == name) return i;
    return size_t{0};
  };
  EXPECT_LT(at(u"Dänisch"), at(u"Deutsch"));
}

TEST_F(LanguageDocumentTest, EntitiesAreDecoded) {
  const TLanguageBlock block = ReadLanguageBlock(*document_, "fr");
  bool seen = false;
  for (const TInterfaceText& t : block.Texts)
    if (t.Id == "InterfaceLanguage") {
      EXPECT_EQ(t.Text, u"Langue de l'interface");
      seen = true;
    }
  EXPECT_TRUE(seen);
}

// A reader who picks their language finds it under its own name: in the list of interface languages
// ("English name : own name") and in the lists of the block it picked.
TEST_F(LanguageDocumentTest, EveryBlockNamesItsOwnLanguageInThatLanguage) {
  const std::vector<TLanguageEntry> languages = ReadInterfaceLanguages(*document_);
  for (const TLanguageEntry& interface : languages) {
    SCOPED_TRACE(interface.Code);
    const size_t colon = interface.Name.find(u" : ");
    ASSERT_NE(colon, WideString::npos);
    const WideString own = interface.Name.substr(colon + 3);
    EXPECT_FALSE(own.empty());
    const TLanguageBlock block = ReadLanguageBlock(*document_, interface.Code);
    int named = 0;
    for (const TLanguageEntry& e : block.Languages)
      if (e.Code == interface.Code) {
        EXPECT_EQ(e.Name, own);
        ++named;
      }
    EXPECT_GE(named, 1);
  }
  // Not the English names: a few in scripts of their own.
  struct Row {
    const char* code;
    const char16_t* own;
  };
  const Row rows[] = {
      {"ja", u"日本語"},         {"ar", u"العربية"},        {"el", u"Ελληνικά"}, {"hi", u"हिन्दी"},
      {"iw", u"עברית"},          {"ru", u"Русский"},        {"ka", u"ქართული"},  {"th", u"ไทย"},
      {"de", u"Deutsch"},        {"fi", u"Suomi"},          {"hu", u"Magyar"},   {"cy", u"Cymraeg"},
      {"zh-CN", u"中文 (简体)"}, {"zh-TW", u"中文 (繁體)"}, {"yi", u"ייִדיש"}};
  for (const Row& r : rows) {
    bool seen = false;
    for (const TLanguageEntry& e : languages)
      if (e.Code == r.code) seen = e.Name.substr(e.Name.find(u" : ") + 3) == r.own;
    EXPECT_TRUE(seen) << r.code;
  }
}

TEST_F(LanguageDocumentTest, AnUnknownCodeFallsBackToEnglish) {
  bool found = true;
  const TLanguageBlock block = ReadLanguageBlock(*document_, "xx", &found);
  EXPECT_FALSE(found);
  ASSERT_EQ(block.Languages.size(), 73u);
  EXPECT_EQ(block.Languages[0].Name, u"Detect language");
}

TEST_F(LanguageDocumentTest, ACodeWithARegionFallsBackToItsLanguage) {
  // Each block names its own language in that language.
  struct Row {
    const char* name;
    AnsiString code;
    AnsiString language;
    const char16_t* languageName;
  };
  const Row rows[] = {
      {"Portuguese of Brazil", "pt-BR", "pt", u"Português"},
      {"German of Austria, underscored", "de_AT", "de", u"Deutsch"},
      {"a region of a code that carries one: English", "zh-HK", "en", u"English"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    bool found = true;
    const TLanguageBlock block = ReadLanguageBlock(*document_, r.code, &found);
    EXPECT_FALSE(found);
    bool named = false;
    for (const TLanguageEntry& e : block.Languages)
      if (e.Code == r.language) named = e.Name == r.languageName;
    EXPECT_TRUE(named);
  });
}

TEST_F(LanguageDocumentTest, CodesCompareWithoutRegardToCase) {
  bool found = false;
  const TLanguageBlock block = ReadLanguageBlock(*document_, "ZH-cn", &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(block.Languages[0].Name, u"检测语言");
}

// Reading one block straight from the file answers as reading it from the whole document does: the
// fallback block itself, a block after it and the last one, a code in other letter case, a code with a
// region (its language's block), and codes that name no block (the English fallback). The same from a
// stream in memory, which is read where it lies (here from past bytes before the text), and both streams
// are read to their ends.
TEST_F(LanguageDocumentTest, OneBlockFromTheFileIsTheBlockOfTheWholeDocument) {
  TMemoryStream inMemory;
  const std::string before = "bytes before the text";
  inMemory.Write(before.data(), Longint(before.size()));
  {
    TFileStream file(AnsiString(ZELMO_LANGUAGE_DOCUMENT), fmOpenRead);
    inMemory.CopyFrom(&file, 0);
  }
  for (const AnsiString code : {"en", "de", "yi", "ZH-cn", "pt-BR", "xx", ""}) {
    bool wholeFound = false;
    const TLanguageBlock whole = ReadLanguageBlock(*document_, code, &wholeFound);
    TFileStream file(AnsiString(ZELMO_LANGUAGE_DOCUMENT), fmOpenRead);
    for (TStream* stream : {static_cast<TStream*>(&file), static_cast<TStream*>(&inMemory)}) {
      SCOPED_TRACE(std::string(code) + (stream == &file ? " from the file" : " from memory"));
      if (stream == &inMemory) inMemory.SetPosition(Longint(before.size()));
      bool found = false;
      const TLanguageBlock block = LoadLanguageBlock(stream, code, &found);
      EXPECT_EQ(stream->Position(), stream->Size());
      EXPECT_EQ(found, wholeFound);
      ASSERT_EQ(block.Languages.size(), whole.Languages.size());
      for (size_t i = 0; i < whole.Languages.size(); ++i) {
        EXPECT_EQ(block.Languages[i].Code, whole.Languages[i].Code);
        EXPECT_EQ(block.Languages[i].Name, whole.Languages[i].Name);
      }
      ASSERT_EQ(block.Texts.size(), whole.Texts.size());
      for (size_t i = 0; i < whole.Texts.size(); ++i) {
        EXPECT_EQ(block.Texts[i].Id, whole.Texts[i].Id);
        EXPECT_EQ(block.Texts[i].Text, whole.Texts[i].Text);
      }
    }
  }
}

// Blocks written another way than the generator writes them (an id in single quotes, a block closed in its
// own tag) are read from the whole text, so that the block still answers.
TEST(LanguageBlockText, BlocksInAnotherFormStillAnswer) {
  const struct {
    const char* Name;
    std::string Text;
  } documents[] = {
      {"quoted apart",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Languages><language id='en'><item id=\"auto\">"
       "Detect</item></language><language id=\"de\"><item id=\"auto\">Erkennen</item></language>"
       "<language id='fr'><item id=\"auto\">D\xC3\xA9tecter</item></language></Languages>"},
      {"empty and closed in its tag",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Languages><language id=\"en\">"
       "<item id=\"auto\">Detect</item></language><language id=\"de\"><item "
       "id=\"auto\">Erkennen</item></language><language id=\"fr\"/></Languages>"},
  };
  for (const auto& d : documents)
    for (const auto& [code, name] : {std::pair{"de", u"Erkennen"}, {"en", u"Detect"}, {"xx", u"Detect"}}) {
      SCOPED_TRACE(std::string(d.Name) + " " + code);
      TMemoryStream stream;
      stream.Write(d.Text.data(), Longint(d.Text.size()));
      stream.SetPosition(0);
      const TLanguageBlock block = LoadLanguageBlock(&stream, code);
      ASSERT_EQ(block.Languages.size(), 1u);
      EXPECT_EQ(block.Languages[0].Name, name);
    }
}

}  // namespace
}  // namespace tk
