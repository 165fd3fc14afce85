// A tool button's image in the bitmap the skinned tool bar paints: where it goes for each layout and state,
// and which of the tool bar's lists it comes from.
#include "skins/core/win32/ToolButtonImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {
namespace {

struct TImageRectCase {
  const char* name;
  bool listLayout, dropDown, showCaptions;
  int state;
  TRect expected;
};

TEST(ToolButtonImageRect, FollowsTheLayoutAndTheState) {
  // A 40 x 36 button, a 16 x 16 image, "A" 13 pixels high.
  const TImageRectCase cases[] = {
      {"centred", false, false, false, 0, {13, 10, 29, 26}},
      {"hot is placed as normal", false, false, false, 1, {13, 10, 29, 26}},
      {"pressed moves by one pixel", false, false, false, 2, {14, 11, 30, 27}},
      {"drop-down leaves room for the arrow", false, true, false, 0, {5, 10, 21, 26}},
      {"captions leave room for the text", false, false, true, 0, {13, 2, 29, 18}},
      {"list layout starts at 5", true, false, true, 0, {5, 10, 21, 26}},
  };
  for (const TImageRectCase& c : cases) {
    EXPECT_EQ(ToolButtonImageRect({40, 36}, {16, 16}, c.listLayout, c.dropDown, c.showCaptions, 13, c.state),
              c.expected)
        << c.name;
  }
}

// A tool bar with three lists of one 16 x 16 image each, red (normal), lime (hot) and blue (disabled).
class ToolButtonImages : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    bar_ = new TToolBar(form_.get());
    bar_->SetParent(form_.get());
    bar_->SetImages(Add(clRed));
    bar_->SetHotImages(Add(clLime));
    bar_->SetDisabledImages(Add(clBlue));
    button_ = new TToolButton(form_.get());
    button_->SetParent(bar_);
    button_->SetImageIndex(0);
  }
  TImageList* Add(TColor color) {
    lists_.emplace_back(new TImageList(16, 16));
    AddImage(lists_.back().get(), color);
    return lists_.back().get();
  }
  static void AddImage(TImageList* list, TColor color) {
    TOwned<TBitmap> image(Create<TBitmap>());
    image->SetSize(16, 16);
    image->Canvas()->Brush()->SetColor(color);
    image->Canvas()->FillRect(Rect(0, 0, 16, 16));
    list->AddMasked(image.get(), clFuchsia);
  }
  // The colour at the middle of the image in a white bitmap of the button's size, and whether the pixel
  // just outside the image's rectangle stayed white.
  TColor Drawn(Word itemState, bool* outsideWhite = nullptr) {
    TOwned<TBitmap> bmp = CreateBmp32(button_->Width(), button_->Height());
    FillRectSolid(bmp->Canvas()->Handle(), Rect(0, 0, button_->Width(), button_->Height()), clWhite);
    DrawToolButtonImage(bar_, button_, itemState, bmp.get());
    const TRect r = ToolButtonImageRect({button_->Width(), button_->Height()}, {16, 16}, bar_->List(), false,
                                        bar_->ShowCaptions(), bmp->Canvas()->TextHeight("A"),
                                        (itemState & (CDIS_SELECTED | CDIS_CHECKED)) ? 2 : 0);
    if (outsideWhite) *outsideWhite = (ReadPixel32(bmp.get(), r.Left - 1, r.Top) & 0xFFFFFF) == 0xFFFFFF;
    return TColor(SwapRB(ReadPixel32(bmp.get(), r.Left + 8, r.Top + 8)) & 0xFFFFFF);
  }

  std::vector<TOwned<TImageList>> lists_;  // freed after the form, which refers to them
  TOwned<TForm> form_;
  TToolBar* bar_ = nullptr;
  TToolButton* button_ = nullptr;
};

TEST_F(ToolButtonImages, TheStateChoosesTheList) {
  bool outsideWhite = false;
  EXPECT_EQ(Drawn(0, &outsideWhite), clRed);
  EXPECT_TRUE(outsideWhite);
  EXPECT_EQ(Drawn(CDIS_GRAYED), clRed) << "greyed alone is the normal state";
  EXPECT_EQ(Drawn(CDIS_HOT), clLime);
  EXPECT_EQ(Drawn(CDIS_SELECTED), clLime) << "pressed shows the hot list too";
  button_->SetEnabled(false);
  EXPECT_EQ(Drawn(0), clBlue);
  bar_->SetDisabledImages(nullptr);
  EXPECT_EQ(Drawn(0), clRed) << "without a disabled list the normal one";
}

TEST_F(ToolButtonImages, AnIndexBeyondTheHotListTakesTheNormalOne) {
  AddImage(lists_[0].get(), clYellow);
  button_->SetImageIndex(1);
  EXPECT_EQ(Drawn(CDIS_HOT), clYellow);
}

}  // namespace
}  // namespace tk
