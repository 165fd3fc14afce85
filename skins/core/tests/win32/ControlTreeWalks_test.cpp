// The walks over control and window trees on real toolkit controls and plain windows: who a broadcast
// reaches and how, where it stops; the owner and root lookups; readiness, aligned room, child order; the
// window geometry and text flags.
#include "skins/core/win32/ControlTreeWalks.h"

#include <gtest/gtest.h>

#include "skins/core/tests/win32/CommandSpies.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::TCommandSpy;
using skintests::TSpyWindow;

// SkinCommandParam puts the command in WParam, and the spies read it back from the high word. 0x77
// in LParam is an arbitrary mark: the tests look for it at the receivers to see that a walk passes
// the message on unchanged.
const TMessage kRefresh{SkinCommandMessage, SkinCommandParam(CmdRefresh), 0x77, 0};

class ControlTreeWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    FForm.reset(Create<TCommandSpy<TForm>>(nullptr, CreateNew));
    FForm->SetBounds(0, 0, 200, 150);
  }
  // The form owns each control whatever `parent` is, so the tests never free what they add.
  // `parent` alone decides where the control hangs in the tree being walked.
  template <class T>
  T* Add(TWinControl* parent, const TRect& bounds = TRect{0, 0, 20, 20}) {
    auto* control = new T(FForm.get());
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
  }
  using TSpyPanel = TCommandSpy<TPanel>;
  using TSpyBevel = TCommandSpy<TBevel>;

  // Created without an owner, so this pointer alone frees it, and the controls made by Add go with
  // it. It also records like any other spy, which lets a test see whether a walk sent anything to
  // its starting point.
  TOwned<TCommandSpy<TForm>> FForm;
};

// Graphic children get the message directly; a skinned window through its window, and no further from
// us; an ordinary window's children in its place, unless the filter keeps them out; a windowed control
// without a window directly.
TEST_F(ControlTreeWalk, BroadcastReachesEveryControlTheWayItListens) {
  auto* graphic = Add<TSpyBevel>(FForm.get());
  auto* skinned = Add<TSpyPanel>(FForm.get());
  // This answer is what makes a spy count as skinned. `plain` has no entry in its table, so it
  // answers 0 and its children are walked in its place.
  skinned->Answers[CmdIsHandled] = 1;
  auto* insideSkinned = Add<TSpyBevel>(skinned);
  auto* plain = Add<TSpyPanel>(FForm.get());
  auto* insidePlain = Add<TSpyBevel>(plain);
  // The panel in between is no spy. A count of 1 on this bevel shows that the walk goes down
  // through two ordinary windows in a row.
  auto* deepInPlain = Add<TSpyBevel>(Add<TPanel>(plain));
  auto* filtered = Add<TSpyPanel>(FForm.get());
  filtered->SetTag(1);
  auto* insideFiltered = Add<TSpyBevel>(filtered);
  // A windowed control without a window gets the message directly, so these four need their
  // windows before the broadcast, or the ways through a window would not be tested. The last one
  // is the unnamed panel around deepInPlain.
  for (TWinControl* windowed : {static_cast<TWinControl*>(skinned), static_cast<TWinControl*>(plain),
                                static_cast<TWinControl*>(filtered), deepInPlain->Parent()})
    windowed->HandleNeeded();

  static TBroadcastFilter filter = [](TControl* control) { return control->Tag() == 1; };
  BroadcastFilter = filter;
  // The filter is shared by the whole program. The guard clears it even when an assertion leaves
  // the test early; otherwise later tests would lose their controls with a tag of 1.
  ScopeGuard reset([] { BroadcastFilter = nullptr; });
  BroadcastToControls(FForm.get(), kRefresh);

  EXPECT_EQ(graphic->Count(CmdRefresh), 1);
  EXPECT_EQ(graphic->Seen.back().LParam, 0x77);
  EXPECT_EQ(skinned->Count(CmdRefresh), 1);
  EXPECT_TRUE(skinned->Seen.back().ThroughWindow);
  EXPECT_EQ(insideSkinned->Count(CmdRefresh), 0) << "the skinned window's handler passes it on";
  EXPECT_EQ(plain->Count(CmdRefresh), 0) << "asked whether it is skinned only";
  EXPECT_EQ(plain->Count(CmdIsHandled), 1);
  EXPECT_EQ(insidePlain->Count(CmdRefresh), 1);
  EXPECT_EQ(deepInPlain->Count(CmdRefresh), 1);
  EXPECT_EQ(filtered->Count(CmdRefresh), 0);
  EXPECT_EQ(insideFiltered->Count(CmdRefresh), 0);
  EXPECT_TRUE(FForm->Seen.empty()) << "the walk starts below the control";

  // A panel without a parent has no window here, and neither has the panel inside it. The
  // assertion comes after the broadcast, so it also shows that the walk did not create a window
  // just to deliver the message.
  TOwned<TPanel> windowless(Create<TPanel>(nullptr));
  auto* inside = new TSpyPanel(windowless.get());
  inside->SetParent(windowless.get());
  BroadcastToControls(windowless.get(), kRefresh);
  ASSERT_FALSE(inside->HandleAllocated());
  EXPECT_EQ(inside->Count(CmdRefresh), 1);
  EXPECT_FALSE(inside->Seen.back().ThroughWindow);
}

// A child being destroyed ends the walk; a child that a receiver adds is reached in the same walk.
TEST_F(ControlTreeWalk, BroadcastStopsAtAChildBeingDestroyedAndSeesChildrenAdded) {
  auto* first = Add<TSpyBevel>(FForm.get());
  TSpyBevel* added = nullptr;
  first->Handlers[CmdRefresh] = [&](LPARAM) -> LRESULT {
    // The handler runs at both broadcasts, but only the first may add a child. The new spy joins
    // the list while the walk is under way, so a walk that fixed the number of children at its
    // start would miss it.
    if (!added) added = Add<TSpyBevel>(FForm.get());
    return 0;
  };
  BroadcastToControls(FForm.get(), kRefresh);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Count(CmdRefresh), 1);

  auto* going = Add<TSpyBevel>(FForm.get());
  auto* after = Add<TSpyBevel>(FForm.get());
  // The child is only marked as being destroyed; the object stays alive and its record can still
  // be read. `first` and `added` come before it and reach 2, while `after` stays at 0: the walk
  // ends at the marked child, it does not skip it.
  going->Destroying();
  BroadcastToControls(FForm.get(), kRefresh);
  EXPECT_EQ(first->Count(CmdRefresh), 2);
  EXPECT_EQ(added->Count(CmdRefresh), 2);
  EXPECT_EQ(going->Count(CmdRefresh), 0);
  EXPECT_EQ(after->Count(CmdRefresh), 0);
}

// The message goes one level down, to hidden children as well as visible ones, and neither to the
// window itself nor to its grandchildren. The spies are declared from the top down, so they are
// destroyed from the bottom up, each child window before its parent.
TEST(WindowTreeWalk, DirectChildWindowsOnlyAndTheRootAboveThem) {
  TSpyWindow top;
  TSpyWindow child(top.Handle(), WS_CHILD | WS_VISIBLE);
  TSpyWindow hidden(top.Handle(), WS_CHILD);
  TSpyWindow grandchild(child.Handle(), WS_CHILD | WS_VISIBLE);
  SendToDirectChildWindows(top.Handle(), kRefresh);
  EXPECT_EQ(child.Count(CmdRefresh), 1);
  EXPECT_EQ(child.Seen.back().LParam, 0x77);
  EXPECT_EQ(hidden.Count(CmdRefresh), 1);
  EXPECT_EQ(grandchild.Count(CmdRefresh), 0);
  EXPECT_TRUE(top.Seen.empty());

  EXPECT_EQ(GetRootWindow(grandchild.Handle()), top.Handle());
  EXPECT_EQ(GetRootWindow(child.Handle()), top.Handle());
  EXPECT_EQ(GetRootWindow(top.Handle()), top.Handle());
  EXPECT_EQ(GetRootWindow(nullptr), nullptr);
}

// The lookups follow owners, not parents: neither bevel is given a parent, yet both find the form.
// `onFrame` passes the frame on its way up to the form, and `loose`, without an owner, ends in
// null.
TEST_F(ControlTreeWalk, OwnerFormAndFrameAreTheFirstAmongTheOwners) {
  TOwned<TFrame> frame(Create<TFrame>(FForm.get()));
  auto* onFrame = new TBevel(frame.get());
  auto* onForm = new TBevel(FForm.get());
  TBevel loose(nullptr);
  EXPECT_EQ(GetOwnerForm(onFrame), FForm.get());
  EXPECT_EQ(GetOwnerFrame(onFrame), frame.get());
  EXPECT_EQ(GetOwnerForm(onForm), FForm.get());
  EXPECT_EQ(GetOwnerFrame(onForm), nullptr);
  EXPECT_EQ(GetOwnerForm(FForm.get()), FForm.get()) << "a form is its own";
  EXPECT_EQ(GetOwnerForm(&loose), nullptr);
  EXPECT_EQ(GetOwnerForm(nullptr), nullptr);
  frame->SetParent(nullptr);
}

// Only a windowed control has to have its window. The bevel is ready as soon as it has a parent,
// the panel not before HandleNeeded.
TEST_F(ControlTreeWalk, AControlIsReadyWithAParentAWindowAndNoPendingState) {
  auto* windowed = Add<TPanel>(FForm.get());
  auto* graphic = Add<TBevel>(FForm.get());
  auto* orphan = new TBevel(FForm.get());
  EXPECT_FALSE(ControlIsReady(windowed)) << "no window yet";
  EXPECT_TRUE(ControlIsReady(graphic));
  windowed->HandleNeeded();
  EXPECT_TRUE(ControlIsReady(windowed));
  EXPECT_FALSE(ControlIsReady(orphan));
  EXPECT_FALSE(ControlIsReady(nullptr));
  // Each flag is tried alone. Were the earlier state not put back, csCreating would still be set
  // and hide a csReadingState that goes unnoticed.
  for (TControlStateFlag flag : {csCreating, csReadingState}) {
    const TControlState before = graphic->ControlState();
    graphic->SetControlState(TControlState(before).Include(flag));
    EXPECT_FALSE(ControlIsReady(graphic)) << int(flag);
    graphic->SetControlState(before);
  }
  // Last, because the mark is not taken back and the bevel is not ready from here on.
  graphic->Destroying();
  EXPECT_FALSE(ControlIsReady(graphic));
}

TEST_F(ControlTreeWalk, AlignedSizesAddUpTheVisibleChildrenOfOneAlign) {
  auto aligned = [&](bool windowed, TAlign align, int size, bool visible = true) {
    TControl* c = windowed ? static_cast<TControl*>(Add<TPanel>(FForm.get()))
                           : static_cast<TControl*>(Add<TBevel>(FForm.get()));
    c->SetAlign(align);
    // The size that counts is the one across the edge: height at the top and bottom, width
    // elsewhere.
    if (align == alTop || align == alBottom)
      c->SetHeight(size);
    else
      c->SetWidth(size);
    c->SetVisible(visible);
  };
  aligned(true, alTop, 10);
  aligned(false, alTop, 7);
  aligned(true, alTop, 100, false);
  aligned(true, alBottom, 5);
  aligned(true, alLeft, 30);
  aligned(false, alRight, 4);
  aligned(true, alClient, 50);
  // At the top, the panel of 10 and the bevel of 7 give 17, or 10 without graphic controls; the
  // hidden 100 never counts. The right side holds only a bevel, so it gives 4 or 0. alClient gives
  // 0 although a visible child has that align.
  const struct {
    TAlign Align;
    bool WithGraphic;
    int Sum;
  } cases[] = {{alTop, true, 17},   {alTop, false, 10}, {alBottom, true, 5}, {alLeft, false, 30},
               {alRight, false, 0}, {alRight, true, 4}, {alClient, true, 0}, {alNone, true, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(SumAlignedSizes(FForm.get(), c.Align, c.WithGraphic), c.Sum) << int(c.Align) << c.WithGraphic;
  EXPECT_EQ(SumAlignedSizes(nullptr, alTop, true), 0);
}

// The control lands just after the target whichever side of it it started on.
TEST_F(ControlTreeWalk, PlaceAfterControlPutsItRightBehindTheTarget) {
  // Taking the control out shifts those behind it. In "from before", A leaves BCD, C moves from
  // index 2 to 1, and A belongs at 2: BCAD. Using the target's old index plus one would give BCDA.
  // In "from after" the target does not shift, and D goes to index 1.
  const struct {
    const char* Name;
    int Control, Target;
    const char* Order;
  } cases[] = {
      {"from before", 0, 2, "BCAD"},
      {"from after", 3, 0, "ADBC"},
      {"after the last", 1, 3, "ACDB"},
      {"already there", 1, 0, "ABCD"},
  };
  for (const auto& c : cases) {
    TOwned<TPanel> parent(Create<TPanel>(nullptr));
    std::vector<TControl*> children;
    for (int i = 0; i < 4; ++i) {
      auto* child = new TBevel(parent.get());
      child->SetParent(parent.get());
      // The tags are the letters A to D, so the order of the children can be read off as a string.
      child->SetTag('A' + i);
      children.push_back(child);
    }
    PlaceAfterControl(children[c.Control], children[c.Target]);
    std::string order;
    for (int i = 0; i < parent->ControlCount(); ++i) order += char(parent->Controls(i)->Tag());
    EXPECT_EQ(order, c.Order) << c.Name;
  }
  TOwned<TPanel> parent(Create<TPanel>(nullptr));
  auto* a = new TBevel(parent.get());
  a->SetParent(parent.get());
  auto* b = new TBevel(parent.get());
  b->SetParent(parent.get());
  // It has no parent, so it shares no list of children with `a`. It is tried both as the target
  // and as the control to move.
  TBevel stranger(nullptr);
  PlaceAfterControl(a, &stranger);
  PlaceAfterControl(&stranger, a);
  EXPECT_EQ(parent->Controls(0), a) << "a target among other children moves nothing";
}

TEST(WindowGeometry, ClientRectangleInWindowCoordinates) {
  // Frame sizes depend on the system's settings, so the expected rectangles are worked out from
  // its metrics. The horizontal border and frame widths are used for top and bottom too, which
  // counts on both directions being equal.
  const int border = GetSystemMetrics(SM_CXBORDER), caption = GetSystemMetrics(SM_CYCAPTION);
  const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
  const struct {
    const char* Name;
    DWORD Style;
    TRect Client;
  } cases[] = {
      {"no frame", WS_POPUP, TRect{0, 0, 40, 30}},
      {"a border", WS_POPUP | WS_BORDER, TRect{border, border, 40 - border, 30 - border}},
      {"a caption", WS_POPUP | WS_CAPTION | WS_DLGFRAME,
       TRect{frame, frame + caption, 40 - frame, 30 - frame}},
  };
  for (const auto& c : cases) {
    TSpyWindow wnd(nullptr, c.Style);
    // Moved away from the screen's origin so that screen coordinates would show: without a frame
    // the answer must be 0, 0, 40, 30, not 13, 17, 53, 47.
    SetWindowPos(wnd.Handle(), nullptr, 13, 17, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    const TRect r = GetClientRectInWindow(wnd.Handle());
    EXPECT_EQ(r.Left, c.Client.Left) << c.Name;
    EXPECT_EQ(r.Top, c.Client.Top) << c.Name;
    EXPECT_EQ(r.Right, c.Client.Right) << c.Name;
    EXPECT_EQ(r.Bottom, c.Client.Bottom) << c.Name;
  }
}

TEST(WindowGeometry, MousePositionIsTheCursorsOnTheScreen) {
  POINT saved{};
  GetCursorPos(&saved);
  // The test moves the real cursor, so the guard is set up before the move and puts it back
  // however the test ends.
  ScopeGuard restore([&] { SetCursorPos(saved.x, saved.y); });
  ASSERT_TRUE(SetCursorPos(21, 34));
  EXPECT_EQ(GetMousePos(), (TPoint{21, 34}));
}

// Right-to-left reading swaps left and right, leaves the centre alone and adds DT_RTLREADING.
// Left-justified text thus becomes 0x2 | 0x44 | 0x20000 = 0x20046. DT_LEFT is 0, so an expected
// left shows only as the absence of the other two.
TEST(TextFlags, AlignmentBecomesCentredExpandedFlagsInTheControlsReadingOrder) {
  const struct {
    TAlignment Alignment;
    TBiDiMode Mode;
    int Flags;
  } cases[] = {
      {taLeftJustify, bdLeftToRight, DT_LEFT | 0x44},
      {taRightJustify, bdLeftToRight, DT_RIGHT | 0x44},
      {taCenter, bdLeftToRight, DT_CENTER | 0x44},
      {taLeftJustify, bdRightToLeft, DT_RIGHT | 0x44 | DT_RTLREADING},
      {taRightJustify, bdRightToLeft, DT_LEFT | 0x44 | DT_RTLREADING},
      {taCenter, bdRightToLeft, DT_CENTER | 0x44 | DT_RTLREADING},
  };
  // Ties the number in the table to the flags it stands for, 0x4 for vertical centring and 0x40
  // for expanded tabs.
  static_assert((DT_VCENTER | DT_EXPANDTABS) == 0x44);
  for (const auto& c : cases) {
    TBevel control(nullptr);
    control.SetBiDiMode(c.Mode);
    EXPECT_EQ(AlignmentToTextFlags(&control, c.Alignment), c.Flags) << int(c.Alignment) << int(c.Mode);
  }
}

}  // namespace
}  // namespace tk
