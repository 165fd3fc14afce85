// List styles: level defaults, marker fonts, equality and closeness, identifiers, HTML list tags and the
// placeholder for list numbers outside the sheet's collection.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <vector>

#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

struct ListFixture : ::testing::Test {
  TOwned<TRPStyle> sheet = Own(Create<TRPStyle>(nullptr));
  // Initialised from sheet, so it must stay declared after it. The collection belongs to the
  // sheet, and list pointers are good only while the sheet lives.
  TRPListInfos* lists = sheet->ListStyles();

  // A list style with `count` default levels.
  TRPListInfo* NewList(int count) {
    TRPListInfo* list = lists->Add();
    for (int i = 0; i < count; ++i) list->Levels.Add();
    return list;
  }
};

AnsiString OpenTag(TRPListLevel* level, bool useCSS) {
  auto stream = Own(Create<TMemoryStream>());
  level->HTMLOpenTag(stream.get(), useCSS);
  // The stream's memory is raw bytes without a closing zero, so the length has to be passed along.
  return AnsiString(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

AnsiString CloseTag(TRPListLevel* level) {
  auto stream = Own(Create<TMemoryStream>());
  level->HTMLCloseTag(stream.get());
  return AnsiString(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

TEST_F(ListFixture, NewLevelAndListDefaults) {
  EXPECT_EQ(lists->Count(), 0);
  TRPListInfo* list = NewList(1);
  EXPECT_EQ(list->StyleName, "List Style");
  EXPECT_FALSE(list->OneLevelPreview);
  TRPListLevel* level = list->Levels[0];
  EXPECT_EQ(level->ListType, rplstBullet);
  EXPECT_EQ(level->FormatString, "\xB7");
  EXPECT_TRUE(level->FormatStringW.empty());
  EXPECT_EQ(level->FirstIndent, 10);
  EXPECT_EQ(level->LeftIndent, 0);
  EXPECT_EQ(level->MarkerIndent, 0);
  EXPECT_EQ(level->MarkerAlignment, rpmaLeft);
  EXPECT_EQ(level->Options, (TRPListLevelOptions{rploContinuous, rploLevelReset}));
  EXPECT_EQ(level->StartFrom, 1);
  EXPECT_EQ(level->ImageList, nullptr);
  // Must come before the call of Font(), which creates the font and would make this check fail.
  EXPECT_FALSE(level->HasFont());
  TRPMarkerFont* font = level->Font();  // created on first use
  EXPECT_TRUE(level->HasFont());
  EXPECT_EQ(font->Name, "Arial");
  EXPECT_EQ(font->Size, 8);
  // Creating the font does not change what the level means: it has the default values, which count
  // as equal to no font.
  EXPECT_TRUE(IsDefaultMarkerFont(*font));
  // The last number is the first indent, 10; the two indents before it are zero.
  EXPECT_EQ(level->DisplayName(), "bullet 0/0/10");
}

// Changes only the type of one level and asks the three predicates again. In every row text
// numbering holds exactly where the level both uses a font and has numbering, so
// rplstImageListCounter numbers without text.
TEST_F(ListFixture, LevelKindPredicates) {
  TRPListLevel* level = NewList(1)->Levels[0];
  struct Case {
    TRPListType type;
    bool usesFont, numbering, textNumbering;
  };
  const Case cases[] = {
      {rplstBullet, true, false, false},        {rplstPicture, false, false, false},
      {rplstImageList, false, false, false},    {rplstDecimal, true, true, true},
      {rplstUpperRoman, true, true, true},      {rplstImageListCounter, false, true, false},
      {rplstUnicodeBullet, true, false, false},
  };
  for (const Case& c : cases) {
    level->ListType = c.type;
    EXPECT_EQ(level->UsesFont(), c.usesFont) << c.type;
    EXPECT_EQ(level->HasNumbering(), c.numbering) << c.type;
    EXPECT_EQ(level->HasTextNumbering(), c.textNumbering) << c.type;
  }
}

TEST_F(ListFixture, DefaultFontEqualsMissingFont) {
  TRPListInfo* list = NewList(2);
  TRPListLevel* a = list->Levels[0];
  TRPListLevel* b = list->Levels[1];
  a->Font()->Name = "ARIAL";  // names compare without case
  EXPECT_TRUE(a->IsSimpleEqual(b));
  // Both directions are tested because the missing font can be on either side of the comparison.
  EXPECT_TRUE(b->IsSimpleEqual(a));
  a->Font()->Color = clRed;
  EXPECT_FALSE(a->IsSimpleEqual(b));
  EXPECT_FALSE(b->IsSimpleEqual(a));
  b->SetFont(a->Font());
  EXPECT_TRUE(a->IsSimpleEqual(b));
  // A null font removes the level's own font, so HasFont turns false again instead of reporting a
  // default one.
  b->SetFont(nullptr);
  EXPECT_FALSE(b->HasFont());
}

TEST_F(ListFixture, LevelEqualityCoversEveryProperty) {
  TRPListInfo* list = NewList(2);
  TRPListLevel* a = list->Levels[0];
  TRPListLevel* b = list->Levels[1];
  // Each entry alters one property. The positions matter: the expected loss below picks out entry
  // 0, the type, and entry 6, the first indent, so a new entry belongs at the end.
  const std::function<void(TRPListLevel*)> changes[] = {
      [](TRPListLevel* l) { l->ListType = rplstDecimal; },
      [](TRPListLevel* l) { l->StartFrom = 3; },
      [](TRPListLevel* l) { l->ImageIndex = 2; },
      [](TRPListLevel* l) { l->FormatString = "%0:s."; },
      [](TRPListLevel* l) { l->FormatStringW = u"\u2022"; },
      [](TRPListLevel* l) { l->LeftIndent = 24; },
      [](TRPListLevel* l) { l->FirstIndent = 12; },
      [](TRPListLevel* l) { l->MarkerIndent = 6; },
      [](TRPListLevel* l) { l->MarkerAlignment = rpmaRight; },
      [](TRPListLevel* l) { l->Options.Exclude(rploLevelReset); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    // Resets b to a, so that the changes do not add up from one pass to the next.
    b->Assign(a);
    ASSERT_TRUE(a->IsSimpleEqual(b)) << i;
    changes[i](b);
    EXPECT_FALSE(a->IsSimpleEqual(b)) << i;
    // Every property but the type weighs 100 (the first indent 200).
    const Longint full = a->SimilarityValue(a);
    // A different type costs 5000, more than the other nine changes together (8 * 100 + 200 =
    // 1000), so matching prefers a list of the same type over one with closer settings.
    const Longint expectedLoss = i == 0 ? 5000 : i == 6 ? 200 : 100;
    EXPECT_EQ(a->SimilarityValue(b), full - expectedLoss) << i;
  }
}

TEST_F(ListFixture, AssignCopiesLevelsAndTheIdentifier) {
  TRPListInfo* a = NewList(2);
  a->Levels[1]->ListType = rplstLowerRoman;
  a->Levels[1]->Font()->Size = 12;
  a->OneLevelPreview = true;
  a->StyleName = "Roman";
  TRPListInfo* b = lists->Add();
  b->Assign(a);
  ASSERT_EQ(b->Levels.Count(), 2);
  EXPECT_EQ(b->Levels[1]->ListType, rplstLowerRoman);
  ASSERT_TRUE(b->Levels[1]->HasFont());
  EXPECT_EQ(b->Levels[1]->Font()->Size, 12);
  EXPECT_NE(b->Levels[1]->Font(), a->Levels[1]->Font());  // a copy, not a shared font
  EXPECT_TRUE(b->OneLevelPreview);
  EXPECT_EQ(b->StyleName, "Roman");
  // One numbered level is enough: level 0 is still a bullet.
  EXPECT_TRUE(b->HasNumbering());
  // Neither identifier was asked for before Assign, so Assign has to settle the source's own
  // first. If it copied an undrawn one, the two lists would later draw different numbers.
  EXPECT_EQ(a->GetListID(), b->GetListID());  // a copy is the same list
}

TEST_F(ListFixture, IdentifiersAreDrawnOnceAndCountInEquality) {
  TRPListInfo* a = NewList(1);
  TRPListInfo* b = NewList(1);
  const Longint id = a->GetListID();
  EXPECT_GE(id, 1);
  // The upper bound is one less than the largest 32-bit value, and zero is not a drawn identifier.
  EXPECT_LE(id, 2147483646);
  EXPECT_EQ(a->GetListID(), id);
  // Gives a different identifier that stays at 1 or above, also when id is 1.
  b->SetListID(id == 1 ? 2 : id - 1);
  EXPECT_FALSE(a->IsSimpleEqual(b, false));
  EXPECT_TRUE(a->IsSimpleEqual(b, true));
  EXPECT_TRUE(a->IsSimpleEqualEx(b, nullptr));
  b->SetListID(id);
  EXPECT_TRUE(a->IsSimpleEqual(b, false));
  b->OneLevelPreview = true;
  // Ignoring identifiers does not ignore OneLevelPreview, which still makes the lists differ.
  EXPECT_FALSE(a->IsSimpleEqual(b, true));
}

// The score adds up the levels both lists have and takes off 100 for the third level, which has no
// partner. An equal identifier and an equal preview flag together add 150, and both are lost in
// the second half.
TEST_F(ListFixture, ListScore) {
  TRPListInfo* a = NewList(2);
  TRPListInfo* b = NewList(3);
  b->SetListID(a->GetListID());
  // A level compared with itself gives the full score, so the test need not repeat the level
  // weights.
  const Longint level = a->Levels[0]->SimilarityValue(a->Levels[0]);
  EXPECT_EQ(a->SimilarityValue(b), 50 + 100 + 2 * level - 100);
  EXPECT_EQ(b->SimilarityValue(a), a->SimilarityValue(b));
  b->SetListID(a->GetListID() == 1 ? 2 : 1);
  b->OneLevelPreview = true;
  EXPECT_EQ(a->SimilarityValue(b), 2 * level - 100);
}

TEST_F(ListFixture, NameCountsOnlyWhenStyleNamesAreCompared) {
  TRPListInfo* a = NewList(1);
  TRPListInfo* b = NewList(1);
  b->StyleName = "Other";
  EXPECT_TRUE(a->IsSimpleEqual(b, true));
  CompareStyleNames = true;
  // The result is kept so that the global flag is cleared before anything is checked, and other
  // tests do not see it set.
  const bool equal = a->IsSimpleEqual(b, true);
  CompareStyleNames = false;
  EXPECT_FALSE(equal);
}

TEST_F(ListFixture, HtmlTags) {
  TRPListInfo* list = NewList(2);
  TRPListLevel* first = list->Levels[0];
  TRPListLevel* second = list->Levels[1];
  EXPECT_EQ(OpenTag(first, false), "<ul>");
  EXPECT_EQ(CloseTag(first), "</ul>");
  first->ListType = rplstUpperRoman;
  EXPECT_EQ(OpenTag(first, false), "<ol type=I>");
  EXPECT_EQ(CloseTag(first), "</ol>");
  first->ListType = rplstDecimal;
  // Decimal is HTML's default numbering, so no type attribute is needed.
  EXPECT_EQ(OpenTag(first, false), "<ol>");

  first->LeftIndent = 24;
  second->LeftIndent = 48;
  second->MarkerIndent = 24;
  second->FirstIndent = 12;
  // Nested HTML lists add up their margins, so the tag gives only the distance from the level
  // above: 48 - 24 = 24. The marker at 24 lies left of the left indent 48, hence outside.
  EXPECT_EQ(OpenTag(second, true),
            "<ul style=\"text-indent: 12px; margin-left: 24px; list-style-position: outside;\">");
  // The marker at 60 is now to the right of the left indent 48, so it becomes part of the text and
  // the position changes to inside.
  second->MarkerIndent = 60;
  second->ListType = rplstLowerAlpha;
  EXPECT_EQ(OpenTag(second, true),
            "<ol type=a style=\"text-indent: 12px; margin-left: 24px; list-style-position: inside;\">");
  // The marker at 0 hangs 24 to the left of the text: the padding makes that room and the negative
  // text indent, 0 - 24, moves the first line back into it.
  EXPECT_EQ(first->GetIndentCSS(), "text-indent: -24px; padding-left: 24px; margin-left: 0px;");
  // Here the margin is the whole 48, not the distance from the level above as in the list tag.
  EXPECT_EQ(second->GetIndentCSS(), "text-indent: 12px; margin-left: 48px;");
}

TEST_F(ListFixture, OutOfRangeNumbersGiveThePlaceholder) {
  NewList(1);
  // A number outside the collection gives one shared list that belongs to no collection, so
  // callers get a usable level instead of null. Index 1 is just past the only list, and the count
  // stays at 1.
  TRPListInfo* bad = lists->GetItem(-1);
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad, lists->GetItem(1));
  EXPECT_EQ(bad, lists->GetItem(INT_MAX));
  EXPECT_EQ(bad->Collection(), nullptr);
  ASSERT_EQ(bad->Levels.Count(), 1);
  EXPECT_EQ(bad->Levels[0]->ListType, rplstBullet);
  EXPECT_EQ(lists->Count(), 1);
}

TEST_F(ListFixture, MergingMapsEqualListsWhateverTheirIdentifiers) {
  TRPListInfo* mine = NewList(1);
  auto other = Own(Create<TRPStyle>(nullptr));
  TRPListInfo* same = other->ListStyles()->Add();
  same->Levels.Add();
  same->SetListID(mine->GetListID() == 1 ? 2 : 1);
  TRPListInfo* numbered = other->ListStyles()->Add();
  numbered->Levels.Add()->ListType = rplstDecimal;
  auto mapping = Own(Create<TRPIntegerList>());
  lists->MergeWith(other->ListStyles(), 0, mapping.get(), nullptr);
  // The mapping has one entry for each source list, in source order, holding its index here. The
  // first source list finds its equal at 0; the second is added at 1.
  ASSERT_EQ(mapping->Count(), 2);
  EXPECT_EQ(mapping->GetItem(0), 0);
  EXPECT_EQ(mapping->GetItem(1), 1);
  ASSERT_EQ(lists->Count(), 2);
  EXPECT_EQ(lists->GetItem(1)->Levels[0]->ListType, rplstDecimal);
  EXPECT_FALSE(lists->GetItem(1)->Standard);
}

// Numbered lists number on through every paragraph of their style: two lists of the source that take one
// style here would count as one list. A bullet list may share.
TEST_F(ListFixture, MergingKeepsEqualNumberedListsApart) {
  auto other = Own(Create<TRPStyle>(nullptr));
  const auto add = [&](TRPListType type, Longint id) {
    TRPListInfo* list = other->ListStyles()->Add();
    list->Levels.Add()->ListType = type;
    list->SetListID(id);
  };
  add(rplstDecimal, 11);
  add(rplstDecimal, 12);
  add(rplstBullet, 13);
  add(rplstBullet, 14);
  // Mapping holds the expected target index for the four source lists, and Count the number of
  // lists in the sheet after merging.
  struct Case {
    const char* Name;
    int Existing;  // numbered lists of the same formatting the sheet has already
    std::vector<Longint> Mapping;
    int Count;
  };
  // With one existing list, source 0 takes it; source 1 is equal too, but that list is already
  // taken, so a new one is added at 1. The first bullet is added at 2 and the second bullet shares
  // it.
  for (const Case& c :
       {Case{"IntoAnEmptySheet", 0, {0, 1, 2, 2}, 3}, Case{"FirstTakesTheSheetsList", 1, {0, 1, 2, 2}, 3},
        Case{"BothTakeTheSheetsLists", 2, {0, 1, 2, 2}, 3}}) {
    // Every case starts from an empty collection; lists left over from the case before would shift
    // the indexes.
    lists->Clear();
    for (int i = 0; i < c.Existing; ++i) NewList(1)->Levels[0]->ListType = rplstDecimal;
    auto mapping = Own(Create<TRPIntegerList>());
    lists->MergeWith(other->ListStyles(), 0, mapping.get(), nullptr);
    std::vector<Longint> got;
    for (int i = 0; i < mapping->Count(); ++i) got.push_back(mapping->GetItem(i));
    EXPECT_EQ(got, c.Mapping) << c.Name;
    EXPECT_EQ(lists->Count(), c.Count) << c.Name;
    // A copy is the same list as its source.
    for (int i = c.Existing; i < 2; ++i) EXPECT_EQ(lists->GetItem(i)->GetListID(), 11 + i) << c.Name;
  }
  // Appending all makes new lists.
  lists->Clear();
  auto mapping = Own(Create<TRPIntegerList>());
  // With 2 as the mode nothing is matched, so even the second bullet gets its own list and the
  // count is 4. The new lists do not take over the source identifiers.
  lists->MergeWith(other->ListStyles(), 2, mapping.get(), nullptr);
  ASSERT_EQ(lists->Count(), 4);
  EXPECT_NE(lists->GetItem(0)->GetListID(), 11);
}

}  // namespace
}  // namespace tk
