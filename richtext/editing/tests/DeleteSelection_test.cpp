// Deleting the selection: each shape of selection leaves the expected items and caret, and undo and redo
// restore the document exactly; protections and persistent checkpoints refuse what they must; list
// markers keep their lines and numbering.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/UnicodeText.h"

namespace tk {
namespace {

using test::Caret;
using test::Dump;
using test::Runs;
using test::TEditFixture;

// The items in short: "P" a paragraph start, "B" a line break, "+" continuing the line; the paragraph
// style; then 'text' in text style sN, or <kind> for other items.
std::string Items(TCustomRPData& d) {
  std::string s;
  for (int i = 0; i < d.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = d.GetItem(i);
    if (i) s += " ";
    // The paragraph test comes first, so the line break flag shows only on an item that does not
    // start a paragraph; an item with neither flag gets "+".
    s += item->StartsParagraph() ? "P" : item->GetLineBreakBefore() ? "B" : "+";
    s += std::to_string(item->ParaNo);
    if (item->StyleNo >= 0) {
      std::string text;
      if (item->ItemOptions & rpioUnicode) {
        for (WideChar c : RawUnicodeToWide(d.GetItemText(i))) {
          // A character from 0x80 up becomes hex, such as <0436>, so expectations stay plain
          // ASCII. The longest form is six characters plus the terminating zero, which fits the
          // eight bytes.
          char hex[8];
          std::snprintf(hex, sizeof hex, c < 0x80 ? "%c" : "<%04X>", c);
          text += hex;
        }
      } else {
        text = d.GetItemText(i);
      }
      s += "s" + std::to_string(item->StyleNo) + "'" + text + "'";
    } else {
      // Non-text items carry negative style numbers and show no text; a list marker, for example,
      // comes out as <-11>.
      s += "<" + std::to_string(item->StyleNo) + ">";
    }
  }
  return s;
}

// A numbered list (list style 0) on the fixture's style sheet.
void AddDecimalList(TRPStyle& style) {
  TRPListLevel* level = style.ListStyles()->Add()->Levels.Add();
  level->ListType = rplstDecimal;
  // The level's counter replaces the placeholder, so the first paragraph's marker reads "1.".
  level->FormatString = "%0:s.";
  level->Font()->Size = 10;
}

// The marker must be in the document before it is added to the marker list, since it is found
// there by its item index. The text then follows with paragraph number -1, which keeps it on the
// marker's line, so each call adds two items.
void AddListParagraph(TRPEditRPData& d, const char* text) {
  d.AddItem("", TRPMarkerItemInfo::CreateEx(&d, 0, 0, 0, false));
  d.AddMarkerToList(d.GetItemCount() - 1);
  d.AddTextItem(text, 0, -1, TRPTag());
}

// Offsets in a text item count from 1 and stand before a character: in "alpha beta" offset 3 is
// before "p" and 7 before "b", so deleting 3 to 7 leaves "al" and "beta". The position after the
// last character is the length plus one. The start may lie after the end, as in the backwards
// case.
struct DeleteCase {
  const char* Name;
  std::function<void(TEditFixture&)> Build;
  int StartItem;
  Longint StartOffs;
  int EndItem;
  Longint EndOffs;
  const char* After;
  const char* CaretAfter;
};

TEST(DeleteSelection, EachShapeLeavesItsItemsAndUndoRedoRestoreThem) {
  const DeleteCase cases[] = {
      {"inside one text item", [](TEditFixture& f) { f.Doc->AddText("alpha beta", 0, 0); }, 0, 3, 0, 7,
       "P0s0'albeta'", "0,3"},
      {"backwards inside one text item", [](TEditFixture& f) { f.Doc->AddText("alpha beta", 0, 0); }, 0, 7, 0,
       3, "P0s0'albeta'", "0,3"},
      {"across two items of one line",
       [](TEditFixture& f) {
         f.Doc->AddText("alpha", 0, 0);
         // Paragraph number -1 continues the line of the item before. The selection leaves "al" of
         // this line's first item and "ta" of this one, and their different text styles keep them
         // two items.
         f.Doc->AddText("beta", 1, -1);
       },
       0, 3, 1, 3, "P0s0'al' +0s1'ta'", "0,3"},
      {"two half paragraphs join into one item with the first paragraph's style",
       [](TEditFixture& f) {
         // Offset 6 keeps "first" and offset 4 of "second" keeps "ond". The paragraph break
         // between them is inside the selection, so the second paragraph's style 1 goes with it.
         f.Doc->AddText("first para", 0, 0);
         f.Doc->AddText("second", 0, 1);
       },
       0, 6, 1, 4, "P0s0'firstond'", "0,6"},
      {"across three paragraphs",
       [](TEditFixture& f) {
         // What stays is "o" from the first item and "ree" from the third. The item between them
         // goes whole, and "four" moves from index 3 to 1.
         f.Doc->AddText("one", 0, 0);
         f.Doc->AddText("two", 1, 1);
         f.Doc->AddText("three", 0, 1);
         f.Doc->AddText("four", 0, 0);
       },
       0, 2, 2, 3, "P0s0'oree' P0s0'four'", "0,2"},
      {"a whole paragraph before another",
       [](TEditFixture& f) {
         // The selection runs from before "two" to before "three", so it includes the paragraph
         // break and no empty paragraph is left; the caret's item 1 is now "three".
         f.Doc->AddText("one", 0, 0);
         f.Doc->AddText("two", 0, 0);
         f.Doc->AddText("three", 0, 0);
       },
       1, 1, 2, 1, "P0s0'one' P0s0'three'", "1,1"},
      {"two whole paragraphs leave an empty line",
       [](TEditFixture& f) {
         // Here the selection stops after "two", short of the break before "three", so one
         // paragraph has to remain to hold the caret.
         f.Doc->AddText("one", 0, 0);
         f.Doc->AddText("two", 0, 0);
         f.Doc->AddText("three", 0, 0);
       },
       0, 1, 1, 4, "P0s0'' P0s0'three'", "0,1"},
      {"a whole line takes its line break to the next item",
       [](TEditFixture& f) {
         f.Doc->AddText("one", 0, 0);
         f.Doc->AddText("two", 0, 0);
         // The flag turns the second paragraph start into a line break. When this item goes,
         // "three", which started a paragraph of its own, becomes the "B" item but keeps its text
         // style 1.
         f.Doc->GetItem(1)->SetLineBreakBefore(true);
         f.Doc->AddText("three", 1, 0);
       },
       1, 1, 2, 1, "P0s0'one' B0s1'three'", "1,1"},
      {"a whole item at a line's end leaves the caret after the item before",
       [](TEditFixture& f) {
         // "beta" is removed entirely instead of staying as an empty item, because "alpha" is
         // still on the line to hold the caret, at offset 6 after its last letter.
         f.Doc->AddText("alpha", 0, 0);
         f.Doc->AddText("beta", 1, -1);
         f.Doc->AddText("next", 0, 0);
       },
       1, 1, 1, 5, "P0s0'alpha' P0s0'next'", "0,6"},
      {"all the text of the document leaves one empty item",
       [](TEditFixture& f) { f.Doc->AddText("only", 1, 0); }, 0, 1, 0, 5, "P0s1''", "0,1"},
      {"a tab item between two texts; the texts merge",
       [](TEditFixture& f) {
         f.Doc->AddText("left", 0, 0);
         auto* tab = Create<TRPRectItemInfo>(f.Doc.get());
         tab->StyleNo = rpsnPicture;
         // AddItem takes no paragraph number, so the item carries its own; -1 puts it on the line
         // of "left". The selection touches no letters of either text, and with the item gone two
         // neighbours of the same style become one.
         tab->ParaNo = -1;
         f.Doc->AddItem("", tab);
         f.Doc->AddText("right", 0, -1);
       },
       0, 5, 2, 1, "P0s0'leftright'", "0,5"},
      {"Unicode characters inside one item",
       [](TEditFixture& f) { f.Doc->AddTextWTag(u"\u0436\u0437\u0438\u0439", 2, 0, TRPTag()); }, 0, 2, 0, 4,
       "P0s2'<0436><0439>'", "0,2"},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditFixture f;
    c.Build(f);
    f.Format();
    // The document is formatted before this snapshot, so that undo is compared with a state that
    // already has its layout.
    const std::string before = Dump(*f.Doc);
    f.Doc->SetSelectionBounds(c.StartItem, c.StartOffs, c.EndItem, c.EndOffs);
    // A failed ASSERT leaves the whole test function, so the cases after it do not run; the EXPECT
    // checks below let the loop go on.
    ASSERT_TRUE(f.Doc->CanDeleteSelection());
    ASSERT_TRUE(f.Doc->DeleteSelectionUndoable());
    EXPECT_EQ(Items(*f.Doc), c.After);
    EXPECT_EQ(Caret(*f.Doc), c.CaretAfter);
    EXPECT_FALSE(f.Doc->SelectionExists(false, false));
    // The reformatting after the deletion is what a full format gives.
    const auto runs = Runs(*f.Doc);
    f.Format();
    EXPECT_EQ(Runs(*f.Doc), runs);
    const std::string after = Dump(*f.Doc);
    // However many items a deletion changes or joins, it must form a single undo group, or the one
    // Undo below would restore only part of it.
    ASSERT_EQ(f.Doc->UndoList->Count(), 1);
    EXPECT_EQ(f.Doc->UndoList->LastGroup()->UndoType, TRPUndoType::rputDelete);
    f.Doc->UndoList->Undo(f.Doc.get());
    EXPECT_EQ(Dump(*f.Doc), before);
    f.Doc->RedoList->Redo(f.Doc.get());
    EXPECT_EQ(Dump(*f.Doc), after);
    // The second undo works on what the redo recorded, so it shows that a redone deletion can be
    // undone as fully as the first.
    f.Doc->UndoList->Undo(f.Doc.get());
    EXPECT_EQ(Dump(*f.Doc), before);
  }
}

TEST(DeleteSelection, NoSelectionDeletesNothing) {
  TEditFixture f;
  f.Doc->AddText("alpha", 0, 0);
  f.Format();
  f.Doc->SetSelectionBounds(0, 3, 0, 3);
  // Having nothing to delete counts as success, but must leave no empty group in the undo list.
  EXPECT_TRUE(f.Doc->DeleteSelectionUndoable());
  EXPECT_EQ(Items(*f.Doc), "P0s0'alpha'");
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
}

TEST(DeleteSelection, ProtectedTextBeepsAndStays) {
  struct Case {
    const char* Name;
    TRPProtectOption Protection;
    Longint From, To;  // in item 1 ("prot")
    bool Allowed;
  };
  // "prot" spans offsets 1 to 5, and 2 to 4 is its "ro". The two protections are opposites here:
  // one forbids changing a part but lets the whole item go, the other allows a part to go but not
  // the whole.
  const Case cases[] = {
      {"part of modify-protected text", rpprModifyProtect, 2, 4, false},
      {"all of modify-protected text", rpprModifyProtect, 1, 5, true},
      {"all of delete-protected text", rpprDeleteProtect, 1, 5, false},
      {"part of delete-protected text", rpprDeleteProtect, 2, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditFixture f;
    f.Style->TextStyles()->GetItem(1)->Protection = {c.Protection};
    f.Doc->AddText("free", 0, 0);
    f.Doc->AddText("prot", 1, -1);
    f.Doc->AddText("tail", 0, -1);
    f.Format();
    const std::string before = Dump(*f.Doc);
    f.Doc->SetSelectionBounds(1, c.From, 1, c.To);
    EXPECT_EQ(f.Doc->CanDeleteSelection(), c.Allowed);
    EXPECT_EQ(f.Doc->DeleteSelectionUndoable(), c.Allowed);
    // Two calls have been refused by now but only one beep is expected, so asking
    // CanDeleteSelection and then deleting must not beep twice.
    EXPECT_EQ(f.Host.Beeps, c.Allowed ? 0 : 1);
    if (!c.Allowed) {
      EXPECT_EQ(Dump(*f.Doc), before);
      EXPECT_EQ(f.Doc->UndoList->Count(), 0);
    }
  }
  // A delete-protected item inside the selection protects the whole stretch.
  TEditFixture f;
  f.Style->TextStyles()->GetItem(1)->Protection = {rpprDeleteProtect};
  f.Doc->AddText("free", 0, 0);
  f.Doc->AddText("prot", 1, -1);
  f.Doc->AddText("tail", 0, -1);
  f.Format();
  // This covers "ree", all of "prot" and "ta"; the unprotected ends do not go on their own.
  f.Doc->SetSelectionBounds(0, 2, 2, 3);
  EXPECT_FALSE(f.Doc->DeleteSelectionUndoable());
}

TEST(DeleteSelection, ReadOnlyParagraphsGoOnlyWhole) {
  TEditFixture f;
  f.Style->ParaStyles()->GetItem(1)->Options = {rppaoReadOnly};
  f.Doc->AddText("free", 0, 0);
  f.Doc->AddText("locked", 0, 1);
  f.Doc->AddText("free", 0, 0);
  f.Format();
  f.Doc->SetSelectionBounds(1, 2, 1, 4);
  EXPECT_FALSE(f.Doc->CanDeleteSelection());
  // This would take "ee" and "lo" and join the rest of the locked paragraph to the free one, which
  // changes it as much as an edit inside it.
  f.Doc->SetSelectionBounds(0, 3, 1, 3);
  EXPECT_FALSE(f.Doc->CanDeleteSelection());
  // From the start of the locked paragraph to the start of the next one, nothing of it remains, so
  // the deletion is allowed.
  f.Doc->SetSelectionBounds(1, 1, 2, 1);
  EXPECT_TRUE(f.Doc->CanDeleteSelection());
}

TEST(DeleteSelection, PersistentCheckpointsAreNotMergedAwayAndMoveToTheItemThatStays) {
  {
    // Joining the next paragraph would carry its persistent checkpoint into this one.
    TEditFixture f;
    f.Doc->AddText("one", 0, 0);
    // A named checkpoint attaches to the next item added, so "two" carries it as item 1.
    f.Doc->AddNamedCheckpoint("keep", false, TRPTag());
    f.Doc->AddText("two", 0, 0);
    f.Doc->GetItem(1)->Checkpoint->Persistent = true;
    f.Format();
    f.Doc->SetSelectionBounds(0, 2, 1, 2);
    EXPECT_FALSE(f.Doc->CanDeleteSelection());
  }
  {
    // Inside one paragraph it moves to the item where the selection starts.
    TEditFixture f;
    f.Doc->AddText("one", 0, 0);
    f.Doc->AddNamedCheckpoint("keep", false, TRPTag());
    f.Doc->AddText("two", 1, -1);
    f.Doc->GetItem(1)->Checkpoint->Persistent = true;
    f.Doc->AddText("three", 0, -1);
    f.Format();
    const std::string before = Dump(*f.Doc);
    f.Doc->SetSelectionBounds(0, 2, 2, 3);
    ASSERT_TRUE(f.Doc->DeleteSelectionUndoable());
    ASSERT_NE(f.Doc->GetItem(0)->Checkpoint, nullptr);
    EXPECT_EQ(f.Doc->GetItem(0)->Checkpoint->Name, "keep");
    // The count stays at one: the checkpoint is moved, neither copied nor dropped, though its old
    // item is deleted.
    EXPECT_EQ(f.Doc->CPCount, 1);
    f.Doc->UndoList->Undo(f.Doc.get());
    EXPECT_EQ(Dump(*f.Doc), before);
  }
}

TEST(DeleteSelection, AMarkerLineKeepsItsMarkerAndTheListIsRenumbered) {
  TEditFixture f;
  f.Host.Flags = rpdfRootData;  // the control's root document keeps the marker list
  AddDecimalList(*f.Style);
  f.Doc->CurTextStyleNo = 1;
  AddListParagraph(*f.Doc, "first");
  f.Doc->GetItem(1)->Tag = TRPTag(4);
  AddListParagraph(*f.Doc, "second");
  AddListParagraph(*f.Doc, "third");
  f.Format();
  // The current text style at the time of the deletion is the one the empty item after the marker
  // takes, hence s0 in the expectation below.
  f.Doc->CurTextStyleNo = 0;
  const std::string before = Dump(*f.Doc);
  // All of the first line's text: the marker stays with an empty item in the current style, which takes
  // the tag of the text where the caret was.
  f.Doc->SetSelectionBounds(1, 6, 1, 1);
  ASSERT_TRUE(f.Doc->DeleteSelectionUndoable());
  EXPECT_EQ(Items(*f.Doc), "P0<-11> +0s0'' P0<-11> +0s0'second' P0<-11> +0s0'third'");
  EXPECT_EQ(f.Doc->GetItem(1)->Tag, TRPTag(4));
  EXPECT_EQ(Caret(*f.Doc), "1,1");
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), before);

  // From the middle of the first item to the middle of the second: the second marker goes, and the third
  // paragraph is now number 2.
  f.Doc->SetSelectionBounds(1, 3, 3, 4);
  ASSERT_TRUE(f.Doc->DeleteSelectionUndoable());
  // The two parts keep their own tags, so they stay two items.
  EXPECT_EQ(Items(*f.Doc), "P0<-11> +0s0'fi' +0s0'ond' P0<-11> +0s0'third'");
  // With the second marker and one text item's worth of positions gone, the third paragraph's
  // marker stands at index 3 instead of 4.
  auto* last = static_cast<TRPMarkerItemInfo*>(f.Doc->GetItem(3));
  EXPECT_EQ(last->Counter, 2);
  // Renumbering changes a marker outside the selection, so its paragraph must be laid out again as
  // well; comparing with a full format shows whether it was.
  const auto runs = Runs(*f.Doc);
  f.Format();
  EXPECT_EQ(Runs(*f.Doc), runs);
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), before);
  EXPECT_EQ(static_cast<TRPMarkerItemInfo*>(f.Doc->GetItem(4))->Counter, 3);
  const auto undone = Runs(*f.Doc);
  f.Format();
  EXPECT_EQ(Runs(*f.Doc), undone);
}

TEST(ListNumbering, CollectingFindsTheNumberedListsOfWholeParagraphs) {
  TEditFixture f;
  f.Host.Flags = rpdfRootData;
  AddDecimalList(*f.Style);
  f.Style->ListStyles()->Add()->Levels.Add()->ListType = rplstBullet;  // list 1: no numbers
  AddListParagraph(*f.Doc, "one");                                     // items 0, 1
  f.Doc->AddItem("", TRPMarkerItemInfo::CreateEx(f.Doc.get(), 1, 0, 0, false));
  f.Doc->AddMarkerToList(2);
  f.Doc->AddTextItem("bullet", 0, -1, TRPTag());  // items 2, 3
  AddListParagraph(*f.Doc, "two");                // items 4, 5
  f.Doc->AddText("plain", 0, 0);                  // item 6
  f.Format();
  TOwned<TRPIntegerList> lists;
  int markerIndex = 0, lastItem = 0;
  // From inside the first paragraph's text: widened to the marker before it.
  f.Doc->CollectNumberedLists(1, 5, lists, markerIndex, lastItem, true);
  ASSERT_TRUE(lists);
  // The bullet paragraph lies inside the range too, but its list has no numbers and is left out.
  EXPECT_EQ(lists->Count(), 1);
  EXPECT_EQ(lists->GetItem(0), 0);
  EXPECT_EQ(markerIndex, -1);  // before the first numbered marker
  EXPECT_EQ(lastItem, 5);
  f.Doc->CollectNumberedLists(3, 6, lists, markerIndex, lastItem, false);
  ASSERT_TRUE(lists);
  // The index counts markers in the marker list, not items: "one" is 0, the bullet 1 and "two" 2,
  // while the marker of "two" is item 4.
  EXPECT_EQ(markerIndex, 2);  // the last numbered marker
  EXPECT_EQ(lastItem, 6);
  f.Doc->CollectNumberedLists(6, 6, lists, markerIndex, lastItem, false);
  // The same owner is passed to each call, so a range without numbered markers must also clear the
  // list left by the call before.
  EXPECT_FALSE(lists);
}

}  // namespace
}  // namespace tk
