// List markers: counter texts, numbering across paragraphs and levels, level texts with several levels,
// hostile level texts and levels from documents, the marker list kept in order, the marker-list record and
// the plain-text form.
#include <gtest/gtest.h>

#include <climits>

#include "richtext/model/ItemRegistry.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

using test::TDocFixture;

TEST(MarkerNumbers, CounterTexts) {
  struct Case {
    Longint Number;
    TRPListType Type;
    const char* Text;
  };
  const Case cases[] = {
      {1, rplstLowerAlpha, "a"},
      {26, rplstLowerAlpha, "z"},
      {27, rplstLowerAlpha, "aa"},
      {28, rplstUpperAlpha, "AB"},
      {52, rplstLowerAlpha, "az"},
      {53, rplstLowerAlpha, "ba"},
      {0, rplstLowerAlpha, ""},
      {-3, rplstUpperAlpha, ""},
      {4, rplstUpperRoman, "IV"},
      {9, rplstUpperRoman, "IX"},
      {14, rplstUpperRoman, "XIV"},
      {1994, rplstUpperRoman, "MCMXCIV"},
      {4000, rplstUpperRoman, "MMMM"},
      {9, rplstLowerRoman, "ix"},
      {0, rplstUpperRoman, "?"},
      {-1, rplstLowerRoman, "?"},
      {12, rplstDecimal, "12"},
      {-2, rplstDecimal, "-2"},
      {3, rplstImageListCounter, "3"},
      {3, rplstBullet, ""},
      {3, rplstPicture, ""},
      {INT_MAX, rplstLowerAlpha, "fxshrxw"},
      // Past the bound roman numerals turn decimal instead of growing a row of "M".
      {100001, rplstUpperRoman, "100001"},
      {INT_MAX, rplstLowerRoman, "2147483647"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetLevelNumberText(c.Number, c.Type), c.Text) << c.Number << " type " << int(c.Type);
  EXPECT_EQ(IntToRoman(100000), std::string(100, 'M'));
}

TEST(MarkerNumbers, PatternsFromDocumentsNeverRaise) {
  const AnsiString texts[] = {"1", "b", "iii"};
  struct Case {
    const char* Pattern;
    const char* Text;
  };
  const Case cases[] = {
      {"%0:s.", "1."},      {"%0:s.%1:s.%2:s", "1.b.iii"},
      {"%s-%s", "1-b"},     {"%1:s%s", "biii"},
      {"100%%", "100%"},    {"%d", "%d"},
      {"%*s", "%*s"},       {"%300:s", "%300:s"},
      {"%256:s", "%256:s"}, {"%5:s", ""},
      {"%255:s|", "|"},     {"%", "%"},
      {"%0:", "%0:"},       {"%0:d", "%0:d"},
      {"x%-1:s", "x%-1:s"}, {"%99999999999:s", "%99999999999:s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMarkerPattern(c.Pattern, texts, 3), c.Text) << c.Pattern;
}

TEST(MarkerNumbers, SymbolBulletsAsText) {
  EXPECT_EQ(SymbolBulletToText("\xB7"), "*");
  EXPECT_EQ(SymbolBulletToText("\xDB\xDC\xDE\xAB\xAC\xAE"), "<=><==><-><-->");
  EXPECT_EQ(SymbolBulletToText("a\xA7"), "a*");
}

// A document with one list style whose levels the test sets up, and helpers that add marked paragraphs.
struct ListFixture : TDocFixture {
  TRPListInfo* List = Style->ListStyles()->Add();
  TRPListLevel* AddLevel(TRPListType type, const char* pattern, bool levelReset = false) {
    TRPListLevel* l = List->Levels.Add();
    l->ListType = type;
    l->FormatString = pattern;
    l->Options = levelReset ? TRPListLevelOptions{rploLevelReset} : TRPListLevelOptions{};
    return l;
  }
  TRPMarkerItemInfo* AddMarker(Longint level, bool reset = false, Longint startFrom = 0, Longint listNo = 0) {
    auto* m = TRPMarkerItemInfo::CreateEx(Doc.get(), listNo, level, startFrom, reset);
    Doc->AddItem("", m);
    Doc->AddMarkerToList(Doc->GetItemCount() - 1);
    Doc->AddTextItem("text", 0, -1, TRPTag());  // continues the marker's line
    return m;
  }
  std::vector<Longint> Counters() {
    std::vector<Longint> c;
    TRPMarkerList* list = Doc->GetMarkers(false);
    for (int i = 0; list && i < list->Count(); ++i) c.push_back(list->GetItem(i)->Counter);
    return c;
  }
  std::vector<AnsiString> Texts() {
    std::vector<AnsiString> t;
    TRPMarkerList* list = Doc->GetMarkers(false);
    for (int i = 0; list && i < list->Count(); ++i) t.push_back(list->GetItem(i)->DisplayString);
    return t;
  }
};

TEST(MarkerCounters, LevelsContinueOrRestart) {
  for (bool levelReset : {false, true}) {
    ListFixture f;
    f.AddLevel(rplstDecimal, "%0:s.");
    f.AddLevel(rplstLowerAlpha, "%1:s)", levelReset);
    for (Longint level : {0, 1, 1, 0, 1}) f.AddMarker(level);
    EXPECT_EQ(f.Counters(),
              (levelReset ? std::vector<Longint>{1, 1, 2, 2, 1} : std::vector<Longint>{1, 1, 2, 2, 3}));
    EXPECT_EQ(f.Texts(), (levelReset ? std::vector<AnsiString>{"1.", "a)", "b)", "2.", "a)"}
                                     : std::vector<AnsiString>{"1.", "a)", "b)", "2.", "c)"}));
  }
}

TEST(MarkerCounters, StartValuesAndResets) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.")->StartFrom = 3;
  f.AddLevel(rplstUpperRoman, "%0:s.%1:s");
  f.AddMarker(1);  // a level-1 marker first: level 0 shows its start number
  f.AddMarker(0);  // no earlier level-0 marker: StartFrom + 1
  f.AddMarker(0, true, 5);
  f.AddMarker(0);
  f.AddMarker(0);
  f.AddMarker(1);
  // Without a level reset the last level-1 marker continues the first one across the outer level.
  EXPECT_EQ(f.Counters(), (std::vector<Longint>{1, 4, 5, 6, 7, 2}));
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"3.I", "4.", "5.", "6.", "7.", "7.II"}));
}

TEST(MarkerCounters, LevelTextsWithSeveralLevels) {
  ListFixture f;
  f.AddLevel(rplstUpperRoman, "%0:s.");
  f.AddLevel(rplstLowerAlpha, "%0:s.%1:s.", true)->StartFrom = 4;
  TRPListLevel* third = f.AddLevel(rplstDecimal, "%0:s.%1:s.%2:s", true);
  f.AddMarker(0);
  f.AddMarker(2);  // no level-1 marker before it: level 1 shows its StartFrom
  f.AddMarker(1);
  f.AddMarker(2);
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"I.", "I.d.1", "I.d.", "I.d.1"}));
  // Legal numbering turns the outer levels' letters and roman numerals into decimal numbers.
  // A level without a marker of its own keeps its own type.
  third->Options = {rploLevelReset, rploLegalStyleNumbering};
  f.Doc->RecalcMarkerCounters(0, false);
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"I.", "1.d.1", "I.d.", "1.4.1"}));
}

TEST(MarkerCounters, ListsNumberApartAndLevelsComeFromTheirList) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.");
  TRPListInfo* other = f.Style->ListStyles()->Add();
  TRPListLevel* bullet = other->Levels.Add();
  bullet->ListType = rplstBullet;
  bullet->FormatString = "o";
  f.AddMarker(0);
  f.AddMarker(0, false, 0, 1);
  f.AddMarker(0);
  f.AddMarker(3);  // beyond the last level: displayed with the last level, Level kept
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"1.", "o", "2.", "2."}));
  EXPECT_EQ(f.Doc->GetMarkers(false)->GetItem(3)->Level, 3);
}

TEST(MarkerCounters, HostileLevelsAndCounters) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.%d.%300:s");
  f.AddMarker(0);
  TRPMarkerItemInfo* far = f.AddMarker(300);              // outside 0..255: no level
  TRPMarkerItemInfo* none = f.AddMarker(0, false, 0, 7);  // no such list
  TRPMarkerItemInfo* negative = f.AddMarker(-5);
  EXPECT_EQ(f.Texts()[0], "1.%d.%300:s");
  EXPECT_EQ(far->DisplayString, "");
  EXPECT_EQ(none->DisplayString, "");
  EXPECT_EQ(negative->DisplayString, "");
  EXPECT_EQ(far->GetLevelInfo(f.Style.get()), nullptr);
  // Counters past MaxInt stay at MaxInt.
  TRPMarkerItemInfo* big = f.AddMarker(0, true, INT_MAX);
  TRPMarkerItemInfo* next = f.AddMarker(0);
  EXPECT_EQ(big->Counter, INT_MAX);
  EXPECT_EQ(next->Counter, INT_MAX);
  EXPECT_EQ(next->DisplayString, "2147483647.%d.%300:s");
  AnsiString text;
  far->AsText(0, f.Doc.get(), "", u"", false, false, text);
  EXPECT_EQ(text, "");
}

TEST(MarkerList, KeptInDocumentOrderOnDeleteAndUndo) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.");
  TRPMarkerItemInfo* a = f.AddMarker(0);
  TRPMarkerItemInfo* b = f.AddMarker(0);
  TRPMarkerItemInfo* c = f.AddMarker(0);
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"1.", "2.", "3."}));
  // Moving the middle marker to the undo list takes it out and renumbers; bringing it back puts it where
  // it stands in the document.
  const int bNo = f.Doc->FindItemNo(b);
  b->MovingToUndoList(bNo, f.Doc.get());
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"1.", "2."}));
  EXPECT_EQ(b->GetIndexInList(f.Doc->GetMarkers(false)), -1);
  b->MovingFromUndoList(bNo, f.Doc.get());
  TRPMarkerList* list = f.Doc->GetMarkers(false);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetItem(0), a);
  EXPECT_EQ(list->GetItem(1), b);
  EXPECT_EQ(list->GetItem(2), c);
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"1.", "2.", "3."}));
  // Deleting a marker's paragraph frees it out of the list.
  f.Doc->DeleteItems(f.Doc->FindItemNo(a), 2);
  EXPECT_EQ(f.Texts(), (std::vector<AnsiString>{"1.", "2."}));
  EXPECT_EQ(f.Doc->GetMarkers(false)->GetItem(0), b);
  // The last marker gone, the list goes too.
  f.Doc->Clear();
  EXPECT_EQ(f.Doc->GetMarkers(false), nullptr);
}

// Deleting a marker renumbers its own list even when the marker after it belongs to another list.
TEST(MarkerList, DeletingRenumbersTheDeletedMarkersList) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.");
  f.Style->ListStyles()->Add()->Levels.Add()->ListType = rplstDecimal;
  f.AddMarker(0);
  TRPMarkerItemInfo* second = f.AddMarker(0);
  f.AddMarker(0, false, 0, 1);
  f.AddMarker(0);
  f.Doc->DeleteItems(f.Doc->FindItemNo(second), 2);
  EXPECT_EQ(f.Counters(), (std::vector<Longint>{1, 1, 2}));
}

TEST(MarkerList, LastMarkerOfListsAndParentsAcrossLists) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.");
  f.AddLevel(rplstDecimal, "%0:s.%1:s");
  f.Style->ListStyles()->Add()->Levels.Add();
  f.AddMarker(0);
  f.AddMarker(0, false, 0, 1);
  f.AddMarker(1);
  TRPIntegerList lists;
  lists.Add(1);
  EXPECT_EQ(f.Doc->FindLastMarkerOfLists(-1, &lists), 1);
  EXPECT_EQ(f.Doc->FindLastMarkerOfLists(1, &lists), -1);
  // A nested document's list finds the parent marker in the list before it.
  TRPMarkerList next;
  next.PrevMarkerList = f.Doc->GetMarkers(false);
  TOwned<TRPMarkerItemInfo> inner(TRPMarkerItemInfo::CreateEx(nullptr, 0, 1, 0, false));
  next.Add(inner.get());
  int found = -1;
  TRPMarkerList* foundList = nullptr;
  ASSERT_TRUE(next.FindParentMarker(0, nullptr, found, foundList));
  EXPECT_EQ(foundList, f.Doc->GetMarkers(false));
  EXPECT_EQ(found, 0);
}

TEST(MarkerRecord, SizesAndRoundTrip) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.");
  f.AddMarker(0);
  f.AddMarker(2, true, 7, 0);
  TRPMarkerList* list = f.Doc->GetMarkers(false);
  TMemoryStream bin;
  list->SaveToStream(&bin, 2, true);
  ASSERT_EQ(bin.Size(), 46);
  const auto* bytes = static_cast<const Byte*>(bin.Memory());
  EXPECT_EQ(bytes[0], 42);  // the bytes after the size field
  TStringStream text("");
  list->SaveToTextRPF(&text, 2);
  EXPECT_EQ(text.DataString().size(), 84u + 2);
  EXPECT_EQ(text.DataString().substr(84), "\r\n");

  TRPMarkerList back;
  back.LoadFromHexString(text.DataString().substr(0, 84), f.Doc.get());
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetItem(1)->Level, 2);
  EXPECT_EQ(back.GetItem(1)->StartFrom, 7);
  EXPECT_TRUE(back.GetItem(1)->Reset);
  EXPECT_EQ(back.GetItem(1)->Counter, 7);
  EXPECT_EQ(back.GetItem(0)->Counter, 1);
  back.FreeLoadedMarkers();
}

// The count of a record comes from the document: a negative one or one that promises more records than
// the bytes hold is refused before anything is reserved.
TEST(MarkerRecord, DamagedCountsAreRefused) {
  const auto record = [](std::uint32_t count, size_t extra) {
    AnsiString s(8 + extra, '\0');
    for (int i = 0; i < 4; ++i) s[4 + i] = static_cast<char>(count >> (8 * i));
    return s;
  };
  TRPMarkerList list;
  EXPECT_THROW(list.LoadFromBinaryString(record(0xFFFFFFFF, 0), nullptr), EReadError);
  EXPECT_THROW(list.LoadFromBinaryString(record(0x7FFFFFFF, 17), nullptr), EReadError);
  EXPECT_THROW(list.LoadFromBinaryString(record(2, 17), nullptr), EReadError);
  EXPECT_THROW(list.LoadFromHexString("0G", nullptr), EReadError);
  list.LoadFromBinaryString(record(1, 17), nullptr);
  EXPECT_EQ(list.Count(), 1);
  list.FreeLoadedMarkers();
}

TEST(MarkerItem, FactoryHeaderAndProperties) {
  TDocFixture f;
  TOwned<TCustomRPItemInfo> item(CreateItemByStyleNo(rpsnListMarker, f.Doc.get()));
  auto* m = dynamic_cast<TRPMarkerItemInfo*>(item.get());
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->StartsParagraph());
  EXPECT_EQ(m->Counter, 1);
  EXPECT_EQ(m->GetRPFExtraHeader(), "0 0 0 0");
  std::string_view rest = "2 1 5 1";
  EXPECT_TRUE(m->ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_EQ(m->GetRPFExtraHeader(), "2 1 5 1");
  rest = "2 1 5";
  EXPECT_FALSE(m->ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_FALSE(m->Reset);
  m->ReadPropertyLine("nohtmlsize=1");
  EXPECT_TRUE(m->NoHTMLImageSize);
  EXPECT_EQ(m->GetExtraPropertyCount(), 1);
  TStringStream out("");
  m->SaveExtraProperties(&out);
  EXPECT_EQ(out.DataString(), "nohtmlsize=1\r\n");
  m->Counter = 9;
  TOwned<TCustomRPItemInfo> copy(DuplicateItem(m, f.Doc.get(), false));
  auto* c = static_cast<TRPMarkerItemInfo*>(copy.get());
  EXPECT_EQ(c->ListNo, 2);
  EXPECT_TRUE(c->NoHTMLImageSize);
  EXPECT_EQ(c->Counter, 1);  // derived state is not copied
}

TEST(MarkerItem, PlainText) {
  ListFixture f;
  f.AddLevel(rplstDecimal, "%0:s.");
  f.AddMarker(0);
  f.AddMarker(0);
  AnsiString out;
  {
    TStringStream s("");
    ASSERT_TRUE(f.Doc->SaveTextToStream(u"", &s, 0, /*selectionOnly=*/false, /*textOnly=*/false,
                                        /*unicode=*/false, /*writeSignature=*/false));
    EXPECT_EQ(s.DataString(), "1. text\r\n2. text");
  }
  TRPListLevel* level = f.List->Levels[0];
  struct Case {
    TRPListType Type;
    const char* Font;
    const char* Pattern;
    std::u16string Wide;
    const char* Ansi;
  };
  const Case cases[] = {
      {rplstBullet, "Symbol", "\xB7", u"", "* "},
      {rplstBullet, "Arial", "-", u"", "- "},
      {rplstPicture, "Arial", "", u"", "* "},
      {rplstImageList, "Arial", "", u"", "* "},
      {rplstUnicodeBullet, "Arial", "", u"\x2713", "* "},  // not in the code page
      {rplstUnicodeBullet, "Arial", "", u"?", "? "},
  };
  auto* m = f.Doc->GetMarkers(false)->GetItem(0);
  for (const Case& c : cases) {
    level->ListType = c.Type;
    level->Font()->Name = c.Font;
    level->FormatString = c.Pattern;
    level->FormatStringW = c.Wide;
    f.Doc->RecalcMarkerCounters(0, false);
    m->AsText(0, f.Doc.get(), "", u"", false, false, out);
    EXPECT_EQ(out, c.Ansi) << c.Font << " " << int(c.Type);
  }
  m->AsText(0, f.Doc.get(), "", u"", false, true, out);
  EXPECT_EQ(out, AnsiString("?\0 \0", 4));
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(MarkerHtml, TextMarkersAndListElements) {
  ListFixture f;
  TRPListLevel* level = f.AddLevel(rplstDecimal, "%0:s.");
  f.AddLevel(rplstBullet, "o");
  TRPMarkerItemInfo* first = f.AddMarker(0);
  TRPMarkerItemInfo* inner = f.AddMarker(1);
  const auto html = [&](TRPMarkerItemInfo* m, Word options, bool css) {
    TStringStream out("");
    m->SaveToHTML(&out, f.Doc.get(), 0, "", "", options, css);
    return out.DataString();
  };
  EXPECT_EQ(html(first, 0, false), "");  // lists are list elements unless markers are text
  level->Font()->Name = "Courier New";
  EXPECT_EQ(html(first, rphsoMarkersAsText, false), "<font size=1 face=\"Courier New\">1.</font>\r\n");
  EXPECT_EQ(html(first, rphsoMarkersAsText, true),
            "<span style=\"font-size: 8pt; font-family: 'Courier New'; color: #000000; width: "
            "10px;\">1.</span>\r\n");
  level->Font()->Name = "Wingdings";
  level->ListType = rplstBullet;
  level->FormatString = "\x6C\x80";
  f.Doc->RecalcMarkerCounters(0, false);
  EXPECT_EQ(html(first, rphsoMarkersAsText, true).substr(html(first, rphsoMarkersAsText, true).find('>') + 1),
            "&#9679;&#48;</span>\r\n");
  EXPECT_EQ(WingdingsToUnicode(1), 0x2022);
  EXPECT_EQ(WingdingsToUnicode(149), 58);

  TStringStream tags("");
  inner->WriteHTMLListTagsFrom(&tags, nullptr, false, f.Style.get());
  first->WriteHTMLListTagsFrom(&tags, inner, false, f.Style.get());
  EXPECT_EQ(tags.DataString(), "<ul><ul>\r\n</ul>\r\n");
}

// The list item element of a CSS page: the marker's picture as its list-style image where the application
// puts it, and no extra margin for an indented paragraph.
TEST(MarkerHtml, TheListItemStyleAttribute) {
  struct Doc : test::TTestRPData {
    AnsiString Location;
    void DoHTMLSaveImage(TCustomRPData*, int, const AnsiString&, TColor, AnsiString& location,
                         bool& doDefault) override {
      location = Location;
      doDefault = false;
    }
  };
  struct Case {
    const char* Name;
    TRPListType Type;
    Longint ParaIndent;
    const char* Location;
    const char* Attr;
  };
  const Case cases[] = {
      {"a bullet in an unindented paragraph: nothing", rplstBullet, 0, "", ""},
      {"an indented paragraph", rplstDecimal, 20, "", " style=\"margin-left: 0\""},
      {"a picture placed by the application", rplstPicture, 0, "b.png",
       " style=\"list-style-image: url('b.png')\""},
      {"both", rplstImageList, 5, "i.gif", " style=\"list-style-image: url('i.gif'); margin-left: 0\""},
      {"a picture that went nowhere", rplstPicture, 0, "", ""},
      {"a location that would end the string", rplstPicture, 0, "a'); x('\\\"",
       " style=\"list-style-image: url('a\\'\\); x\\(\\'\\\\\\22 ')\""},
  };
  for (const Case& c : cases) {
    ListFixture f;
    auto* doc = Create<Doc>();
    doc->Style = f.Style.get();
    doc->Location = c.Location;
    f.Doc.reset(doc);
    f.AddLevel(c.Type, "%0:s.");
    f.Style->ParaStyles()->GetItem(0)->LeftIndent = c.ParaIndent;
    TRPMarkerItemInfo* m = f.AddMarker(0);
    EXPECT_EQ(m->GetLIStyleAttr(f.Doc.get(), 0, "", 0), c.Attr) << c.Name;
  }
}

}  // namespace
}  // namespace tk
