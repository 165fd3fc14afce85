// Document queries: merging neighbour text items without losing anything the items carry, positions across
// nested documents, walking items, list markers before a position, styles in use and the RTF tables.
#include <gtest/gtest.h>

#include <memory>

#include "richtext/model/RichPaneError.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/model/tests/GridItem.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk {
namespace {

using test::TCellDoc;
using test::TDocFixture;
using test::TGridItem;
using test::TMarkerItem;
using NestedFixture = test::TGridDocFixture;
using test::TTestRPData;

// ------------------------------------------------------------------------------------------ merging

struct Run {
  const char* Text;
  Longint StyleNo;
  bool Joins;  // continues the line of the previous item
};

// The items are all added to paragraph 0 and the join flag is set afterwards on the newest one, so
// a run's Joins value decides and not the rules for adding text.
void AddRuns(TCustomRPData& d, std::initializer_list<Run> runs) {
  for (const Run& r : runs) {
    d.AddTextItem(r.Text, r.StyleNo, 0, TRPTag());
    d.GetItem(d.GetItemCount() - 1)->SetJoinsPrevious(r.Joins);
  }
}

TEST(Merging, NonEmptyNeighbours) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  AddRuns(d, {{"a", 0, false}, {"b", 0, true}, {"c", 1, true}, {"d", 1, false}});
  EXPECT_TRUE(d.CanMergeTextItems(0, d.GetItem(0), d.GetItem(1), false));
  EXPECT_FALSE(d.CanMergeTextItems(1, d.GetItem(1), d.GetItem(2), false));  // other style
  EXPECT_FALSE(d.CanMergeTextItems(2, d.GetItem(2), d.GetItem(3), false));  // a new paragraph
  // The last argument lifts the paragraph condition only: the same pair was refused just above
  // because "d" starts a paragraph.
  EXPECT_TRUE(d.CanMergeTextItems(2, d.GetItem(2), d.GetItem(3), true));
  // Each difference is set, checked and taken back before the next one, so every refusal has a
  // single cause.
  d.GetItem(1)->Tag = TRPTag(5);
  EXPECT_FALSE(d.CanMergeTextItems(0, d.GetItem(0), d.GetItem(1), false));  // tags differ
  d.GetItem(1)->Tag = TRPTag();
  d.GetItem(1)->Hint = "hint";
  EXPECT_FALSE(d.CanMergeTextItems(0, d.GetItem(0), d.GetItem(1), false));  // hints differ
  d.GetItem(1)->Hint.clear();
  f.Style->TextStyles()->GetItem(0)->Protection = {rpprConcateProtect};
  EXPECT_FALSE(d.CanMergeTextItems(0, d.GetItem(0), d.GetItem(1), false));
  f.Style->TextStyles()->GetItem(0)->Protection = {};
  // A missing neighbour is an ordinary "no", so a caller may ask about the last item.
  EXPECT_FALSE(d.CanMergeTextItems(0, d.GetItem(0), nullptr, false));
}

// "a" takes in the empty item and then "b", which has become its neighbour. "c" has the same style
// but starts a paragraph, so it stays apart. The second argument is the index of the last item,
// not a count.
TEST(Merging, NormalizeJoinsARunAcrossAnEmptyItem) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  AddRuns(d, {{"a", 0, false}, {"", 0, true}, {"b", 0, true}, {"c", 0, false}});
  d.NormalizeItems(0, d.GetItemCount() - 1);
  ASSERT_EQ(d.GetItemCount(), 2);
  EXPECT_EQ(d.GetItemText(0), "ab");
  EXPECT_EQ(d.GetItemText(1), "c");
}

// The protection keeps two texts apart. Joining "b" with an empty item mixes no text, so it is
// allowed although both have the protected style.
TEST(Merging, ProtectedStyleMergesOnlyWithAnEmptyItem) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  f.Style->TextStyles()->GetItem(0)->Protection = {rpprConcateProtect};
  AddRuns(d, {{"a", 0, false}, {"b", 0, true}, {"", 0, true}});
  EXPECT_FALSE(d.CanMergeTextItems(0, d.GetItem(0), d.GetItem(1), false));
  EXPECT_TRUE(d.CanMergeTextItems(1, d.GetItem(1), d.GetItem(2), false));
}

// The fault this guards against: an empty item merged with a following item of another encoding (or
// style, or tag) appended the bytes of the second to the first, so UTF-16 bytes ended up in an ANSI
// item, and the first item's paragraph start, checkpoint and tag were lost with the second.
TEST(Merging, EmptyFirstItemGivesWayToTheSecond) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  TFontInfo* unicode = f.Style->TextStyles()->Add();
  unicode->Unicode = true;
  const Longint u = f.Style->TextStyles()->Count() - 1;
  d.AddTextItem("x", 0, 0, TRPTag());
  // A named checkpoint waits for the next item added, so this one lands on the empty item below.
  d.AddNamedCheckpoint("here", true, TRPTag(9));
  d.AddTextItem("", 1, 1, TRPTag(42));  // an empty item that starts paragraph 1, with a checkpoint
  d.GetItem(1)->SetPageBreakBefore(true);
  d.AddTextWTag(u"\u0416\u0436", u, 1, TRPTag());
  d.GetItem(2)->SetJoinsPrevious(true);
  ASSERT_TRUE(d.GetItem(2)->IsUnicode());
  // These pointers are kept to show that the same objects survive the merge, not equal copies.
  TCustomRPItemInfo* second = d.GetItem(2);
  TRPCPInfo* cp = d.GetItem(1)->Checkpoint;
  ASSERT_NE(cp, nullptr);

  // Style, encoding and tag all differ here; the merge is possible only because the first item is
  // empty and the second has no tag or checkpoint of its own.
  ASSERT_TRUE(d.CanMergeTextItems(1, d.GetItem(1), second, false));
  d.MergeWithNextItem(1, second);
  ASSERT_EQ(d.GetItemCount(), 2);
  EXPECT_EQ(d.GetItem(1), second);  // the second item survives, with its own text and encoding
  EXPECT_TRUE(second->IsUnicode());
  EXPECT_EQ(d.GetItemTextW(1), u"\u0416\u0436");
  EXPECT_EQ(second->StyleNo, u);
  EXPECT_TRUE(d.IsParaStart(1));  // the paragraph start, paragraph and page break of the first
  EXPECT_TRUE(second->GetPageBreakBefore());
  EXPECT_EQ(second->ParaNo, 1);
  EXPECT_EQ(second->Checkpoint, cp);  // its checkpoint and tag
  // The checkpoint points back at its item. If the merge moved only the item's pointer, this one
  // would still refer to the item that has gone.
  EXPECT_EQ(cp->ItemInfo, second);
  EXPECT_EQ(d.CPCount, 1);
  EXPECT_EQ(TagInt(second->Tag), 42);
  // Item numbers stored in checkpoints are brought up to date by this call, so ItemNo is read only
  // after it.
  d.UpdateCheckpointItemNos();
  EXPECT_EQ(cp->ItemNo, 1);
}

// The mirror image of the previous test: the first item has the text and survives, and the empty
// second one passes on its checkpoint, tag and hint before it goes.
TEST(Merging, EmptySecondItemHandsOverWhatItCarries) {
  TDocFixture f;
  TCustomRPData& d = *f.Doc;
  // Must be set before the string tag is stored, because the option tells the document to treat
  // tags as owned text and not as numbers.
  f.Doc->Options = {rpoTagsArePChars};
  d.AddTextItem("a", 0, 0, TRPTag());
  d.AddNamedCheckpoint("cp", false, TRPTag());
  d.AddTextItem("", 3, 0, StringTag("link"));
  // The item was added to paragraph 0 and so starts a paragraph; without the join flag the merge
  // would be refused for that reason.
  d.GetItem(1)->SetJoinsPrevious(true);
  d.GetItem(1)->Hint = "tip";
  TCustomRPItemInfo* first = d.GetItem(0);
  ASSERT_TRUE(d.CanMergeTextItems(0, first, d.GetItem(1), false));
  d.MergeWithNextItem(0, d.GetItem(1));
  ASSERT_EQ(d.GetItemCount(), 1);
  EXPECT_EQ(d.GetItemText(0), "a");
  ASSERT_NE(first->Checkpoint, nullptr);
  EXPECT_EQ(first->Checkpoint->Name, "cp");
  EXPECT_EQ(first->Checkpoint->ItemInfo, first);
  EXPECT_EQ(TagText(first->Tag), "link");
  EXPECT_EQ(first->Hint, "tip");
}

// The first item is empty and the second holds "b" in another style, so only what they carry can
// prevent the merge. A value present on one side is handed over, equal tags need no choice, and
// two different values or two checkpoints leave no place for one of them.
TEST(Merging, RefusedWhenOneItemCannotTakeWhatTheOtherCarries) {
  const struct {
    const char* Name;
    bool Checkpoints;
    Longint Tag1, Tag2;
    const char* Hint1;
    const char* Hint2;
    bool Merges;
  } cases[] = {
      {"both carry a checkpoint", true, 0, 0, "", "", false},
      {"different tags", false, 1, 2, "", "", false},
      {"equal tags", false, 1, 1, "", "", true},
      {"one tag", false, 0, 2, "", "", true},
      {"different hints", false, 0, 0, "a", "b", false},
      {"one hint", false, 0, 0, "a", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocFixture f;
    TCustomRPData& d = *f.Doc;
    // Has to come before its text item, since a pending checkpoint goes to the next item added.
    if (c.Checkpoints) d.AddNamedCheckpoint("1", false, TRPTag());
    d.AddTextItem("", 0, 0, TRPTag(c.Tag1));
    if (c.Checkpoints) d.AddNamedCheckpoint("2", false, TRPTag());
    d.AddTextItem("b", 1, 0, TRPTag(c.Tag2));
    d.GetItem(1)->SetJoinsPrevious(true);
    d.GetItem(0)->Hint = c.Hint1;
    d.GetItem(1)->Hint = c.Hint2;
    EXPECT_EQ(d.CanMergeTextItems(0, d.GetItem(0), d.GetItem(1), false), c.Merges);
    // NormalizeItems has to follow the same rule as CanMergeTextItems: a refused pair keeps both
    // items, and no checkpoint is lost.
    d.NormalizeItems(0, 1);
    EXPECT_EQ(d.GetItemCount(), c.Merges ? 1 : 2);
    EXPECT_EQ(d.CPCount, c.Checkpoints ? 2 : 0);
  }
}

// ------------------------------------------------------------------------------------ nested documents

TEST(Positions, CompareAcrossCells) {
  NestedFixture f;
  // In the fixture, item 1 of the document is the table, between "x" and "y". A table's own
  // position comes before everything in its cells, and the cells follow one another in order.
  const struct {
    const char* Name;
    TCustomRPData* Data1;
    int Item1;
    TCustomRPData* Data2;
    int Item2;
    int Sign;
  } cases[] = {
      {"the table before its cell", f.Doc.get(), 1, f.Cell(0), 0, -1},
      {"the item after the table after the cell", f.Doc.get(), 2, f.Cell(0), 0, 1},
      {"two positions in one cell", f.Cell(1), 0, f.Cell(1), 1, -1},
      {"cells in order", f.Cell(1), 0, f.Cell(0), 0, 1},
      {"a cell after the table's own position", f.Cell(0), 0, f.Doc.get(), 1, 1},
      {"the same position", f.Doc.get(), 2, f.Doc.get(), 2, 0},
  };
  for (const auto& c : cases) {
    const int r = c.Data1->ComparePositions(c.Item1, c.Data2, c.Item2);
    // Only the sign of the answer is compared, so the size of the difference may be anything.
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.Name;
  }
  // This document shares no parent with the fixture's, so the two positions have no order and the
  // comparison raises.
  TDocFixture stranger;
  stranger.Doc->AddText("z", 0, 0);
  try {
    f.Doc->ComparePositions(0, stranger.Doc.get(), 0);
    FAIL();
  } catch (const ERichPaneError& e) {
    EXPECT_EQ(e.Message, "Error when comparing positions in the document");
  }
}

struct Visit {
  std::vector<AnsiString> Seen;
  int StopAt = -1;
  // The counter belongs to the caller and must start at 0. With StopAt at -1 the rising count
  // never meets it, so the walk goes to the end.
  void Proc(TCustomRPData* d, int itemNo, int& count, const AnsiString&, bool& go) {
    Seen.push_back(d->GetItemText(itemNo));
    go = ++count != StopAt;
  }
};

TEST(Positions, EnumItemsAndContainers) {
  NestedFixture f;
  Visit v;
  int count = 0;
  EXPECT_TRUE(f.Doc->EnumItems(TRPEnumItemsProc(&v, &Visit::Proc), count, ""));
  // The table shows up as an empty text before its cells, and the marker does so before "c1": the
  // walk goes into an item right after visiting it.
  EXPECT_EQ(v.Seen, (std::vector<AnsiString>{"x", "", "c0", "", "c1", "y"}));
  Visit stop;
  stop.StopAt = 3;
  count = 0;
  // The third item is "c0", inside a cell, so the stop has to leave the nested walk as well as the
  // outer one.
  EXPECT_FALSE(f.Doc->EnumItems(TRPEnumItemsProc(&stop, &Visit::Proc), count, ""));
  EXPECT_EQ(stop.Seen.size(), 3u);

  // The answer is an index in the outer document, even for an item deep in a cell. The first
  // argument is where the search starts: from 2 it is already past the table at 1, hence -1.
  EXPECT_EQ(f.Doc->FindItemOrContainer(0, f.Cell(1)->GetItem(1)), 1);
  EXPECT_EQ(f.Doc->FindItemOrContainer(0, f.Doc->GetItem(2)), 2);
  EXPECT_EQ(f.Doc->FindItemOrContainer(2, f.Cell(1)->GetItem(1)), -1);
}

TEST(Markers, PreviousMarkerLooksIntoCellsAndOutOfThem) {
  NestedFixture f;
  TCustomRPItemInfo* marker = f.Cell(1)->GetItem(0);
  EXPECT_EQ(f.Doc->FindPreviousMarker(2), marker);  // inside the table before "y"
  EXPECT_EQ(f.Doc->FindPreviousMarker(0), nullptr);
  EXPECT_EQ(f.Cell(1)->FindPreviousMarker(1), marker);
  EXPECT_EQ(f.Cell(0)->FindPreviousMarker(0), nullptr);  // nothing in earlier cells or before the table
  // Markers are recognised by StyleNo alone, so a text item will do. The search from the first
  // cell now leaves the table and finds it.
  f.Doc->GetItem(0)->StyleNo = rpsnListMarker;           // pretend "x" is a marker
  EXPECT_EQ(f.Cell(0)->FindPreviousMarker(0), f.Doc->GetItem(0));
}

// ---------------------------------------------------------------------------------------- styles in use

TEST(StylesInUse, ReferencesKeepStylesAndRenumbering) {
  TDocFixture f;
  TRPStyle& s = *f.Style;
  // With Standard cleared, the marks below come from references and not from the styles being
  // standard ones.
  for (int i = 0; i < 6; ++i) s.TextStyles()->GetItem(i)->Standard = false;
  for (int i = 0; i < 2; ++i) s.ParaStyles()->GetItem(i)->Standard = false;
  TParaInfo* p2 = s.ParaStyles()->Add();
  p2->Standard = false;
  s.ParaStyles()->GetItem(0)->NextParaNo = 2;    // para 2 only as the next style of the used para 0
  p2->DefStyleNo = 4;                            // text 4 only as the default of para 2
  s.TextStyles()->GetItem(4)->NextStyleNo = 99;  // a reference beyond the collection
  f.Doc->AddText("a", 1, 0);
  f.Doc->AddText("b", rpsnDefaultStyle, 0);

  TRPStyleUsageData usage;
  usage.CheckTextStyles = usage.CheckParaStyles = usage.CheckListStyles = true;
  f.Doc->MarkStylesInUse(&usage);
  const auto marks = [](const TRPIntegerList& l) {
    std::vector<Longint> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l.GetItem(i));
    return r;
  };
  // The chain is followed to its end: the items use paragraph style 0, which names 2 as its next
  // style, which in turn has text style 4 as its default. Text style 1 is marked by the first item
  // itself.
  EXPECT_EQ(marks(usage.UsedParaStyles), (std::vector<Longint>{1, 0, 1}));
  EXPECT_EQ(marks(usage.UsedTextStyles), (std::vector<Longint>{0, 1, 0, 0, 1, 0}));
  // Marking also repairs the collection: 99 is no valid index among six styles, so the reference
  // is reset to none.
  EXPECT_EQ(s.TextStyles()->GetItem(4)->NextStyleNo, -1);

  // The caller deletes text styles 0 and 2 and renumbers: 1 -> 0.
  usage.UsedTextStyles.SetItem(1, 2);
  f.Doc->UpdateStyles(&usage);
  EXPECT_EQ(f.Doc->GetItem(0)->StyleNo, 0);
  EXPECT_EQ(f.Doc->GetItem(1)->StyleNo, rpsnDefaultStyle);
}

TEST(RtfTables, FixedColoursFirst) {
  TDocFixture f;
  TRPColorList colors;
  TRPIntegerList overrides;
  // With the document's own text and paragraph styles gone, the table holds just the 17 fixed
  // colours, at 0 to 16.
  f.Style->TextStyles()->Clear();
  f.Style->ParaStyles()->Clear();
  f.Doc->MakeRTFTables(&colors, &overrides, true);
  ASSERT_EQ(colors.Count(), 17);
  EXPECT_EQ(colors.GetItem(0), clWindowText);
  EXPECT_EQ(colors.GetItem(16), 0xC0C0C0);
  f.Style->TextStyles()->Add()->Color = 0x123456;
  f.Style->ListStyles()->Add()->Levels.Add()->Font()->Color = 0x654321;
  // The filled lists are passed again and must be started afresh: 17 fixed colours and 2 new ones
  // make 19. Text styles are gathered before list levels, which gives the indexes 17 and 18.
  f.Doc->MakeRTFTables(&colors, &overrides, true);
  ASSERT_EQ(colors.Count(), 19);
  EXPECT_EQ(colors.GetItem(17), 0x123456);
  EXPECT_EQ(colors.GetItem(18), 0x654321);
  EXPECT_EQ(overrides.Count(), 1);
}

}  // namespace
}  // namespace tk
