// The viewer control's context menu and its posted event records (WM_USER + 15), under Wine with a real
// window: mouse messages sent as the system sends them, menus recorded by a menu component that does not
// block in a menu loop.
#include <gtest/gtest.h>

#include <vector>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

// A context menu that records where it was asked to open.
class TRecordingMenu : public TComponent, public IControlPopupMenu {
 public:
  using TComponent::TComponent;
  bool Auto = true;
  struct Opened {
    TControl* Control;
    int X, Y;
  };
  std::vector<Opened> Shown;
  bool AutoPopup() const override { return Auto; }
  void PopupFor(TControl* control, int x, int y) override { Shown.push_back({control, x, y}); }
  bool IsShortCut(TMessage&) override { return false; }
};

struct EventLog : TObject {
  std::vector<TPoint> contextPoints;
  bool handle = false;
  std::vector<Longint> jumps;
  std::vector<std::string> mouseUps;
  int clicks = 0;
  void ContextPopup(TObject*, TPoint p, bool& handled) {
    contextPoints.push_back(p);
    handled = handle;
  }
  void Jump(TObject*, Longint id) { jumps.push_back(id); }
  void MouseUp(TObject*, TMouseButton button, TShiftState shift, int itemNo, Longint x, Longint y) {
    mouseUps.push_back(std::to_string(button) + "/" + std::to_string(shift.Bits()) + "/" +
                       std::to_string(itemNo) + "/" + std::to_string(x) + "/" + std::to_string(y));
  }
  void Click(TObject*) { ++clicks; }
};

class RichPaneWindowEventsTest : public controlstest::TFormTest {
 protected:
  RichPaneWindowEventsTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    form_->Show();
    pane_ = Add<TRichPane>({10, 10, 300, 200});
    pane_->SetStyle(style_.get());
    menu_ = new TRecordingMenu(form_.get());
    pane_->OnContextPopup = TContextPopupEvent(&log_, &EventLog::ContextPopup);
    pane_->HandleNeeded();
    pane_->AddText("some text", 0, 0);
    pane_->Format();
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  void RightClick(int x, int y) {
    SendMessageW(pane_->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    SendMessageW(pane_->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    Pump(5);
  }
  TPoint Screen(int x, int y) { return pane_->ClientToScreen({x, y}); }

  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
  TRecordingMenu* menu_ = nullptr;
  EventLog log_;
};

TEST_F(RichPaneWindowEventsTest, ARightClickOpensTheMenuOnceAtThePointer) {
  pane_->SetPopupMenu(menu_);
  RightClick(40, 30);
  ASSERT_EQ(log_.contextPoints.size(), 1u);
  EXPECT_EQ(log_.contextPoints[0], (TPoint{40, 30}));
  ASSERT_EQ(menu_->Shown.size(), 1u);
  EXPECT_EQ(menu_->Shown[0].Control, pane_);
  EXPECT_EQ((TPoint{menu_->Shown[0].X, menu_->Shown[0].Y}), Screen(40, 30));

  // The parent's menu serves a pane without one of its own.
  pane_->SetPopupMenu(nullptr);
  form_->SetPopupMenu(menu_);
  RightClick(50, 20);
  ASSERT_EQ(menu_->Shown.size(), 2u);
  EXPECT_EQ(menu_->Shown[1].Control, pane_);
}

TEST_F(RichPaneWindowEventsTest, NoMenuWhenHandledWithoutAutoPopupOrWithoutAStyleSheet) {
  pane_->SetPopupMenu(menu_);
  log_.handle = true;
  RightClick(40, 30);
  EXPECT_EQ(log_.contextPoints.size(), 1u);
  log_.handle = false;
  menu_->Auto = false;
  RightClick(40, 30);
  EXPECT_EQ(log_.contextPoints.size(), 2u);
  EXPECT_TRUE(menu_->Shown.empty());
  // A pane without a style sheet shows only its warning text, and no menu.
  menu_->Auto = true;
  pane_ = Add<TRichPane>({10, 220, 300, 260});
  pane_->SetPopupMenu(menu_);
  pane_->OnContextPopup = TContextPopupEvent(&log_, &EventLog::ContextPopup);
  pane_->HandleNeeded();
  RightClick(40, 20);
  EXPECT_EQ(log_.contextPoints.size(), 2u);
  EXPECT_TRUE(menu_->Shown.empty());
}

TEST_F(RichPaneWindowEventsTest, TheKeyboardsMenuRequestOpensTheMenuAndAMouseOneIsLeftToTheRelease) {
  pane_->SetPopupMenu(menu_);
  SendMessageW(pane_->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane_->Handle()),
               MAKELPARAM(-1, -1));
  ASSERT_EQ(log_.contextPoints.size(), 1u);
  EXPECT_EQ(log_.contextPoints[0], (TPoint{-1, -1}));
  ASSERT_EQ(menu_->Shown.size(), 1u);
  // A WM_CONTEXTMENU with a point but no right-button release opens nothing.
  const TPoint p = Screen(40, 30);
  SendMessageW(pane_->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane_->Handle()),
               MAKELPARAM(p.X, p.Y));
  EXPECT_EQ(log_.contextPoints.size(), 1u);
  EXPECT_EQ(menu_->Shown.size(), 1u);
}

TEST_F(RichPaneWindowEventsTest, PostedRecordsFireTheirEventOnceAndForgedOnesAreIgnored) {
  pane_->OnJump = TRPJumpEvent(&log_, &EventLog::Jump);
  pane_->OnRPMouseUp = TRPMouseEvent(&log_, &EventLog::MouseUp);
  pane_->OnClick = TNotifyEvent(&log_, &EventLog::Click);

  auto jump = Own(Create<TRPJumpMessageData>());
  jump->Kind = static_cast<Byte>(TRPMessageKind::Jump);
  jump->Id = 7;
  const WPARAM jumpPointer = reinterpret_cast<WPARAM>(jump.get());
  ASSERT_TRUE(pane_->PostRPMessage(std::move(jump)));
  auto up = Own(Create<TRPMouseUpDownMessageData>());
  up->Kind = static_cast<Byte>(TRPMessageKind::RPMouseUp);
  up->Button = mbRight;
  up->Shift = TShiftState{ssCtrl};
  up->ItemNo = 0;
  up->X = 12;
  up->Y = 34;
  ASSERT_TRUE(pane_->PostRPMessage(std::move(up)));
  auto click = Own(Create<TRPClickMessageData>());
  click->Kind = static_cast<Byte>(TRPMessageKind::Click);
  ASSERT_TRUE(pane_->PostRPMessage(std::move(click)));
  auto unknown = Own(Create<TRPClickMessageData>());
  unknown->Kind = 200;  // freed without any action
  ASSERT_TRUE(pane_->PostRPMessage(std::move(unknown)));
  EXPECT_TRUE(log_.jumps.empty());  // only once the message arrives
  Pump(20);
  EXPECT_EQ(log_.jumps, std::vector<Longint>{7});
  EXPECT_EQ(log_.mouseUps, std::vector<std::string>{std::to_string(mbRight) + "/" +
                                                    std::to_string(TShiftState{ssCtrl}.Bits()) + "/0/12/34"});
  EXPECT_EQ(log_.clicks, 1);

  // The same pointer again (freed by now), and records nobody registered: nothing happens.
  PostMessageW(pane_->Handle(), kRPPostedEventMessage, jumpPointer, 0);
  auto forged = Own(Create<TRPJumpMessageData>());
  forged->Kind = static_cast<Byte>(TRPMessageKind::Jump);
  forged->Id = 9;
  SendMessageW(pane_->Handle(), kRPPostedEventMessage, reinterpret_cast<WPARAM>(forged.get()), 0);
  PostMessageW(pane_->Handle(), kRPPostedEventMessage, 0x12345678, 0);
  Pump(20);
  EXPECT_EQ(log_.jumps, std::vector<Longint>{7});
  EXPECT_EQ(log_.clicks, 1);
}

TEST_F(RichPaneWindowEventsTest, TabMovesOverTheLinksAndEnterFollowsOne) {
  ASSERT_TRUE(controlstest::BringToForeground(form_->Handle()));
  pane_->SetTabStop(true);
  style_->TextStyles()->Add()->Jump = true;
  const Longint link = style_->TextStyles()->Count() - 1;
  pane_->OnJump = TRPJumpEvent(&log_, &EventLog::Jump);
  pane_->Clear();
  pane_->AddText("first ", 0, 0);
  pane_->AddText("link", link, -1);
  pane_->AddText(" then ", 0, -1);
  pane_->AddText("another", link, -1);
  pane_->Format();
  EXPECT_EQ(SendMessageW(pane_->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB);
  auto key = [&](WPARAM vk) {
    SendMessageW(pane_->Handle(), WM_KEYDOWN, vk, 0);
    SendMessageW(pane_->Handle(), WM_KEYUP, vk, 0xC0000000);
    Pump(5);
  };
  key(VK_TAB);
  EXPECT_EQ(pane_->RPData()->FocusItemNo, 1);
  EXPECT_EQ(SendMessageW(pane_->Handle(), WM_GETDLGCODE, 0, 0),
            DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS);
  key(VK_TAB);
  EXPECT_EQ(pane_->RPData()->FocusItemNo, 3);
  key(VK_RETURN);
  EXPECT_EQ(log_.jumps, std::vector<Longint>{1});

  // Past the last link Tab goes on to the form's next control; Tab from there puts the mark on the first
  // link again.
  auto* edit = Add<TEdit>({10, 250, 200, 275});
  edit->HandleNeeded();
  key(VK_TAB);
  Pump(10);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(pane_->RPData()->FocusItemNo, -1);
  form_->SelectNext(edit, true, true);
  Pump(10);
  EXPECT_TRUE(pane_->Focused());
  EXPECT_EQ(pane_->RPData()->FocusItemNo, 1);

  // Ctrl+Tab navigation ignores a plain Tab; no navigation wants no Tab at all.
  pane_->SetTabNavigation(rptnCtrlTab);
  key(VK_TAB);
  EXPECT_EQ(pane_->RPData()->FocusItemNo, 1);
  pane_->SetTabNavigation(rptnNone);
  pane_->Deselect();
  EXPECT_EQ(SendMessageW(pane_->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

// A formatted pane whose style sheet was taken away keeps its draw items; clicks on them must not reach
// for the missing sheet.
TEST_F(RichPaneWindowEventsTest, ClicksAfterTheStyleSheetWasRemovedDoNothing) {
  pane_->SetPopupMenu(menu_);
  pane_->SetStyle(nullptr);
  RightClick(40, 15);
  EXPECT_TRUE(menu_->Shown.empty());
  SendMessageW(pane_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  SendMessageW(pane_->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 15));
  SendMessageW(pane_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 15));
  SendMessageW(pane_->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 15));
  SendMessageW(pane_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
  Pump(5);
  pane_->SetStyle(style_.get());
  pane_->Format();
  RightClick(40, 15);
  EXPECT_EQ(menu_->Shown.size(), 1u);
}

}  // namespace
}  // namespace tk
