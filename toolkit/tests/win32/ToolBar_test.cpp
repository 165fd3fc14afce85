// The tool bar: its system buttons follow the tool buttons on it, clicks reach the tool buttons, check
// buttons keep their state, and custom drawing goes through the events.
#include "toolkit/controls/ToolBar.h"

#include <gtest/gtest.h>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Each test starts with a borderless form and one bar holding four tool buttons in a fixed order:
// plain_ at index 0, check_ at 1, a separator at 2 and last_ at 3. The tests write these positions
// out as numbers, so adding or moving a button here changes what they ask for.
class ToolBars : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(120, 120, 300, 120);
    images_ = new TImageList(16, 16);
    for (TColor color : {clRed, clBlue}) {
      TOwned<TBitmap> image(Create<TBitmap>());
      image->SetSize(16, 16);
      image->Canvas()->Brush()->SetColor(color);
      image->Canvas()->FillRect(Rect(0, 0, 16, 16));
      // Neither picture contains fuchsia, so the mask colour cuts nothing out of them; red becomes
      // image 0 and blue image 1.
      images_->AddMasked(image.get(), clFuchsia);
    }
    bar_ = new TToolBar(form_.get());
    bar_->SetParent(form_.get());
    bar_->SetImages(images_);
    plain_ = AddButton(tbsButton, 0);
    check_ = AddButton(tbsCheck, 1);
    AddButton(tbsSeparator, -1);
    last_ = AddButton(tbsButton, 1);
  }
  void TearDown() override {
    // The form goes first and takes the bar and its buttons with it, so no control still refers to
    // the list when it is deleted. A test that deletes the list itself must null images_, which
    // turns the second delete into a no-op.
    form_.reset();
    delete images_;
  }
  TToolButton* AddButton(TToolButtonStyle style, int image) {
    auto* button = new TToolButton(form_.get());
    button->SetParent(bar_);
    button->SetStyle(style);
    button->SetImageIndex(image);
    return button;
  }
  void ShowAndPaint() {
    form_->Show();
    form_->Update();
    controlstest::Pump(30);
  }

  TOwned<TForm> form_;
  TImageList* images_ = nullptr;
  TToolBar* bar_ = nullptr;
  TToolButton* plain_ = nullptr;
  TToolButton* check_ = nullptr;
  TToolButton* last_ = nullptr;
};

TEST_F(ToolBars, SystemButtonsFollowTheToolButtons) {
  ShowAndPaint();
  HWND wnd = bar_->Handle();
  ASSERT_EQ(SendMessageW(wnd, TB_BUTTONCOUNT, 0, 0), 4);
  TBBUTTON button{};
  // TB_GETBUTTON takes a position counted from zero, so 1 asks for check_.
  SendMessageW(wnd, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
  EXPECT_EQ(button.iBitmap, 1);
  EXPECT_TRUE(button.fsStyle & BTNS_CHECK);
  EXPECT_EQ(bar_->ButtonCount(), 4);
  EXPECT_EQ(check_->Index(), 1);
  // Each tool button covers its system button.
  RECT r{};
  SendMessageW(wnd, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(last_->BoundsRect(), Rect(r.left, r.top, r.right, r.bottom));
  // A hidden or disabled tool button hides or disables its system button.
  last_->SetEnabled(false);
  // Unlike the messages above, this one and TB_ISBUTTONCHECKED take a command identifier, here the
  // index plus one: 4 for last_, 2 for check_.
  EXPECT_FALSE(SendMessageW(wnd, TB_ISBUTTONENABLED, 4, 0));
  check_->SetDown(true);
  EXPECT_TRUE(SendMessageW(wnd, TB_ISBUTTONCHECKED, 2, 0));
  // The bar sits at the top of the form.
  EXPECT_EQ(bar_->Top(), 0);
  // The fixture gives the bar no bounds; it takes the form's client width, which is the full 300
  // because the form has no border.
  EXPECT_EQ(bar_->Width(), 300);
}

TEST_F(ToolBars, AFreedImageListLeavesEveryRoleItServed) {
  bar_->SetHotImages(images_);
  ShowAndPaint();
  // The list now serves two roles, so its deletion has to clear both properties and both handles
  // held by the system control.
  delete images_;
  images_ = nullptr;
  EXPECT_EQ(bar_->Images(), nullptr);
  EXPECT_EQ(bar_->HotImages(), nullptr);
  EXPECT_EQ(SendMessageW(bar_->Handle(), TB_GETIMAGELIST, 0, 0), 0);
  EXPECT_EQ(SendMessageW(bar_->Handle(), TB_GETHOTIMAGELIST, 0, 0), 0);
  ShowAndPaint();  // draws without the list
}

TEST_F(ToolBars, ClicksReachTheToolButtons) {
  std::vector<TObject*> clicked;
  struct TSink {
    std::vector<TObject*>* clicked;
    void Click(TObject* sender) { clicked->push_back(sender); }
  } sink{&clicked};
  plain_->OnClick = TNotifyEvent(&sink, &TSink::Click);
  check_->OnClick = TNotifyEvent(&sink, &TSink::Click);
  ShowAndPaint();
  // The centres are taken after the form is shown, when the buttons have their places. They are
  // relative to the bar, whose window receives the click.
  const TPoint plainCentre{plain_->Left() + plain_->Width() / 2, plain_->Top() + plain_->Height() / 2};
  controlstest::Click(bar_->Handle(), plainCentre.X, plainCentre.Y);
  const TPoint checkCentre{check_->Left() + check_->Width() / 2, check_->Top() + check_->Height() / 2};
  controlstest::Click(bar_->Handle(), checkCentre.X, checkCentre.Y);
  EXPECT_EQ(clicked, (std::vector<TObject*>{plain_, check_}));
  EXPECT_TRUE(check_->Down());
  // A second click releases the check button again.
  controlstest::Click(bar_->Handle(), checkCentre.X, checkCentre.Y);
  EXPECT_FALSE(check_->Down());
}

TEST_F(ToolBars, CustomDrawEventsSeeEveryButton) {
  std::vector<TToolButton*> drawn;
  int bars = 0;
  struct TPainter {
    std::vector<TToolButton*>* drawn;
    int* bars;
    void Bar(TToolBar*, const TRect&, bool&) { ++*bars; }
    void Button(TToolBar*, TToolButton* button, TCustomDrawState, bool& defaultDraw) {
      drawn->push_back(button);
      defaultDraw = true;
    }
  } painter{&drawn, &bars};
  bar_->OnCustomDraw = TToolBarCustomDrawEvent(&painter, &TPainter::Bar);
  bar_->OnCustomDrawButton = TToolBarCustomDrawButtonEvent(&painter, &TPainter::Button);
  ShowAndPaint();
  bar_->Repaint();
  EXPECT_GT(bars, 0);
  // A button may be drawn more than once by Show and Repaint, so the test looks for its presence
  // and not for a count.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), plain_), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), last_), drawn.end());
}

}  // namespace
}  // namespace tk
