// The undoable primitives: each one applied, undone (the document is as before) and redone (as after),
// with the layout after every step equal to formatting the document afresh; and the primitives' own
// rules (what they record, in which order, and what they refuse).
#include <gtest/gtest.h>

#include <functional>

#include "richtext/editing/UndoRecords.h"
#include "richtext/editing/tests/TestEditData.h"
#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

using test::Dump;
using test::Runs;
using test::TEditFixture;

// An item with one extra integer property ("vshift", id 1).
class TShiftItem : public TRPRectItemInfo {
 public:
  using TRPRectItemInfo::TRPRectItemInfo;
  // False means that the item has no such property and leaves value untouched. Together with the
  // setter below, this lets an undoable change read the old value first and put it back later.
  bool GetIntProperty(int id, Longint& value) const override {
    if (id != 1) return false;
    value = VShift;
    return true;
  }
  bool SetIntProperty(int id, Longint value) override {
    if (id != 1) return false;
    VShift = value;
    return true;
  }
};

// An item with published sizes that are also its "width" and "height" extra properties, and that counts
// the announcements of its property changes.
class TSizedItem : public TRPRectItemInfo {
  TK_CLASS(TSizedItem)
  TK_PUBLISHED_PROPERTIES
  using TRPRectItemInfo::TRPRectItemInfo;

  Longint Width = 20, Height = 10;
  // Counters of the two announcements, so that a test can tell a change that was announced and
  // recorded from one that was only announced.
  int Before = 0, After = 0;

  bool GetIntProperty(int id, Longint& value) const override {
    if (id != 3 && id != 4) return false;
    value = id == 3 ? Width : Height;
    return true;
  }
  void BeforePropertyChange() override { ++Before; }
  void AfterPropertyChange() override { ++After; }
};
TK_IMPLEMENT_CLASS(TSizedItem, TRPRectItemInfo)
TK_PROPERTIES(TSizedItem, TK_PROPERTY(Width, Width, Width), TK_PROPERTY(Height, Height, Height))

void AddSizedItem(TRPEditRPData& d) {
  // Appends the item: it is number 8 after BuildDocument, which makes items 0 to 7, and number 0
  // in an empty document. The cases name it by these numbers.
  auto* item = Create<TSizedItem>(&d);
  item->StyleNo = rpsnPicture;
  d.AddItem("", item);
}

// Returns a bare pointer. An item or primitive that accepts the checkpoint takes it over; a test
// that expects a refusal has to hold it in an owner itself.
TRPCPInfo* NewCheckpoint(const char* name, bool persistent = false) {
  auto* cp = Create<TRPCPInfo>();
  cp->Name = name;
  cp->Persistent = persistent;
  return cp;
}

// Items: 0 "alpha" (paragraph 0), 1 "beta" (style 1, continues it), 2 "gamma" (paragraph 1, checkpoint
// "c2"), 3 Unicode "δelta" (continues it), 4 "eps" (protected paragraph 2), 5 a tab in style 0
// (continues it), 6 "zeta" (paragraph 0, after a line break), 7 "" (style 1, paragraph 0).
void BuildDocument(TRPEditRPData& d) {
  d.AddText("alpha", 0, 0);
  d.AddText("beta", 1, -1);
  // A named checkpoint is added before the item it belongs to: it waits for the next item, here
  // "gamma".
  d.AddNamedCheckpoint("c2", false, TRPTag(7));
  d.AddText("gamma", 0, 1);
  d.AddTextWTag(u"\u03B4elta", 2, -1, TRPTag());
  d.AddText("eps", 0, 2);
  auto* tab = Create<TRPTabItemInfo>(&d);
  // AddItem has no paragraph argument, so the item must have its -1 before it is added, or it
  // would not continue the line of "eps".
  tab->ParaNo = -1;
  d.AddItem("", tab);
  d.AddText("zeta", 0, 0);
  d.GetItem(6)->SetLineBreakBefore(true);
  d.AddText("", 1, 0);
}

struct PrimitiveCase {
  const char* Name;
  std::function<void(TRPEditRPData&)> Apply;
  // Runs before the first format and before an undo group is open, so whatever it does belongs to
  // the state that undo has to restore.
  std::function<void(TRPEditRPData&)> Prepare = [](TRPEditRPData&) {};
  bool StringTags = false;
};

// The case applied in an undo group, undone, redone and undone again: each time the document is as it was
// and its layout as a full format gives it.
void ExpectUndoneAndRedoneExactly(const PrimitiveCase& c) {
  TEditFixture f;
  // Has to come before the document is built, since it decides how tags are to be read: as strings
  // instead of integers.
  if (c.StringTags) f.Host.Options = {rpoTagsArePChars};
  BuildDocument(*f.Doc);
  c.Prepare(*f.Doc);
  f.Format();
  const std::string before = Dump(*f.Doc);
  ASSERT_TRUE(f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false));
  c.Apply(*f.Doc);
  f.Format();
  const std::string after = Dump(*f.Doc);
  // Without this check a case that changed nothing would pass all the comparisons below.
  EXPECT_NE(after, before);

  // Performing reformats only the touched paragraphs: the layout must be what a full format gives.
  auto layoutIsFresh = [&] {
    // The runs are taken first because Format then overwrites the layout under test. As a side
    // effect the next step starts from a full format.
    const auto runs = Runs(*f.Doc);
    f.Format();
    return runs == Runs(*f.Doc);
  };
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), before);
  EXPECT_TRUE(layoutIsFresh());
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  ASSERT_EQ(f.Doc->RedoList->Count(), 1);
  f.Doc->RedoList->Redo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), after);
  EXPECT_TRUE(layoutIsFresh());
  // This undo works from what Redo left in the undo list, so it checks that a redone change can be
  // taken back as exactly as the first one.
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), before);
}

TEST(Primitives, EachIsUndoneAndRedoneExactly) {
  bool full = false;
  // The numbers are those of BuildDocument's items 0 to 7; 8 is an item added by Prepare or the
  // place behind the last one. Each case starts from a new document, so no case sees another's
  // changes.
  const PrimitiveCase cases[] = {
      {"delete an item with a checkpoint", [&](TRPEditRPData& d) { full = d.DeleteItemUndoable(2); }},
      {"delete the last item", [&](TRPEditRPData& d) { full = d.DeleteItemUndoable(7); }},
      {"delete a range of items", [&](TRPEditRPData& d) { full = d.DeleteItemsUndoable(1, 3); }},
      {"delete characters", [](TRPEditRPData& d) { d.DeleteSubstringUndoable(0, 2, 3); }},
      {"delete Unicode characters to the end", [](TRPEditRPData& d) { d.DeleteSubstringUndoable(3, 2, -1); }},
      {"insert a paragraph before an item that continues one",
       [&](TRPEditRPData& d) { d.InsertNewTextItemUndoable("new", 1, full, false, false, 0, 1, TRPTag()); }},
      {"insert an item at the end",
       [&](TRPEditRPData& d) { d.InsertNewTextItemUndoable("end", 8, full, false, false, 1, 0, TRPTag(3)); }},
      {"insert an item that brings a checkpoint",
       [&](TRPEditRPData& d) {
         TCustomRPItemInfo* item = d.NewTextItem(TRPTag(), 0, false, true, 0);
         item->Checkpoint = NewCheckpoint("brought");
         AnsiString text = "cp";
         full = d.InsertItemUndoable(1, text, false, item);
       }},
      {"insert a run of items",
       [&](TRPEditRPData& d) {
         // The list runs backwards: "second" is added before "first". A record of deleted items
         // has the same order.
         TOwned<TStringList> list(Create<TStringList>());
         list->AddObject("second", d.NewTextItem(TRPTag(), 1, false, true, 0));
         list->AddObject("first", d.NewTextItem(TRPTag(), 1, false, false, 1));
         full = d.InsertItemsUndoable(1, list.get(), false);
       }},
      {"insert raw items and finish them",
       [&](TRPEditRPData& d) {
         // The record is opened first for two items from index 3, the entries go in without
         // recording anything themselves, and the finishing call gets the same index, count and
         // record. All three must agree, or undo would take out other items than were put in.
         TRPUndoInsertItemsInfo* r = d.AddInsertItemsRecord(3, 2);
         TCustomRPItemInfo* a = d.NewTextItem(TRPTag(), 0, false, false, 0);
         a->Checkpoint = NewCheckpoint("raw");
         d.InsertItemEntry(3, "raw1", a);
         d.InsertItemEntry(4, "raw2", d.NewTextItem(TRPTag(), 0, false, true, 1));
         full = d.FinishInsertItems(3, 2, r);
       }},
      {"insert characters", [](TRPEditRPData& d) { d.InsertSubstringUndoable(0, 3, "XY"); }},
      {"insert Unicode characters",
       [](TRPEditRPData& d) { d.InsertSubstringUndoable(3, 1, WideToRawUnicode(u"\u0436\u0437")); }},
      {"change the whole text", [](TRPEditRPData& d) { d.ChangeTextUndoable(2, "replaced text"); }},
      {"join the previous line, dropping a line break",
       [&](TRPEditRPData& d) { full = d.SetJoinsPreviousUndoable(6, true, -1); }},
      {"join the previous paragraph",
       [&](TRPEditRPData& d) { full = d.SetJoinsPreviousUndoable(2, true, -1); }},
      {"start a paragraph with a new style",
       [&](TRPEditRPData& d) { full = d.SetJoinsPreviousUndoable(1, false, 1); }},
      {"set a line break", [&](TRPEditRPData& d) { full = d.SetLineBreakUndoable(2, true); }},
      {"clear a line break", [&](TRPEditRPData& d) { full = d.SetLineBreakUndoable(6, false); }},
      {"change the paragraph style of a range",
       [&](TRPEditRPData& d) { full = d.ChangeParaNoRangeUndoable(0, 3, 1); }},
      {"set paragraph styles from a list",
       [&](TRPEditRPData& d) {
         TRPIntegerList list;
         list.Add(1), list.Add(1), list.Add(0);
         d.SetParaNoListUndoable(0, list, full);
       }},
      {"set a page break", [](TRPEditRPData& d) { d.SetPageBreakUndoable(2, true); }},
      {"clear a page break", [](TRPEditRPData& d) { d.SetPageBreakUndoable(2, false), void(); },
       [](TRPEditRPData& d) { d.GetItem(2)->SetPageBreakBefore(true); }},
      {"set an integer tag", [](TRPEditRPData& d) { d.SetTagUndoable(1, TRPTag(42), false); }},
      {"replace a string tag", [](TRPEditRPData& d) { d.SetTagUndoable(1, StringTag("new"), false); },
       [](TRPEditRPData& d) { d.GetItem(1)->Tag = StringTag("old"); }, true},
      // The callers convert the text first; "beta" has an even byte count, so it reads as UTF-16 too.
      {"change a text style to a Unicode one", [](TRPEditRPData& d) { d.ChangeStyleNoUndoable(1, 2); }},
      {"change a Unicode text style to an ANSI one", [](TRPEditRPData& d) { d.ChangeStyleNoUndoable(3, 1); }},
      {"change a tab's text style", [](TRPEditRPData& d) { d.ChangeAssociatedStyleNoUndoable(5, 1); }},
      {"add a checkpoint", [](TRPEditRPData& d) { d.AddCheckpointUndoable(0, NewCheckpoint("c0")); }},
      {"add a checkpoint after the others",
       [](TRPEditRPData& d) { d.AddCheckpointUndoable(6, NewCheckpoint("c6")); }},
      {"add the pending checkpoint",
       [](TRPEditRPData& d) { d.AddCheckpointUndoable(-1, NewCheckpoint("p")); }},
      {"delete a checkpoint", [](TRPEditRPData& d) { d.DeleteCheckpointUndoable(2); }},
      {"move a checkpoint onto another", [](TRPEditRPData& d) { d.MoveCheckpointUndoable(2, 0); },
       [](TRPEditRPData& d) { d.AddCheckpointUndoable(0, NewCheckpoint("c0")); }},
      {"move a persistent checkpoint away",
       [](TRPEditRPData& d) { d.MovePersistentCheckpointAway(2, false); },
       [](TRPEditRPData& d) { d.GetItem(2)->Checkpoint->Persistent = true; }},
      {"set an extra integer property", [](TRPEditRPData& d) { d.SetExtraIntPropertyUndoable(8, 1, 5); },
       [](TRPEditRPData& d) {
         auto* item = Create<TShiftItem>(&d);
         item->StyleNo = rpsnPicture;
         d.AddItem("", item);
       }},
      {"change a published property",
       [](TRPEditRPData& d) {
         d.ModifyItemIntPropertyUndoable(8, nullptr, &TRPUndoModifyItemIntProperty::ClassInfo, true, true, 50,
                                         "Width");
       },
       AddSizedItem},
      {"change published properties between terminators",
       [](TRPEditRPData& d) {
         // The list pairs a property's name with its new value: Width goes from 20 to 40 and
         // Height from 10 to 30. The terminators, true before and false after, enclose the change
         // in the same undo group.
         TOwned<TStringList> names(Create<TStringList>());
         names->AddObject("Width", IntToListObject(40));
         names->AddObject("Height", IntToListObject(30));
         d.AddModifyItemTerminator(8, true);
         d.ModifyItemIntPropertiesUndoable(8, nullptr, &TRPUndoModifyItemIntProperties::ClassInfo, true, true,
                                           names.get());
         d.AddModifyItemTerminator(8, false);
       },
       AddSizedItem},
      {"merge two items", [](TRPEditRPData& d) { d.ConcateItemsUndoable(0); }},
      {"merge an empty item into the next", [](TRPEditRPData& d) { d.ConcateItemsUndoable(7); },
       [](TRPEditRPData& d) {
         d.AddText("tail", 0, -1);
         d.GetItem(8)->Tag = TRPTag(9);
       }},
      {"merge an empty ANSI item with a Unicode one", [](TRPEditRPData& d) { d.ConcateItemsUndoable(2); },
       [](TRPEditRPData& d) { d.SetItemText(2, ""); }},
      {"insert two items and delete one",
       [&](TRPEditRPData& d) {
         // Three steps in one group, where later numbers count the earlier changes. With "one" at
         // 0, "beta" is item 2 and "eps" item 5, so "two" goes in before "eps" and the deletion
         // takes "beta". Undo must run backwards through them: taking out item 0 first would make
         // the other numbers name the wrong items.
         d.InsertNewTextItemUndoable("one", 0, full, false, false, 0, 0, TRPTag());
         d.InsertNewTextItemUndoable("two", 5, full, false, true, 1, 1, TRPTag());
         full = d.DeleteItemUndoable(2);
       }},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectUndoneAndRedoneExactly(c);
  }
}

// The kinds of the records of the document's one undo group.
std::vector<int> RecordKinds(const TRPEditRPData& d) {
  std::vector<int> kinds;
  // There may be no group at all; the loop's test of the pointer then gives an empty list, the
  // same answer as for a group without records.
  const TRPUndoInfos* g = d.UndoList->LastGroup();
  for (int i = 0; g && i < g->Count(); ++i) kinds.push_back(static_cast<int>(g->Records(i)->Kind));
  return kinds;
}

TEST(Primitives, PropertyChangesAreAnnouncedAndEqualValuesRecordNothing) {
  TEditFixture f;
  AddSizedItem(*f.Doc);
  auto* item = static_cast<TSizedItem*>(f.Doc->GetItem(0));
  f.Doc->BeginUndoGroup(TRPUndoType::rputModifyItem, false);
  // The width is 20 already. The single-property call compares before it announces, so it returns
  // no record and the counters stay at 0.
  EXPECT_EQ(f.Doc->ModifyItemIntPropertyUndoable(0, nullptr, &TRPUndoModifyItemIntProperty::ClassInfo, true,
                                                 true, 20, "Width"),
            nullptr);
  EXPECT_EQ(item->Before, 0);
  TOwned<TStringList> names(Create<TStringList>());
  names->AddObject("Height", IntToListObject(10));
  // With several properties the announcements enclose the whole pass, so they are made even though
  // the height of 10 does not change; just the record is left out.
  EXPECT_EQ(f.Doc->ModifyItemIntPropertiesUndoable(0, nullptr, &TRPUndoModifyItemIntProperties::ClassInfo,
                                                   true, true, names.get()),
            nullptr);
  EXPECT_EQ(item->Before, 1);
  EXPECT_EQ(item->After, 1);
  EXPECT_EQ(f.Doc->UndoList->LastGroup()->Count(), 0);
  // An unknown property is an error of the caller, and nothing is recorded for it.
  EXPECT_THROW(f.Doc->ModifyItemIntPropertyUndoable(0, nullptr, &TRPUndoModifyItemIntProperty::ClassInfo,
                                                    true, true, 1, "Depth"),
               Exception);
}

TEST(Primitives, DeletingARangeKeepsItsItemsInReverseOrderAndPutsThemBackInOrder) {
  TEditFixture f;
  for (const char* s : {"i0", "i1", "i2", "i3", "i4", "i5", "i6"}) f.Doc->AddText(s, 0, 0);
  f.Format();
  f.Doc->BeginUndoGroup(TRPUndoType::rputDelete, false);
  static_cast<void>(f.Doc->DeleteItemsUndoable(3, 5));
  // The cast below is valid only because this stops the test unless the one record is of kind 2,
  // the deletion of several items.
  ASSERT_EQ(RecordKinds(*f.Doc), std::vector<int>{2});
  auto* r = static_cast<TRPUndoDeleteItemsInfo*>(f.Doc->UndoList->LastGroup()->Records(0));
  ASSERT_EQ(r->List->Count(), 3);
  // The last item comes first. Put back one by one at index 3, "i5", "i4" and "i3" push each other
  // along and end in the old order, with no index to work out.
  EXPECT_EQ(r->List->Strings(0), "i5");
  EXPECT_EQ(r->List->Strings(2), "i3");
  f.Format();
  f.Doc->UndoList->Undo(f.Doc.get());
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.Doc->GetItemText(i), "i" + std::to_string(i));
}

TEST(Primitives, RecordsComeInTheOrderThatUndoMustReverse) {
  struct Case {
    const char* Name;
    std::function<void(TRPEditRPData&, bool&)> Apply;
    std::vector<int> Kinds;
  };
  // Undo goes through a group from its last record to its first, so the order is part of what is
  // checked. In {14, 1} the checkpoint goes first and the item second; undone, the item is back
  // before its checkpoint needs a place. The rows with an empty list open a group but must leave
  // it without records. For the deletion of no characters, offset 6 is the end of the five letters
  // of "alpha", and -1 means up to the end.
  const Case cases[] = {
      {"an item's checkpoint is deleted before the item",
       [](TRPEditRPData& d, bool& full) { full = d.DeleteItemUndoable(2); },
       {14, 1}},
      {"a paragraph start before a continuing item restyles the rest of its paragraph",
       [](TRPEditRPData& d, bool& full) { d.InsertNewTextItemUndoable("n", 1, full, false, false, 0, 1, 0); },
       {4, 9}},
      {"joining the line clears the line break first",
       [](TRPEditRPData& d, bool& full) { full = d.SetJoinsPreviousUndoable(6, true, -1); },
       {8, 7, 9}},
      {"a line break on an item that continues the line records nothing",
       [](TRPEditRPData& d, bool& full) { full = d.SetLineBreakUndoable(1, true); },
       {}},
      {"an equal text records nothing",
       [](TRPEditRPData& d, bool&) { d.ChangeTextUndoable(0, "alpha"); },
       {}},
      {"the same tag records nothing",
       [](TRPEditRPData& d, bool&) { d.SetTagUndoable(0, TRPTag(), false); },
       {}},
      {"deleting no characters records nothing",
       [](TRPEditRPData& d, bool&) { d.DeleteSubstringUndoable(0, 6, -1); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditFixture f;
    BuildDocument(*f.Doc);
    f.Format();
    f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
    bool full = false;
    c.Apply(*f.Doc, full);
    EXPECT_EQ(RecordKinds(*f.Doc), c.Kinds);
  }
}

TEST(Primitives, ParagraphStylesSkipProtectedParagraphsUnlessTheyContinueTheStyle) {
  TEditFixture f;
  f.Doc->AddText("a", 0, 2);   // protected, first item
  f.Doc->AddText("b", 0, 0);   // plain
  f.Doc->AddText("c", 0, 2);   // protected paragraph start
  f.Doc->AddText("d", 0, -1);  // protected, continues "c"
  bool full = false;
  EXPECT_TRUE(f.Doc->ChangeParaNoRange(0, 3, full, 1));
  EXPECT_EQ(f.Doc->GetItemPara(0), 2);
  EXPECT_EQ(f.Doc->GetItemPara(1), 1);
  EXPECT_EQ(f.Doc->GetItemPara(2), 2);
  EXPECT_EQ(f.Doc->GetItemPara(3), 2);  // its line's item kept style 2, not the new one
  f.Doc->GetItem(2)->ParaNo = 0;        // now the line has another style: "d" may follow it
  EXPECT_TRUE(f.Doc->ChangeParaNoRange(2, 3, full, 0));
  EXPECT_EQ(f.Doc->GetItemPara(3), 0);
}

TEST(Primitives, PageBreaksGoOnParagraphStartsAndOnListMarkers) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  // A list marker in front of "zeta"'s paragraph (the marker kind stands in for itself here).
  auto* marker = Create<TRPRectItemInfo>(f.Doc.get());
  marker->StyleNo = rpsnListMarker;
  AnsiString text;
  // Inserted without a record, so it does not count in the kinds checked below. "zeta" moves from
  // item 6 to 7.
  f.Doc->InsertItemEntry(6, text, marker);
  // The assignment replaces the item's options, so "zeta" now continues the line that the marker
  // starts.
  f.Doc->GetItem(7)->ItemOptions = rpioJoinsPrevious;
  f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
  f.Doc->SetPageBreakUndoable(1, true);  // continues the line: no break inside a line
  EXPECT_FALSE(f.Doc->GetItem(1)->GetPageBreakBefore());
  EXPECT_EQ(RecordKinds(*f.Doc), std::vector<int>{});
  // Asked for on the text, the break lands on the marker in front of it, which is the real start
  // of the paragraph. The one record of kind 10 is this one; the refused call above left none.
  f.Doc->SetPageBreakUndoable(7, true);
  EXPECT_TRUE(f.Doc->GetItem(6)->GetPageBreakBefore());
  EXPECT_FALSE(f.Doc->GetItem(7)->GetPageBreakBefore());
  EXPECT_EQ(RecordKinds(*f.Doc), std::vector<int>{10});
}

TEST(Primitives, MergingAnEmptyAnsiItemWithAUnicodeItemGivesItTheLineStart) {
  TEditFixture f;
  f.Doc->AddText("first", 0, 0);
  f.Doc->AddText("", 0, 1);
  f.Doc->GetItem(1)->SetLineBreakBefore(false);
  f.Doc->AddTextWTag(u"\u0436", 2, -1, TRPTag());
  f.Format();
  f.Doc->BeginUndoGroup(TRPUndoType::rputDelete, false);
  // The empty item starts the paragraph of style 1 and the Unicode item only continues it. When
  // the empty one goes, the other must take over the start and the style; otherwise it would run
  // on in the line of "first".
  f.Doc->ConcateItemsUndoable(1);
  ASSERT_EQ(f.Doc->GetItemCount(), 2);
  EXPECT_TRUE(f.Doc->GetItem(1)->IsUnicode());
  EXPECT_TRUE(f.Doc->IsParaStart(1));
  EXPECT_EQ(f.Doc->GetItemPara(1), 1);
}

TEST(Primitives, RefusalsChangeNothing) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  f.Format();
  const std::string before = Dump(*f.Doc);
  f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
  TOwned<TRPCPInfo> cp(NewCheckpoint("second"));
  try {
    f.Doc->AddCheckpointUndoable(2, cp.get());
    ADD_FAILURE() << "an occupied checkpoint slot was accepted";
  } catch (const ERichPaneError& e) {
    EXPECT_EQ(e.Message, "Checkpoint error");
  }
  EXPECT_THROW(f.Doc->DeleteCheckpointUndoable(0), ERichPaneError);
  // Characters go only into text items, and the fault is not the component's own error class.
  try {
    // Item 5 is the tab. An ERichPaneError fails the test here whatever its text; the fault has to
    // come as another Exception with this message.
    f.Doc->InsertSubstringUndoable(5, 1, "x");
    ADD_FAILURE() << "characters went into a tab";
  } catch (const ERichPaneError&) {
    ADD_FAILURE() << "raised as the component's error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Undo error");
  }
  EXPECT_THROW(f.Doc->InsertSubstringUndoable(99, 1, "x"), Exception);
  EXPECT_EQ(Dump(*f.Doc), before);
  EXPECT_EQ(RecordKinds(*f.Doc), std::vector<int>{});
}

TEST(Primitives, WithoutUndoNothingIsRecordedAndDeletedItemsGoAtOnce) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  f.Format();
  // With a limit of 0 no group is opened and there is no list to record into. The primitives still
  // work, but have to free what they would otherwise hand to a record.
  f.Doc->UndoList->Limit = 0;
  EXPECT_FALSE(f.Doc->BeginUndoGroup(TRPUndoType::rputDelete, false));
  EXPECT_EQ(f.Doc->GetUndoDestList(), nullptr);
  static_cast<void>(f.Doc->DeleteItemUndoable(2));  // with its checkpoint: the sanitizer sees either leak
  static_cast<void>(f.Doc->DeleteItemsUndoable(0, 1));
  f.Doc->UndoList->AddTyping(0, 1, false);
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  // Eight items less "gamma", less the first two. The only checkpoint, "c2", went with "gamma", so
  // the checkpoint list has to be empty too.
  EXPECT_EQ(f.Doc->GetItemCount(), 5);
  EXPECT_EQ(f.Doc->CPCount, 0);
  EXPECT_EQ(f.Doc->FirstCP, nullptr);
}

TEST(EditDocument, FormattingAnEmptyDocumentMakesOneItemWithTheCurrentStylesAndTheCaretInIt) {
  TEditFixture f;
  f.Doc->CurTextStyleNo = 1;
  f.Doc->CurParaStyleNo = 2;
  // The item is made by this call with the styles current at that time, so both have to be set
  // before it.
  f.Format();
  ASSERT_EQ(f.Doc->GetItemCount(), 1);
  EXPECT_EQ(f.Doc->GetItem(0)->StyleNo, 1);
  EXPECT_EQ(f.Doc->GetItemPara(0), 2);
  EXPECT_EQ(f.Doc->GetCaretItemNo(), 0);
  EXPECT_EQ(f.Doc->GetCaretOffs(), 1);
}

TEST(EditDocument, ClearingForgetsUndoAndTheCurrentStyles) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  f.Format();
  f.Doc->CurTextStyleNo = 2;
  f.Doc->BeginUndoGroup(TRPUndoType::rputDelete, false);
  static_cast<void>(f.Doc->DeleteItemUndoable(0));
  f.Host.Modified = true;
  f.Doc->Clear();
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  EXPECT_FALSE(f.Host.Modified);
  EXPECT_EQ(f.Doc->CurTextStyleNo, 0);
  EXPECT_TRUE(f.Doc->State & rpstJustCleared);
  f.Format();
  EXPECT_FALSE(f.Doc->State & rpstJustCleared);
}

// An item that edits inside itself, and so finishes that editing before the document records anything.
class TInnerEditingItem : public TRPRectItemInfo {
 public:
  using TRPRectItemInfo::TRPRectItemInfo;
  int Finished = 0;
  // The item calls back into the document that is calling it. Without a guard the two would call
  // each other without end; the document's rpstFinishingInner state marks a round in progress, so
  // the inner call does nothing and Finished rises by one for each round.
  void FinishInnerEditing(TCustomRPData* rpData) override {
    ++Finished;
    // Its own changes start no second round.
    static_cast<TRPEditRPData*>(rpData)->FinishInnerEditing();
  }
};

TEST(EditDocument, AnItemSelectedInsideIsTheCaretItemAndFinishesItsEditingFirst) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  auto* item = Create<TInnerEditingItem>(f.Doc.get());
  item->StyleNo = rpsnPicture;
  f.Doc->AddItem("", item);
  f.Format();
  // The item was added as number 8. No caret is placed: naming it as the partial item is enough to
  // make it the caret's item, at offset 1.
  f.Doc->PartialItemNo = 8;
  EXPECT_EQ(f.Doc->GetCaretItemNo(), 8);
  EXPECT_EQ(f.Doc->GetCaretOffs(), 1);
  // The second argument decides: false opens a group without touching the inner editing, true
  // finishes it first.
  f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
  EXPECT_EQ(item->Finished, 0);
  f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, true);
  EXPECT_EQ(item->Finished, 1);
  EXPECT_FALSE(f.Doc->State & rpstFinishingInner);
}

TEST(EditDocument, ReformattingAfterOneItemChangedKeepsTheCaret) {
  struct Case {
    const char* Name;
    const char* Text;  // the new text of item 0
  };
  const Case cases[] = {
      {"a shorter paragraph: its lines only", "al"},
      {"a paragraph that now wraps", "alpha alpha alpha alpha alpha"},
      {"a word wider than the page: the whole document", "alphaalphaalphaalphaalpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditFixture f;
    BuildDocument(*f.Doc);
    f.Format();
    f.Doc->SetCaretPosition(6, 3);
    Longint width = 0;
    // The paragraph's width has to be saved before the text changes, because the reformat compares
    // it with the new one to choose how much to lay out again.
    f.Doc->SaveItemParaWidth(0, width);
    f.Doc->SetItemText(0, c.Text);
    f.Doc->ReformatIfParaWidthChanged(0, width);
    const auto runs = Runs(*f.Doc);
    EXPECT_EQ(f.Doc->GetCaretItemNo(), 6);
    EXPECT_EQ(f.Doc->GetCaretOffs(), 3);
    f.Format();
    EXPECT_EQ(Runs(*f.Doc), runs);
  }
}

TEST(EditDocument, RenumberedStylesMoveTheCurrentStylesAndForgetUndo) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  f.Format();
  f.Doc->BeginUndoGroup(TRPUndoType::rputDelete, false);
  static_cast<void>(f.Doc->DeleteItemUndoable(0));
  f.Doc->CurTextStyleNo = 2;
  f.Doc->CurParaStyleNo = 1;
  f.Doc->LastAutoSwitchTextStyleNo = 2;
  // Text style 1 and paragraph style 0 were deleted: 2 becomes 1, paragraph 1 becomes 0.
  TRPStyleUsageData usage;
  // In these lists an entry is one more than the number of deleted styles before it, so a new
  // number is the old one minus the entry plus 1: text style 2 gives 2 - 2 + 1 = 1 and paragraph
  // style 1 gives 1 - 2 + 1 = 0.
  for (Longint v : {1, 1, 2}) usage.UsedTextStyles.Add(v);
  for (Longint v : {1, 2, 2}) usage.UsedParaStyles.Add(v);
  f.Doc->AdjustToRenumberedStyles(&usage);
  EXPECT_EQ(f.Doc->CurTextStyleNo, 1);
  EXPECT_EQ(f.Doc->CurParaStyleNo, 0);
  EXPECT_EQ(f.Doc->LastAutoSwitchTextStyleNo, 1);
  // The deleted "alpha" waits in the undo list with the old numbers, among them the removed
  // paragraph style 0, so the list cannot be kept.
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  EXPECT_TRUE(f.Doc->State & rpstResettingCurStyles);
}

TEST(EditDocument, AChangeDropsThePendingTagUnlessAskedToKeepIt) {
  TEditFixture f;
  BuildDocument(*f.Doc);
  f.Format();
  f.Doc->PendingTag = TRPTag(5);
  f.Doc->State |= rpstKeepPendingTag;
  f.Doc->Change();
  EXPECT_EQ(f.Doc->PendingTag, TRPTag(5));
  f.Doc->State &= ~rpstKeepPendingTag;
  f.Doc->Change();
  EXPECT_TRUE(IsNilTag(f.Doc->PendingTag));
  EXPECT_TRUE(f.Host.Modified);
  // The state affects the pending tag alone; both calls reach the host as changes.
  EXPECT_EQ(f.Host.Changes, 2);
}

}  // namespace
}  // namespace tk
