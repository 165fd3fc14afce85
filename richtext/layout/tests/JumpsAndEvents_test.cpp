// Hypertext jumps, checkpoint visibility, focus between items, scrolling a rectangle into view, protection
// queries and the tracking line of a viewer document, with the events it fires through its host.
#include <gtest/gtest.h>

#include "richtext/layout/tests/FakeViewerHost.h"

namespace tk {
namespace {

using test::ViewerFixture;

constexpr Longint kLine1 = 10;

// "see " 5..45, the jump "link" 45..85, " and " 85..135, the jump "more" 135..175, all on the first line;
// the jumps are numbered from 10.
struct JumpFixture : ViewerFixture {
  JumpFixture() {
    Host.Flags = rpdfJumps | rpdfTrimSpaces;
    Host.Options = TRPOptions{rpoAllowSelection};
    Doc->FirstJumpNo = 10;
    Doc->AddText("see ", 0, 0);
    Doc->AddText("link", 4, -1);
    Doc->AddText(" and ", 0, -1);
    Doc->AddText("more", 5, -1);
    Format();
  }
  void Click(Longint pressX, Longint releaseX, Longint y = kLine1) {
    Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, pressX, y);
    Doc->MouseUp(TRPMouseButton::mbLeft, 0, releaseX, y);
  }
};

TEST(Jumps, ClickOnOneJumpFiresItOnce) {
  struct Case {
    const char* Name;
    Longint PressX, ReleaseX;
    std::vector<Longint> Fired;
  };
  const Case cases[] = {
      {"press and release on the first jump", 60, 62, {10}},
      {"on the second jump", 140, 170, {11}},
      {"the release on another jump", 60, 150, {}},
      {"the release beside the jump", 60, 100, {}},
      {"not on a jump", 20, 20, {}},
  };
  for (const Case& c : cases) {
    JumpFixture f;
    f.Click(c.PressX, c.ReleaseX);
    EXPECT_EQ(f.Host.JumpIds, c.Fired) << c.Name;
    EXPECT_EQ(f.Doc->PressedJump, -1) << c.Name;
  }
  JumpFixture f;
  EXPECT_EQ(f.Doc->GetJumpPointItemNo(10), 1);
  EXPECT_EQ(f.Doc->GetJumpPointItemNo(11), 3);
  EXPECT_EQ(f.Doc->GetJumpPointItemNo(12), -1);
  EXPECT_EQ(f.Doc->GetJumpPointItemNo(0), -1);
}

// A short document in a taller view is painted lower by its alignment offset; its jumps are hit where they
// are painted, and not where they would stand at the top.
TEST(Jumps, ClicksHitJumpsWhereCentredAndBottomAlignedDocumentsPaintThem) {
  for (const TRPVAlign align : {TRPVAlign::Top, TRPVAlign::Center, TRPVAlign::Bottom}) {
    JumpFixture f;
    f.Host.VAlign = align;
    f.Format();
    const Longint shift = f.Doc->GetVAlignOffset();
    if (align != TRPVAlign::Top) {
      ASSERT_GT(shift, 20) << static_cast<int>(align);
    }
    f.Click(60, 62, kLine1 + shift);
    f.Click(150, 150, kLine1 + shift);
    EXPECT_EQ(f.Host.JumpIds, (std::vector<Longint>{10, 11})) << static_cast<int>(align);
    // The link's own client position, as painting places it, hits it too.
    Longint left = 0, top = 0;
    ASSERT_TRUE(f.Doc->GetItemClientPosition(1, left, top));
    f.Click(left + 2, left + 2, top + 2);
    EXPECT_EQ(f.Host.JumpIds, (std::vector<Longint>{10, 11, 10})) << static_cast<int>(align);
    if (align == TRPVAlign::Top) continue;
    f.Host.JumpIds.clear();
    f.Click(60, 62, kLine1);
    EXPECT_TRUE(f.Host.JumpIds.empty()) << static_cast<int>(align);
  }
}

TEST(Jumps, NoJumpAfterSelectingWithTheMouse) {
  JumpFixture f;
  f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, 60, kLine1);
  f.Doc->MouseMove(rpmsLeft, 20, kLine1);
  f.Doc->MouseMove(rpmsLeft, 75, kLine1);
  f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, 75, kLine1);
  EXPECT_TRUE(f.Host.JumpIds.empty());
  EXPECT_TRUE(f.Doc->SelectionExists(false, false));
  // The next click on it, outside the selection, works again.
  f.Click(84, 84);
  EXPECT_EQ(f.Host.JumpIds, std::vector<Longint>{10});
}

TEST(Jumps, TheLinesOfAWrappedJumpShareItsId) {
  ViewerFixture f;
  f.Host.Flags = rpdfJumps | rpdfTrimSpaces;
  f.Host.ClientWidth = 70;  // "the" and "link" on two lines
  f.Doc->FirstJumpNo = 10;
  f.Doc->AddText("the link", 4, 0);
  f.Doc->AddText("next", 5, 0);
  f.Format();
  ASSERT_EQ(f.Doc->Jumps.size(), 3u);
  EXPECT_EQ(f.Doc->Jumps[0]->Id, f.Doc->Jumps[1]->Id);
  EXPECT_EQ(f.Doc->Jumps[2]->Id, f.Doc->Jumps[0]->Id + 1);
  f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, 10, 10);
  f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, 10, 25);
  EXPECT_EQ(f.Host.JumpIds, std::vector<Longint>{10});
  // Collecting again numbers them the same way, continuing from the id given.
  std::vector<TOwned<TRPJumpInfo>> areas;
  Longint next = 5;
  f.Doc->CollectJumps(next, &areas);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ((std::vector<Longint>{areas[0]->Id, areas[1]->Id, areas[2]->Id}),
            (std::vector<Longint>{5, 5, 6}));
  EXPECT_EQ(next, 7);
  EXPECT_EQ(f.Doc->GetItem(1)->JumpID, 6);
}

TEST(Jumps, HoverReportsEachJumpOnceAndLeavingEndsIt) {
  JumpFixture f;
  f.Style->TextStyles()->GetItem(4)->HoverColor = clRed;  // the first jump changes when hovered
  const Longint steps[][2] = {{60, kLine1}, {70, kLine1}, {150, kLine1}, {100, kLine1}, {50, kLine1}};
  std::vector<Longint> cursors;
  for (const auto& s : steps) {
    f.Doc->MouseMove(0, s[0], s[1]);
    cursors.push_back(f.Host.Cursor);
  }
  EXPECT_EQ(f.Host.MouseMoveIds, (std::vector<Longint>{10, 11, -1, 10}));
  EXPECT_EQ(cursors, (std::vector<Longint>{crJump, crJump, crJump, 0, crJump}));
  EXPECT_TRUE(f.Doc->State & rpstJumpHovered);
  f.Host.Invalidated.clear();
  f.Doc->MouseLeave();
  EXPECT_EQ(f.Host.MouseMoveIds.back(), -1);
  EXPECT_FALSE(f.Doc->State & rpstJumpHovered);
  // The jump is repainted with a margin of 5 pixels.
  EXPECT_EQ(f.Host.Invalidated, (std::vector<TRect>{{40, 0, 90, 26}}));
}

TEST(Jumps, MouseEventsReachTheHost) {
  JumpFixture f;
  f.Host.OnRPMouseDown = f.Host.OnRPMouseUp = f.Host.OnRPRightClick = true;
  f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, 60, kLine1);
  f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, 60, kLine1);
  f.Doc->MouseDown(TRPMouseButton::mbRight, rpmsRight, 20, 80);
  f.Doc->MouseUp(TRPMouseButton::mbRight, 0, 60, kLine1);
  EXPECT_EQ(f.Host.MouseDowns, (std::vector<std::string>{"0/1/60/10", "1/-1/20/80"}));
  EXPECT_EQ(f.Host.MouseUps, (std::vector<std::string>{"0/1/60/10", "1/1/60/10"}));
  EXPECT_EQ(f.Host.RightClicks, std::vector<std::string>{"link/4/1060/2010"});
  // With SingleClick a press reports the word at once.
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoSingleClick};
  f.Host.OnRPDblClick = true;
  f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, 25, kLine1);
  EXPECT_EQ(f.Host.DblClicks, std::vector<std::string>{"see/0"});
}

TEST(Checkpoints, VisibilityIsReportedWhenItChanges) {
  struct Case {
    const char* Name;
    TCPEventKind Kind;
    std::vector<Longint> Positions;  // vertical scroll positions, in units of 10 pixels
    std::vector<int> Reported;       // item of each reported checkpoint, -1 for none
  };
  const Case cases[] = {
      {"when visible", cpeWhenVisible, {0, 0, 9, 12, 12, 25}, {5, -1, 12, -1}},
      {"as section start", cpeAsSectionStart, {9, 0, 25}, {5, 12}},
  };
  for (const Case& c : cases) {
    ViewerFixture f;
    f.Host.CPEventKind = c.Kind;
    f.Host.OnCheckpointVisible = true;
    // 20 lines, 16 pixels each from y 5; checkpoints on items 5 (y 85) and 12 (y 197).
    for (int i = 0; i < 20; ++i) {
      if (i == 5 || i == 12) f.Doc->AddNamedCheckpoint("cp", true, TRPTag());
      f.Doc->AddText("line", 0, 0);
    }
    f.Format();
    for (Longint pos : c.Positions) {
      f.Host.VPos = pos;
      f.Doc->CheckCheckpointsVisibility();
    }
    std::vector<int> reported;
    for (TRPCPInfo* cp : f.Host.Checkpoints) reported.push_back(cp ? cp->ItemInfo->DrawItemNo : -1);
    EXPECT_EQ(reported, c.Reported) << c.Name;
  }
}

TEST(Geometry, ScrollToShowRect) {
  struct Case {
    const char* Name;
    Longint X, Y, Height, Width;
    Longint VPos, HPos;  // afterwards
  };
  // The view starts at y 100 (position 10) and x 100; it is 200 × 100 pixels, the unit 10 pixels.
  const Case cases[] = {
      {"inside: nothing moves", 150, 150, 20, 10, 10, 100},
      {"below: its bottom a unit above the view's", 150, 210, 20, 10, 14, 100},
      {"above: its top at the view's", 150, 50, 10, 10, 5, 100},
      {"taller than the view with its top visible: no vertical scroll", 150, 105, 300, 10, 10, 100},
      {"left of the view: a quarter of the width before it", 70, 150, 10, 10, 10, 20},
      {"right of the view", 350, 150, 10, 10, 10, 300},
  };
  for (const Case& c : cases) {
    ViewerFixture f;
    f.Host.VPos = 10;
    f.Host.HPos = 100;
    f.Doc->ScrollToShowRect(c.X, c.Y, c.Height, c.Width);
    EXPECT_EQ(f.Host.VPos, c.VPos) << c.Name;
    EXPECT_EQ(f.Host.HPos, c.HPos) << c.Name;
  }
}

TEST(Focus, FindsTheNextFocusableItemEitherWay) {
  JumpFixture f;  // items 1 and 3 are jumps, which take the focus
  struct Case {
    int Start;
    bool Forward;
    int Found;
  };
  const Case cases[] = {{-1, true, 1},  {1, true, 3},  {3, true, -1},  {0, true, 1}, {2, true, 3},
                        {-1, false, 3}, {3, false, 1}, {1, false, -1}, {2, false, 1}};
  for (const Case& c : cases) {
    TCustomRPFormattedData* doc = nullptr;
    int item = -2;
    EXPECT_EQ(f.Doc->FindFocusableItem(c.Start, c.Forward, doc, item), c.Found) << c.Start << c.Forward;
    EXPECT_EQ(item, c.Found);
    EXPECT_EQ(doc, c.Found >= 0 ? f.Doc.get() : nullptr);
  }
  // A click on a focusable item gives it the focus mark when tab navigation is on.
  auto* control = static_cast<TRPControlData*>(f.Doc.get());
  f.Click(150, 150);
  EXPECT_EQ(control->FocusItemNo, 3);
  // Without tab navigation a click gives no mark (and the old one went with the old selection).
  f.Host.TabNavigation = rptnNone;
  f.Click(60, 60);
  EXPECT_EQ(control->FocusItemNo, -1);
}

TEST(Focus, TabMovesTheMarkOverTheLinksAndOnToTheNextControl) {
  JumpFixture f;
  auto* control = static_cast<TRPControlData*>(f.Doc.get());
  std::vector<int> marks;
  for (int i = 0; i < 3; ++i) {
    control->MoveFocus(false, nullptr);
    marks.push_back(control->FocusItemNo);
  }
  // Past the last link without a next control: round to the first again.
  EXPECT_EQ(marks, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(f.Host.NextControls, std::vector<bool>{false});
  control->MoveFocus(true, nullptr);
  EXPECT_EQ(control->FocusItemNo, 3) << "backwards from the first";
  // Each draw item of the focused link gets a rectangle one pixel larger ("more": 135..175).
  std::vector<TRect> rects;
  control->GetFocusMarkRects(rects);
  ASSERT_EQ(rects.size(), 1u);
  const TRPDrawLineInfo* d = f.Doc->DrawItems[f.Doc->GetItemFirstDrawItem(3)];
  EXPECT_EQ(rects[0], (TRect{134, d->Top - 1, 176, d->Top + d->Height + 1}));
  // Enter's action: the focused link performs its jump.
  control->ExecuteFocusedJump();
  EXPECT_EQ(f.Host.JumpIds, std::vector<Longint>{11});

  // With a next control the focus leaves the document and the mark goes.
  f.Host.HasNextControl = true;
  control->MoveFocus(false, nullptr);
  EXPECT_EQ(control->FocusItemNo, -1);
  control->GetFocusMarkRects(rects);
  EXPECT_TRUE(rects.empty());
  // The press that focused the control keeps the focus where it put it, once.
  control->State |= rpstFocusByMouse;
  control->MoveFocus(false, nullptr);
  EXPECT_EQ(control->FocusItemNo, -1);
  EXPECT_FALSE(control->State & rpstFocusByMouse);
}

TEST(Focus, WithoutFocusableItemsTabGoesOnToTheNextControlOrStays) {
  ViewerFixture f;
  f.Doc->AddText("plain text only", 0, 0);
  f.Format();
  auto* control = static_cast<TRPControlData*>(f.Doc.get());
  control->MoveFocus(false, nullptr);
  EXPECT_EQ(f.Host.NextControls.size(), 1u);
  EXPECT_EQ(f.Host.Focused, 1) << "no other control: the viewer keeps the focus";
  f.Host.HasNextControl = true;
  control->MoveFocus(true, nullptr);
  EXPECT_EQ(f.Host.NextControls, (std::vector<bool>{false, true}));
  EXPECT_EQ(f.Host.Focused, 1);
}

TEST(Protection, ItemsBoundariesAndReadOnlyParagraphs) {
  ViewerFixture f;
  f.Style->TextStyles()->GetItem(1)->Protection = TRPProtectOptions{rpprStickToTop, rpprSticking};
  f.Style->TextStyles()->GetItem(2)->Protection = TRPProtectOptions{rpprStickToBottom, rpprModifyProtect};
  f.Style->ParaStyles()->Add()->Options = TRPParaOptions{rppaoReadOnly};
  const int readOnly = f.Style->ParaStyles()->Count() - 1;
  f.Doc->AddText("aa", 1, 0);
  f.Doc->AddText("bb", 1, 0);
  f.Doc->AddText("cc", 0, 0);
  f.Doc->AddText("ee", 0, readOnly);
  f.Doc->AddText("dd", 2, 0);
  struct Sticking {
    int ItemNo;
    bool Sticks;
  };
  for (const Sticking& c : {Sticking{-1, true}, {0, true}, {1, false}, {2, false}, {3, false}, {4, true}})
    EXPECT_EQ(f.Doc->IsBoundarySticking(c.ItemNo, true), c.Sticks) << c.ItemNo;
  EXPECT_EQ(f.Host.Beeps, 0);
  EXPECT_TRUE(f.Doc->IsBoundarySticking(-1, false));
  EXPECT_EQ(f.Host.Beeps, 1);
  struct Insert {
    const char* Name;
    int ItemNo;
    Longint Offs;
    bool Allowed;
  };
  const Insert inserts[] = {
      {"before the first item, which sticks to the top", 0, 1, false},
      {"inside an item", 1, 2, true},
      {"between two items that stick together", 0, 3, false},
      {"inside a modify-protected item", 4, 2, false},
      {"after the last item, which sticks to the bottom", 4, 3, false},
      {"at the end of an unprotected item", 2, 3, true},
      {"in a read-only paragraph", 3, 2, false},
  };
  for (const Insert& c : inserts) EXPECT_EQ(f.Doc->CanInsertAt(c.ItemNo, c.Offs), c.Allowed) << c.Name;
  EXPECT_TRUE(f.Doc->IsItemParaReadOnly(3));
  EXPECT_TRUE(f.Doc->ParaHasOption(readOnly, rppaoReadOnly));
  EXPECT_FALSE(f.Doc->ParaHasOption(0, rppaoReadOnly));
  EXPECT_TRUE(f.Doc->ItemHasProtection(4, rpprModifyProtect));
  EXPECT_FALSE(f.Doc->ItemHasProtection(2, rpprModifyProtect));
}

// Records where the tracking line is drawn; drawing twice at one place erases it.
struct TLineRecorder {
  std::vector<TPoint> Drawn;
  void Draw(TCustomRPItemInfo*, TCustomRPFormattedData*, Longint x, Longint y) { Drawn.push_back({x, y}); }
};

TEST(TrackingLine, IsErasedAndRedrawnAtEveryMove) {
  JumpFixture f;
  TLineRecorder recorder;
  const TRPXorDrawProc proc(&recorder, &TLineRecorder::Draw);
  f.Doc->RegisterXorDrawer(proc, nullptr);
  EXPECT_TRUE(f.Doc->IsXorDrawer(proc, nullptr));
  f.Doc->MouseMove(0, 20, 30);
  f.Doc->MouseMove(0, 25, 35);
  EXPECT_EQ(recorder.Drawn, (std::vector<TPoint>{{20, 30}, {20, 30}, {25, 35}}));
  EXPECT_TRUE(f.Doc->XorVisible);
  f.Doc->UnregisterXorDrawer(proc, nullptr);
  EXPECT_EQ(recorder.Drawn.size(), 4u);
  EXPECT_FALSE(f.Doc->XorVisible);
  f.Doc->MouseMove(0, 30, 40);
  EXPECT_EQ(recorder.Drawn.size(), 4u);
}

TEST(Capture, AnItemHoldingTheMouseTakesThePointer) {
  JumpFixture f;
  Longint left = -1, top = -1;
  f.Doc->SetCaptureItem(f.Doc->GetItem(3), left, top);
  EXPECT_EQ(left, 135);
  EXPECT_EQ(top, 5);
  // While it holds the capture the pointer stays with it and presses do not select.
  f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, 20, kLine1);
  EXPECT_EQ(f.Doc->DrawItemUnderPointer, 3);
  EXPECT_FALSE(f.Doc->State & rpstSelecting);
  f.Doc->ReleaseCaptureItem(f.Doc->GetItem(3));
  EXPECT_EQ(f.Doc->CaptureItem, nullptr);
  f.Doc->SetCaptureItem(f.Doc->GetItem(3), left, top);
  f.Doc->Clear();  // freeing the item ends its capture
  EXPECT_EQ(f.Doc->CaptureItem, nullptr);
}

}  // namespace
}  // namespace tk
