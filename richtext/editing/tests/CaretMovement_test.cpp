// The caret stops of a line and the caret movements between them, on fixed documents measured with the
// fixed-width fonts (10 pixels a character, text from x = 5).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"

namespace tk {
namespace {

using test::Caret;
using test::TEditFixture;

// Item 0 "one two, three" (paragraph); item 1 Unicode a, U+1F600 (a surrogate pair), b, e with a
// combining acute, c (paragraph: code units a=1, pair 2-3, b=4, e=5, mark=6, c=7); item 2 "last line".
void BuildThreeItems(TEditFixture& f) {
  f.Doc->AddText("one two, three", 0, 0);
  f.Doc->AddTextWTag(u"a\U0001F600be\u0301c", 2, 0, TRPTag());
  f.Doc->AddText("last line", 0, 0);
  f.Format();
}

std::vector<Longint> StopOffsets(const TRPEditRPData& d) {
  std::vector<Longint> v;
  for (int i = 0; i < d.CharEnds->Count(); ++i) v.push_back(d.CharEnds->Items(i)->DrawOffs);
  return v;
}

struct MoveCase {
  const char* Name;
  int Item;
  Longint Offs;
  std::function<bool(TRPEditRPData&)> Move;
  const char* After;
  bool Stuck;  // the movement reported that the caret could not move
};

TEST(CaretMovement, Table) {
  auto left = [](TRPEditRPData& d) { return d.CaretLeft(false, false); };
  auto right = [](TRPEditRPData& d) { return d.CaretRight(false, false); };
  auto wordLeft = [](TRPEditRPData& d) { return d.CaretLeft(false, true); };
  auto wordRight = [](TRPEditRPData& d) { return d.CaretRight(false, true); };
  auto up = [](TRPEditRPData& d) { return d.CaretUp(false, false); };
  auto down = [](TRPEditRPData& d) { return d.CaretDown(false, false); };
  const MoveCase cases[] = {
      {"right by a character", 0, 1, right, "0,2", false},
      {"right from a line's end to the next line", 0, 15, right, "1,1", false},
      {"left from a line's start to the previous line's end", 1, 1, left, "0,15", false},
      {"left at the document start", 0, 1, left, "0,1", true},
      {"right at the document end", 2, 10, right, "2,10", true},
      {"right over a surrogate pair", 1, 2, right, "1,4", false},
      {"left over a surrogate pair", 1, 4, left, "1,2", false},
      {"right over a base character and its mark", 1, 5, right, "1,7", false},
      {"left over a base character and its mark", 1, 7, left, "1,5", false},
      {"word right to the next word", 0, 1, wordRight, "0,5", false},
      {"word right from a word's middle", 0, 2, wordRight, "0,5", false},
      {"word right stops before a comma", 0, 5, wordRight, "0,8", false},
      {"word right over a comma and blank", 0, 8, wordRight, "0,10", false},
      {"word right to the item's end", 0, 10, wordRight, "0,15", false},
      {"word right from an item's end continues on the next line", 0, 15, wordRight, "1,1", false},
      {"word right over Unicode text", 1, 1, wordRight, "1,8", false},
      {"word right at the document end", 2, 10, wordRight, "2,10", true},
      {"word left back to the comma", 0, 10, wordLeft, "0,8", false},
      {"word left to the word's start", 0, 8, wordLeft, "0,5", false},
      {"word left from a word's middle", 0, 7, wordLeft, "0,5", false},
      {"word left to the item's start", 0, 5, wordLeft, "0,1", false},
      {"word left from an item's start goes to the previous line", 1, 1, wordLeft, "0,15", false},
      {"up keeps x", 2, 4, up, "1,4", false},
      {"up from Unicode text keeps x", 1, 5, up, "0,5", false},
      {"up from after a combining mark keeps x", 1, 7, up, "0,7", false},
      {"up on the first line", 0, 4, up, "0,4", true},
      {"down keeps x", 0, 4, down, "1,4", false},
      {"down past a shorter line's end", 0, 12, down, "1,8", false},
      {"down to the last line", 1, 5, down, "2,5", false},
      {"down on the last line", 2, 3, down, "2,3", true},
      {"shift+up on the first line goes to its start", 0, 5,
       [](TRPEditRPData& d) { return d.CaretUp(true, false); }, "0,1", true},
      {"shift+down on the last line goes to its end", 2, 3,
       [](TRPEditRPData& d) { return d.CaretDown(true, false); }, "2,10", true},
      {"home", 0, 5, [](TRPEditRPData& d) { return d.CaretHome(false); }, "0,1", false},
      {"end", 0, 5, [](TRPEditRPData& d) { return d.CaretEnd(false); }, "0,15", false},
      {"document start", 2, 3, [](TRPEditRPData& d) { return d.CaretHome(true); }, "0,1", true},
      {"document end", 0, 3, [](TRPEditRPData& d) { return d.CaretEnd(true); }, "2,10", true},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditFixture f;
    BuildThreeItems(f);
    f.Doc->SetCaretPosition(c.Item, c.Offs);
    ASSERT_EQ(Caret(*f.Doc), std::to_string(c.Item) + "," + std::to_string(c.Offs));
    EXPECT_EQ(c.Move(*f.Doc), c.Stuck);
    EXPECT_EQ(Caret(*f.Doc), c.After);
  }
}

TEST(CaretMovement, WalkingRightAndBackVisitsEveryStopOnce) {
  TEditFixture f;
  BuildThreeItems(f);
  f.Doc->SetCaretPosition(0, 1);
  std::vector<std::string> forward{Caret(*f.Doc)};
  while (!f.Doc->CaretRight(false, false)) forward.push_back(Caret(*f.Doc));
  // 15 stops, 6 for the Unicode item (never inside a character), 10.
  EXPECT_EQ(forward.size(), 31u);
  std::vector<std::string> backward{Caret(*f.Doc)};
  while (!f.Doc->CaretLeft(false, false)) backward.push_back(Caret(*f.Doc));
  EXPECT_EQ(std::vector<std::string>(backward.rbegin(), backward.rend()), forward);
}

TEST(CaretMovement, PageDownMovesAboutThreeQuartersOfAPageAndScrollsTheLineToTheTop) {
  TEditFixture f;
  for (int i = 0; i < 30; ++i) f.Doc->AddText("line " + std::to_string(i), 0, 0);
  f.Format();
  const Longint lineHeight = f.Doc->DrawItems[1]->Top - f.Doc->DrawItems[0]->Top;
  ASSERT_GT(lineHeight, 0);
  f.Doc->SetCaretPosition(0, 3);
  // The view is 100 pixels high: the line at y = 75 (scroll offset 0 + 3/4 of 100).
  f.Doc->CaretPageDown();
  const int expected = (75 - 5) / lineHeight;
  EXPECT_EQ(Caret(*f.Doc), std::to_string(expected) + ",3");
  EXPECT_EQ(f.Host.VPos, f.Doc->DrawItems[expected]->Top / 10);
  f.Doc->CaretPageDown();
  EXPECT_GT(f.Doc->GetCaretItemNo(), expected);
  EXPECT_EQ(f.Doc->GetCaretOffs(), 3);
  // Page Up from there goes back above the caret; at the top of the view, to the document start.
  const int second = f.Doc->GetCaretItemNo();
  f.Doc->CaretPageUp();
  EXPECT_LT(f.Doc->GetCaretItemNo(), second);
  f.Host.VPos = 0;
  f.Doc->CaretPageUp();
  EXPECT_EQ(Caret(*f.Doc), "0,1");
  // Beyond the document's end: its last position.
  for (int i = 0; i < 20; ++i) f.Doc->CaretPageDown();
  EXPECT_EQ(Caret(*f.Doc), "29,8");
}

TEST(CaretStops, WhereTheCaretMayStand) {
  {
    // One stop per character cluster, at the characters' right edges.
    TEditFixture f;
    BuildThreeItems(f);
    f.Doc->SetCaretPosition(1, 3);  // inside the surrogate pair: before it
    EXPECT_EQ(Caret(*f.Doc), "1,2");
    EXPECT_EQ(StopOffsets(*f.Doc), (std::vector<Longint>{1, 2, 4, 5, 7, 8}));
    f.Doc->SetCaretPosition(1, 6);  // between e and its mark: before the e
    EXPECT_EQ(Caret(*f.Doc), "1,5");
    f.Doc->SetCaretPosition(0, 3);
    ASSERT_EQ(f.Doc->CharEnds->Count(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(f.Doc->CharEnds->Items(i)->X, 5 + 10 * i);
  }
  {
    // An empty line has one stop.
    TEditFixture f;
    f.Doc->AddText("a", 0, 0);
    f.Doc->AddText("", 0, 0);
    f.Doc->AddText("b", 0, 0);
    f.Format();
    f.Doc->SetCaretPosition(1, 1);
    EXPECT_EQ(f.Doc->CharEnds->Count(), 1);
    EXPECT_EQ(Caret(*f.Doc), "1,1");
  }
  {
    // A picture alone on its line: before it, and after it one pixel right of its edge.
    TEditFixture f;
    auto* picture = Create<TRPRectItemInfo>(f.Doc.get());
    picture->StyleNo = rpsnPicture;
    f.Doc->AddItem("", picture);
    f.Format();
    f.Doc->SetCaretPosition(0, 0);
    ASSERT_EQ(f.Doc->CharEnds->Count(), 2);
    const TRPDrawLineInfo* d = f.Doc->DrawItems[0];
    EXPECT_EQ(f.Doc->CharEnds->Items(0)->X, d->Left);
    EXPECT_EQ(f.Doc->CharEnds->Items(0)->MoveCaret, 1);
    EXPECT_EQ(f.Doc->CharEnds->Items(1)->X, d->Left + d->Width);
    EXPECT_EQ(f.Doc->CharEnds->Items(1)->MoveCaret, 2);
  }
  {
    // A line that starts with a list marker: its first stop lies after the marker, and a caret put on the
    // marker stands there.
    TEditFixture f;
    f.Host.Flags = rpdfRootData;
    TRPListLevel* level = f.Style->ListStyles()->Add()->Levels.Add();
    level->ListType = rplstDecimal;
    level->FormatString = "%0:s.";
    f.Doc->AddItem("", TRPMarkerItemInfo::CreateEx(f.Doc.get(), 0, 0, 0, false));
    f.Doc->AddMarkerToList(0);
    f.Doc->AddTextItem("item", 0, -1, TRPTag());
    f.Format();
    f.Doc->SetCaretPosition(0, 0);
    EXPECT_EQ(Caret(*f.Doc), "1,1");
    EXPECT_EQ(f.Doc->CharEnds->Items(0)->DrawItemNo, 1);
    EXPECT_EQ(f.Doc->CharEnds->Count(), 5);
    // Left at the line's start cannot move: the marker has no stop.
    EXPECT_TRUE(f.Doc->CaretLeft(false, false));
    EXPECT_EQ(Caret(*f.Doc), "1,1");
    EXPECT_TRUE(f.Doc->CaretUp(true, false));
  }
}

TEST(CaretMovement, TheCurrentTextStyleFollowsTheCaretUnlessTheStyleDoesNotSwitch) {
  TEditFixture f;
  f.Style->TextStyles()->GetItem(1)->Protection = {rpprDoNotAutoSwitch};
  f.Doc->AddText("plain", 0, 0);
  f.Doc->AddText("fixed", 1, -1);
  f.Doc->AddTextWTag(u"wide", 2, 0, TRPTag());
  f.Format();
  f.Doc->SetCaretPosition(2, 2);
  f.Doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  EXPECT_EQ(f.Doc->CurTextStyleNo, 2);
  f.Doc->SetCaretPosition(1, 3);
  f.Doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  EXPECT_EQ(f.Doc->CurTextStyleNo, 2);  // typing goes on in the last ordinary style
  f.Doc->SetCaretPosition(0, 3);
  f.Doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  EXPECT_EQ(f.Doc->CurTextStyleNo, 0);
  EXPECT_EQ(f.Doc->LastAutoSwitchTextStyleNo, 0);
}

TEST(CaretMovement, ShiftMovesExtendTheSelectionFromTheCaret) {
  TEditFixture f;
  BuildThreeItems(f);
  f.Doc->SetCaretPosition(0, 5);
  f.Doc->StartSelectionAtCaret();
  f.Doc->CaretRight(true, true);
  f.Doc->ExtendSelectionToCaret();
  f.Doc->CaretDown(true, false);
  f.Doc->ExtendSelectionToCaret();
  int s, e;
  Longint so, eo;
  f.Doc->GetSelectionBounds(s, e, so, eo, false);
  EXPECT_EQ(std::vector<Longint>({s, so, e, eo}), std::vector<Longint>({0, 5, 1, 8}));
  EXPECT_EQ(Caret(*f.Doc), "1,8");  // x 75: the end of the shorter line
  EXPECT_GT(f.Host.Selects, 0);
  // Without a selection the bounds are the caret's.
  f.Doc->Deselect(nullptr, false);
  f.Doc->GetSelBounds(s, so, e, eo, true);
  EXPECT_EQ(std::vector<Longint>({s, so, e, eo}), std::vector<Longint>({1, 8, 1, 8}));
  // Asking whether something is selected fires no selection event.
  const int selects = f.Host.Selects;
  EXPECT_FALSE(f.Doc->SelectionExists(true, false));
  EXPECT_EQ(f.Host.Selects, selects);
}

TEST(CaretMovement, ALinkUnderTheCaretIsHighlightedWhenItsStyleReactsToHovering) {
  TEditFixture f;
  auto* link = f.Style->TextStyles()->GetItem(1);
  link->Jump = true;
  link->HoverColor = clRed;
  f.Doc->AddText("text ", 0, 0);
  f.Doc->AddText("link", 1, -1);
  f.Format();
  EXPECT_EQ(f.Doc->ActivateJumps(true), 1);
  EXPECT_TRUE(f.Doc->GetFlags() & rpdfJumps);
  f.Doc->SetCaretPosition(1, 3);
  f.Doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  EXPECT_EQ(f.Doc->HoveredJump, f.Doc->GetItem(1)->JumpID);
  EXPECT_TRUE(f.Doc->State & rpstJumpHovered);
  f.Doc->CaretHome(false);
  EXPECT_EQ(f.Doc->HoveredJump, -1);
  EXPECT_FALSE(f.Doc->State & rpstJumpHovered);
  f.Doc->DeactivateJumps();
  EXPECT_FALSE(f.Doc->GetFlags() & rpdfJumps);
  EXPECT_TRUE(f.Doc->Jumps.empty());
}

// An editor that has the focus and records its system caret.
class TFocusedHost : public test::TFakeEditorHost {
 public:
  std::vector<std::string> Calls;
  bool HasFocus() override { return true; }
  void CreateSystemCaret(Longint w, Longint h) override {
    Calls.push_back("create " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SetSystemCaretPos(Longint x, Longint y) override {
    Calls.push_back("at " + std::to_string(x) + "," + std::to_string(y));
  }
  void ShowSystemCaret() override { Calls.push_back("show"); }
  void HideSystemCaret() override { Calls.push_back("hide"); }
  void DestroySystemCaret() override { Calls.push_back("destroy"); }
  void FireCaretMove() override { Calls.push_back("moved"); }
};

TEST(Caret, TheSystemCaretIsMadeAnewAtTheStopWithTheLinesHeight) {
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TFocusedHost host;
  host.Style = style.get();
  TOwned<test::TFixedEditData> doc(Create<test::TFixedEditData>(&host));
  host.Doc = doc.get();
  doc->AddText("abc", 0, 0);
  doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
              /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  host.Calls.clear();
  doc->SetCaretPosition(0, 3);
  doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  const TRPDrawLineInfo* d = doc->DrawItems[0];
  const Longint height = d->Height + 2;
  // At x = 5 + 20 (the stop) - 0 (half the caret width); two pixels taller than the line, ending at its
  // bottom.
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"hide", "destroy", "create 1x" + std::to_string(height),
                                                  "at 25," + std::to_string(d->Top + d->Height - height),
                                                  "show", "moved"}));
  // A hidden caret is not shown, but the move is still told.
  host.Calls.clear();
  doc->State |= rpstCaretHidden;
  doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"hide", "moved"}));
}

TEST(Caret, AnInvalidCaretStopIsReportedAndTheCaretReset) {
  TEditFixture f;
  BuildThreeItems(f);
  f.Doc->SetCaretPosition(1, 4);
  f.Doc->CaretStop = 99;
  try {
    f.Doc->UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
    ADD_FAILURE() << "no error";
  } catch (const ERichPaneError& e) {
    EXPECT_EQ(e.Message,
              "Invalid caret position. Please contact the developer, if you can reproduce this problem");
  }
  EXPECT_EQ(Caret(*f.Doc), "0,1");
}

}  // namespace
}  // namespace tk
