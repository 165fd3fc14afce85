// The undo list: typing runs undone one character at a time and redone into one run, grouping, the group
// limit, empty groups, the redo list's life, and the errors of misuse.
#include <gtest/gtest.h>

#include <functional>

#include "richtext/editing/UndoRecords.h"
#include "richtext/editing/tests/TestEditData.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/UnicodeText.h"

namespace tk {
namespace {

using test::TEditFixture;

// Builds a document with an empty item 0 and "second" as item 1, then drives its undo and redo
// lists directly, without an editor control. Typing changes the text first and records it
// afterwards, while an action opens its group first because the document's own primitive adds the
// record. Undo moves work to the redo list and redo brings it back, so the tests compare the text,
// the caret and the number of groups on both sides.
struct UndoFixture : TEditFixture {
  UndoFixture() {
    Doc->AddText("", 0, 0);
    Doc->AddText("second", 0, 0);
    Format();
  }
  // What the typing action does for one character: the text, the typing record, the layout, the caret.
  void Type(int itemNo, Longint pos, char c) {
    AnsiString s = Doc->GetItemText(itemNo);
    // Positions count from 1, the string index from 0: typing 'c' at 3 into "ab" inserts at index
    // 2 and gives "abc".
    s.insert(static_cast<size_t>(pos - 1), 1, c);
    Doc->SetItemText(itemNo, s);
    Doc->UndoList->AddTyping(itemNo, pos, false);
    Format();
  }
  // One action of one primitive: text appended to item 1.
  void Action(const char* text) {
    // The group has to exist before the primitive runs, because a record without a group is an
    // error. Inserting at position 1 puts the newest text in front, so actions "1" and "2" leave
    // "21second".
    Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
    Doc->InsertSubstringUndoable(1, 1, text);
    Format();
  }
  std::string Text(int itemNo) const { return Doc->GetItemText(itemNo); }
  void Undo() { Doc->UndoList->Undo(Doc.get()); }
  void Redo() { Doc->RedoList->Redo(Doc.get()); }
};

// Adjacent characters share one group with one record that only grows or shrinks, which is why
// three undos are needed before the count drops to 0.
TEST(UndoList, TypingIsUndoneOneCharacterAtATimeAndRedoneIntoOneRun) {
  UndoFixture f;
  f.Type(0, 1, 'a');
  f.Type(0, 2, 'b');
  f.Type(0, 3, 'c');
  ASSERT_EQ(f.Doc->UndoList->Count(), 1);
  EXPECT_EQ(f.Doc->UndoList->CurrentUndoType(), TRPUndoType::rputTyping);

  const struct {
    const char* Text;
    Longint Caret;  // before the removed character
  } undos[] = {{"ab", 3}, {"a", 2}, {"", 1}};
  for (const auto& u : undos) {
    f.Undo();
    EXPECT_EQ(f.Text(0), u.Text);
    EXPECT_EQ(f.Doc->GetCaretOffs(), u.Caret) << u.Text;
  }
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  ASSERT_EQ(f.Doc->RedoList->Count(), 1);
  auto* redo = dynamic_cast<TRPRedoTypingInfo*>(f.Doc->RedoList->LastGroup()->Records(0));
  ASSERT_NE(redo, nullptr);
  // The redo text grows in the order of removal: c, then b, then a. Redo therefore has to take
  // from its end, and the first redo brings back 'a'.
  EXPECT_EQ(redo->Text, "cba");

  const struct {
    const char* Text;
    Longint Caret;  // after the character put back
  } redos[] = {{"a", 2}, {"ab", 3}, {"abc", 4}};
  for (const auto& r : redos) {
    f.Redo();
    EXPECT_EQ(f.Text(0), r.Text);
    EXPECT_EQ(f.Doc->GetCaretOffs(), r.Caret) << r.Text;
  }
  EXPECT_EQ(f.Doc->RedoList->Count(), 0);
  ASSERT_EQ(f.Doc->UndoList->Count(), 1);
  auto* run = dynamic_cast<TRPUndoTypingInfo*>(f.Doc->UndoList->LastGroup()->Records(0));
  ASSERT_NE(run, nullptr);
  // Redone characters join one another just as typed ones do, so the run again covers all three.
  EXPECT_EQ(run->Length, 3);
}

// The item text is a byte string with two bytes per character here, while the recorded position
// counts characters. One undo must remove both bytes, or half a character would stay behind.
TEST(UndoList, UnicodeTypingStepsByWholeCharacters) {
  TEditFixture f;
  f.Doc->AddTextWTag(u"", 2, 0, TRPTag());
  f.Format();
  const AnsiString chars[] = {WideToRawUnicode(u"\u0436"), WideToRawUnicode(u"\u0437")};
  for (int i = 0; i < 2; ++i) {
    AnsiString s = f.Doc->GetItemText(0) + chars[i];
    f.Doc->SetItemText(0, s);
    f.Doc->UndoList->AddTyping(0, i + 1, true);
  }
  f.Format();
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(f.Doc->GetItemText(0), chars[0]);
  f.Doc->RedoList->Redo(f.Doc.get());
  EXPECT_EQ(f.Doc->GetItemText(0), chars[0] + chars[1]);
}

// After "ab" the run ends at position 3 of item 0, and only a character typed exactly there
// extends it. The case for item 1 also uses position 3, so the item number alone breaks the run.
TEST(UndoList, WhatBreaksATypingRun) {
  struct Case {
    const char* Name;
    std::function<void(UndoFixture&)> Between;
    int Groups;
  };
  const Case cases[] = {
      {"nothing: one run", [](UndoFixture& f) { f.Type(0, 3, 'c'); }, 1},
      {"typing elsewhere in the item", [](UndoFixture& f) { f.Type(0, 1, 'x'); }, 2},
      {"typing into another item", [](UndoFixture& f) { f.Type(1, 3, 'x'); }, 2},
      {"another action", [](UndoFixture& f) { f.Action("z"); }, 2},
  };
  for (const Case& c : cases) {
    UndoFixture f;
    f.Type(0, 1, 'a');
    f.Type(0, 2, 'b');
    c.Between(f);
    EXPECT_EQ(f.Doc->UndoList->Count(), c.Groups) << c.Name;
  }
}

// Each action puts its digit in front, so the text left after all undos shows which groups were
// dropped. With limit 2, the groups of "3" and "4" are kept and undone, and "21second" remains.
TEST(UndoList, TheLimitDropsTheOldestGroups) {
  struct Case {
    const char* Name;
    Longint LimitBefore, LimitAfter;
    int Groups;
    const char* Remaining;  // after undoing every group kept: the dropped ones stay applied
  };
  const Case cases[] = {
      {"limit 2 keeps the newest two", 2, 2, 2, "21second"},
      {"unlimited keeps all", -1, -1, 4, "second"},
      {"lowering the limit trims at the next group", -1, 2, 2, "21second"},
      {"limit 1 keeps only the last", 1, 1, 1, "321second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UndoFixture f;
    f.Doc->UndoList->Limit = c.LimitBefore;
    for (const char* t : {"1", "2", "3"}) f.Action(t);
    // Three groups exist at this point. In the lowering case they exceed the new limit of 2, and
    // the check after the fourth action expects the surplus to be gone.
    f.Doc->UndoList->Limit = c.LimitAfter;
    f.Action("4");
    EXPECT_EQ(f.Text(1), "4321second");
    EXPECT_EQ(f.Doc->UndoList->Count(), c.Groups);
    while (f.Doc->UndoList->Count() > 0) f.Undo();
    EXPECT_EQ(f.Text(1), c.Remaining);
  }
}

TEST(UndoList, GroupingJoinsStepsIntoOneGroup) {
  UndoFixture f;
  f.Doc->SetUndoGroupMode(true);
  f.Action("a");
  f.Action("b");
  f.Doc->SetUndoGroupMode(false);
  EXPECT_EQ(f.Doc->UndoList->Count(), 1);
  f.Undo();
  EXPECT_EQ(f.Text(1), "second");
  // The joined group has moved to the redo list, so a count of 1 means that this action opened a
  // new group.
  f.Action("c");
  EXPECT_EQ(f.Doc->UndoList->Count(), 1);  // no grouping: a group of its own
}

TEST(UndoList, AnEmptyGroupGivesWayToTheNext) {
  UndoFixture f;
  f.Doc->BeginUndoGroup(TRPUndoType::rputDelete, false);  // the caret is at the start of item 0
  // Kept to show that the next group takes over this caret, although the caret moves to item 1 in
  // between: undo should return to where the empty group began.
  const Longint caretItem = f.Doc->UndoList->LastGroup()->CaretItemNo;
  f.Doc->SetCaretPosition(1, 3);
  f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
  ASSERT_EQ(f.Doc->UndoList->Count(), 1);
  EXPECT_EQ(f.Doc->UndoList->CurrentUndoType(), TRPUndoType::rputInsert);
  EXPECT_EQ(f.Doc->UndoList->LastGroup()->CaretItemNo, caretItem);

  f.Doc->SetUndoGroupMode(true);
  f.Doc->UndoList->DropEmptyLastGroup();  // not while grouping
  EXPECT_EQ(f.Doc->UndoList->Count(), 1);
  f.Doc->SetUndoGroupMode(false);
  f.Doc->UndoList->DropEmptyLastGroup();
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  EXPECT_EQ(f.Doc->UndoList->CurrentUndoType(), TRPUndoType::rputNone);
}

// The two notifications differ: the one sent after an undo leaves the redo list alone, while
// Change() empties it. "b" was undone before "c" went in front of "a", hence "casecond".
TEST(UndoList, ANewActionClearsRedoAndAnUndoKeepsIt) {
  UndoFixture f;
  f.Action("a");
  f.Action("b");
  f.Undo();
  f.Doc->NotifyChanged(false);  // as the editor does after an undo
  EXPECT_EQ(f.Doc->RedoList->Count(), 1);
  f.Action("c");
  f.Doc->Change();
  EXPECT_EQ(f.Doc->RedoList->Count(), 0);
  EXPECT_EQ(f.Text(1), "casecond");
}

TEST(UndoList, ACompositeGroupIsUndoneOneInnerGroupAtATime) {
  UndoFixture f;
  auto* inner = Create<TRPUndoList>(f.Doc.get());
  for (const char* text : {"x", "y"}) {
    // The text is changed by hand and the matching record is added after it, so the inner list
    // describes "yxsecond" as two insertions of one character at position 1.
    f.Doc->SetItemText(1, text + f.Text(1));
    inner->BeginGroup(TRPUndoType::rputInsert, "", 1, 1);
    auto* r = Create<TRPUndoInsertSubstringInfo>();
    r->ItemNo = 1;
    r->Position = 1;
    r->Length = 1;
    inner->AppendRecord(r);
  }
  f.Format();
  f.Doc->BeginUndoGroup(TRPUndoType::rputModifyItem, false);
  auto* composite = Create<TRPCompositeUndo>();
  composite->ItemNo = 1;
  composite->UndoList = inner;
  f.Doc->UndoList->AppendRecord(composite);
  // Read before the undo, because undoing an inner group changes the caret stored in the outer
  // one.
  const Longint caret = f.Doc->UndoList->LastGroup()->CaretOffs;

  f.Undo();
  // The inner list is also undone newest first: "y" goes and "x" stays.
  EXPECT_EQ(f.Text(1), "xsecond");
  ASSERT_EQ(f.Doc->UndoList->Count(), 1);  // stays until its inner list is used up
  EXPECT_EQ(f.Doc->UndoList->LastGroup()->CaretOffs, caret + 1);
  f.Undo();
  EXPECT_EQ(f.Text(1), "second");
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
}

TEST(UndoList, MisuseIsReportedWithItsMessage) {
  struct Case {
    const char* Name;
    std::function<void(UndoFixture&)> Do;
    const char* Message;
  };
  const Case cases[] = {
      {"a record without a group",
       [](UndoFixture& f) { f.Doc->UndoList->AppendRecord(Create<TRPUndoBRInfo>()); },
       "Can't modify empty undo list"},
      {"a record into a typing group",
       [](UndoFixture& f) {
         // A group does exist here, but a typing group refuses other kinds of record, so the error
         // differs from the one for an empty list.
         f.Type(0, 1, 'a');
         f.Doc->UndoList->AppendRecord(Create<TRPUndoBRInfo>());
       },
       "Incorrect adding into undo list"},
      {"undo of nothing", [](UndoFixture& f) { f.Undo(); }, "Undo buffer is empty"},
      {"redo of nothing", [](UndoFixture& f) { f.Redo(); }, "Undo buffer is empty"},
  };
  for (const Case& c : cases) {
    UndoFixture f;
    try {
      c.Do(f);
      // Reached only when nothing was thrown. The failure is recorded inside the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const ERichPaneError& e) {
      EXPECT_EQ(e.Message, c.Message) << c.Name;
    }
  }
}

}  // namespace
}  // namespace tk
