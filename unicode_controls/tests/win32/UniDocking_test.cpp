// A Unicode form docked into a Unicode page control under Wine, by ManualDock and by a real mouse drag:
// its tab shows its wide caption unchanged (cut at the first line break) and follows its text, and the
// form undocks by a drag of its tab; a Unicode form's window exists before its docking manager is made.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/controls/DockZoneRow.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/WindowText.h"
#include "toolkit/tests/win32/XdoTool.h"
#include "unicode_controls/tests/win32/MixedText.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/UniForms.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

// Sets up a visible page control as dock site and a separate floating Unicode form with a wide
// caption. Each test docks the form into the site and gets it out again.
class UniDocking : public TFormTest {
 protected:
  UniDocking() : TFormTest(Bounds(40, 40, 420, 320)) {}

  void SetUp() override {
    TFormTest::SetUp();
    pages_ = Add<TUniPageControl>(Bounds(10, 10, 400, 300));
    pages_->SetDockSite(true);
    ShowAndPaint();
    // Made without an owner, so client_ alone is responsible for freeing it.
    client_.reset(new TUniForm(nullptr, CreateNew));
    client_->SetDragKind(dkDock);
    // The left edge at 520 is to the right of the main form, which spans 40 to 460, so neither
    // covers the other's drag points. The size 260 by 180 is what the tests expect back after
    // undocking.
    client_->SetBounds(520, 100, 260, 180);
    SetWideControlText(client_.get(), kMixed);
    client_->Show();
    Pump(30);
  }
  void TearDown() override {
    // The form may still be docked, so it goes before the base class takes down the page control
    // that hosts it.
    client_.reset();
    TFormTest::TearDown();
  }
  HWND Tabs() { return pages_->Handle(); }

  TUniPageControl* pages_ = nullptr;
  TOwned<TUniForm> client_;
};

TEST_F(UniDocking, TheTabShowsTheWideCaptionAndFollowsIt) {
  ASSERT_TRUE(client_->ManualDock(pages_));
  Pump(30);
  ASSERT_EQ(pages_->PageCount(), 1);
  EXPECT_NE(dynamic_cast<TUniTabSheet*>(pages_->Pages(0)), nullptr);
  EXPECT_EQ(TabText(Tabs(), 0), kMixed);
  // A client rectangle starts at 0, 0, so its right and bottom are already the size; the window
  // rectangle is in screen coordinates and needs the subtraction.
  RECT sheet{}, form{};
  GetClientRect(pages_->Pages(0)->Handle(), &sheet);
  GetWindowRect(client_->Handle(), &form);
  EXPECT_EQ(form.right - form.left, sheet.right) << "the form fills the sheet";
  EXPECT_EQ(form.bottom - form.top, sheet.bottom);
  SetWideControlText(client_.get(), kMixed + u"\r\nsecond line");
  EXPECT_EQ(TabText(Tabs(), 0), kMixed) << "cut at the first line break";
  // Sets the text through the window and not through the helper, so the tab has to follow the
  // window's own text message.
  SetWindowTextW(client_->Handle(), L"\u0416 outside");
  EXPECT_EQ(TabText(Tabs(), 0), u"\u0416 outside");
  // Hiding the docked form takes its tab away from the window; it is shown again before it is
  // floated.
  client_->Hide();
  EXPECT_EQ(SendMessageW(Tabs(), TCM_GETITEMCOUNT, 0, 0), 0);
  client_->Show();
  // Docking stretched the form to the sheet, so the floating size has to come from the remembered
  // undock size.
  ASSERT_TRUE(client_->ManualFloat(Bounds(520, 100, client_->UndockWidth(), client_->UndockHeight())));
  Pump(30);
  EXPECT_EQ(pages_->PageCount(), 0);
  // The sheet made for the docked form must be freed too, not merely taken out of the page list.
  EXPECT_EQ(pages_->ComponentCount(), 0);
  RECT floating{};
  GetWindowRect(client_->Handle(), &floating);
  EXPECT_EQ(floating.right - floating.left, 260);
  EXPECT_EQ(floating.bottom - floating.top, 180);
}

TEST_F(UniDocking, TheMouseDocksTheFormByItsCaptionAndDragsItOutByItsTab) {
  ASSERT_TRUE(BringToForeground(client_->Handle()));
  RECT frame{};
  GetWindowRect(client_->Handle(), &frame);
  // A point on the title bar: 60 pixels in from the left, and down by the frame plus half the
  // caption. With a frame of 4 and a caption of 20 that is 14 below the top.
  const TPoint caption{frame.left + 60,
                       frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  const TPoint into = pages_->ClientToScreen({200, 150});
  // The drop happens when the button is released, hence the added mouseup. The input arrives
  // through the message queue, so the result is awaited by pumping.
  ASSERT_TRUE(XdoTool(PressAndDrag(caption, {-20, 10}, into) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return client_->HostDockSite() == pages_; })) << "docked by the mouse";
  Pump(50);
  EXPECT_EQ(TabText(Tabs(), 0), kMixed);

  // The tab belongs to the main form's window, which must be in front for the press to reach it.
  ASSERT_TRUE(BringToForeground(form_->Handle()));
  const TRect tab = pages_->TabRect(0);
  const TPoint from = pages_->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
  // The release point (560, 420) is in screen coordinates and outside the main form, so the form
  // floats and is not docked again.
  ASSERT_TRUE(XdoTool(PressAndDrag(from, {0, 20}, {560, 420}) + " mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return client_->Floating(); })) << "undocked by a drag of its tab";
  Pump(50);
  EXPECT_EQ(pages_->PageCount(), 0);
  EXPECT_EQ(pages_->ComponentCount(), 0);
  RECT floating{};
  GetWindowRect(client_->Handle(), &floating);
  EXPECT_EQ(floating.right - floating.left, 260);
  EXPECT_EQ(floating.bottom - floating.top, 180);
}

TEST(UniFormDocking, TheWindowExistsBeforeTheDockingManagerIsMade) {
  TOwned<TUniForm> uni(new TUniForm(nullptr, CreateNew));
  uni->SetDockSite(true);
  uni->SetUseDockManager(true);
  EXPECT_NE(uni->DockManager(), nullptr);
  // Nothing here asks for the handle, and HandleAllocated only looks, so the window can only have
  // come from the docking calls. The plain form below goes through the same calls as a contrast.
  EXPECT_TRUE(uni->HandleAllocated());
  TOwned<TForm> plain(Create<TForm>(nullptr, CreateNew));
  plain->SetDockSite(true);
  plain->SetUseDockManager(true);
  EXPECT_NE(plain->DockManager(), nullptr);
  EXPECT_FALSE(plain->HandleAllocated()) << "the toolkit's form makes its window on demand";
}

}  // namespace
}  // namespace tk
