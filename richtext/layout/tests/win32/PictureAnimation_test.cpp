// Animated pictures in the viewer under Wine: a sprite sheet of eight coloured frames, and an animated GIF,
// play frame by frame as a test timer fires, each frame drawn on the window; deleting the picture stops
// the timer.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/gif/GIFExtensions.h"
#include "codecs/gif/GIFSubImage.h"
#include "codecs/gif/win32/GIFImage.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/GIFAnimator.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::ClientPixel;
using controlstest::Pump;

constexpr int kFrame = 10;  // frames are 10 x 10, four across and two down
const TColor kFrameColors[8] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua, clMaroon, clNavy};

class TTestTimer : public TRPAnimationTimer {
 public:
  std::vector<Longint> Starts;  // -1 for a stop
  void Start(Longint interval) override { Starts.push_back(interval); }
  void Stop() override { Starts.push_back(-1); }
};

TBitmap* SpriteSheet() {
  auto* b = Create<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(4 * kFrame, 2 * kFrame);
  for (int i = 0; i < 8; ++i) {
    b->Canvas()->Brush()->SetColor(kFrameColors[i]);
    const int x = (i % 4) * kFrame, y = (i / 4) * kFrame;
    b->Canvas()->FillRect(TRect{x, y, x + kFrame, y + kFrame});
  }
  return b;
}

// A GIF of three 10 x 10 frames in red, lime and blue, showing for 5, 20 and 5 hundredths.
TGIFImage* ThreeFrameGIF() {
  auto* gif = Create<TGIFImage>();
  const Word delays[3] = {5, 20, 5};
  for (int i = 0; i < 3; ++i) {
    TOwned<TBitmap> b(Create<TBitmap>());
    b->SetPixelFormat(pf24bit);
    b->SetSize(kFrame, kFrame);
    b->Canvas()->Brush()->SetColor(kFrameColors[i]);
    b->Canvas()->FillRect(TRect{0, 0, kFrame, kFrame});
    TGIFSubImage* frame = gif->Frames->Frame(gif->Add(b.get()));
    if (!frame->GraphicControlExtension)
      frame->ExtensionList->Add(Create<TGIFGraphicControlExtension>(frame));
    frame->GraphicControlExtension->SetDelay(delays[i]);
  }
  gif->FitScreenToFrames();
  return gif;
}

class PictureAnimationTest : public controlstest::TFormTest {
 protected:
  PictureAnimationTest() : TFormTest({100, 100, 400, 300}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    form_->Show();
    pane_ = Add<TRichPane>({10, 10, 200, 150});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
    pane_->SetAnimationTimer(&timer_);
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  TRPGraphicItemInfo* AddAnimatedPicture() {
    auto* item = TRPGraphicItemInfo::CreateWithImage(pane_->RPData(), SpriteSheet(), 0);
    item->ImageWidth = item->ImageHeight = kFrame;
    item->Interval = 10;  // hundredths of a second
    pane_->RPData()->AddItem("", item);
    pane_->Format();
    return item;
  }
  // The colour in the middle of the picture on the window.
  TColor Shown() {
    const TRPDrawLineInfo* d = pane_->RPData()->DrawItems[0];
    return ClientPixel(pane_->Handle(), d->Left + 1 + kFrame / 2,
                       d->Top - pane_->RPData()->GetVOffs() + 1 + kFrame / 2);
  }

  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
  TTestTimer timer_;
};

TEST_F(PictureAnimationTest, FramesPlayInOrderWithTheirDelay) {
  TRPGraphicItemInfo* item = AddAnimatedPicture();
  ASSERT_NE(item->Animator, nullptr);
  EXPECT_TRUE(timer_.Starts.empty()) << "manual start: nothing runs before StartAnimation";
  pane_->StartAnimation();
  EXPECT_EQ(timer_.Starts, std::vector<Longint>{100});
  pane_->Update();
  Pump(30);
  EXPECT_EQ(Shown(), kFrameColors[0]);
  for (int tick = 1; tick <= 9; ++tick) {
    pane_->AnimationTick();
    EXPECT_EQ(Shown(), kFrameColors[tick % 8]) << "tick " << tick;
  }
  EXPECT_EQ(timer_.Starts, std::vector<Longint>{100}) << "the interval never changed";
  // A repaint shows the current frame too.
  pane_->Invalidate();
  pane_->Update();
  EXPECT_EQ(Shown(), kFrameColors[1]);
}

TEST_F(PictureAnimationTest, AnAnimatedGIFPlaysWithItsFrameDelays) {
  auto* item = TRPGraphicItemInfo::CreateWithImage(pane_->RPData(), ThreeFrameGIF(), 0);
  pane_->RPData()->AddItem("", item);
  pane_->Format();
  ASSERT_NE(dynamic_cast<TRPGIFAnimator*>(item->Animator.get()), nullptr);
  EXPECT_FALSE(static_cast<TGIFImage*>(item->GetImage())->Animate()) << "the pane plays it, not the codec";
  pane_->StartAnimation();
  pane_->Update();
  Pump(30);
  EXPECT_EQ(Shown(), kFrameColors[0]);
  // Each tick shows the next frame and arms the timer with that frame's delay.
  const Longint delays[] = {200, 50, 50, 200};
  for (int tick = 1; tick <= 4; ++tick) {
    pane_->AnimationTick();
    EXPECT_EQ(Shown(), kFrameColors[tick % 3]) << "tick " << tick;
    EXPECT_EQ(timer_.Starts.back(), delays[tick - 1]) << "tick " << tick;
  }
  pane_->RPData()->DeleteItems(0, 1);
  EXPECT_EQ(timer_.Starts.back(), -1) << "deleting the picture stops the timer";
}

TEST_F(PictureAnimationTest, DeletingThePictureStopsTheTimer) {
  AddAnimatedPicture();
  pane_->StartAnimation();
  pane_->RPData()->DeleteItems(0, 1);
  ASSERT_NE(pane_->RPData()->AnimatorList(), nullptr);
  EXPECT_EQ(pane_->RPData()->AnimatorList()->Count(), 0);
  EXPECT_EQ(timer_.Starts, (std::vector<Longint>{100, -1}));
  EXPECT_FALSE(pane_->RPData()->AnimatorList()->Active);
}

TEST_F(PictureAnimationTest, DisabledPanesAndSingleFramesDoNotAnimate) {
  pane_->SetAnimationMode(rpaniDisabled);
  TRPGraphicItemInfo* item = AddAnimatedPicture();
  EXPECT_EQ(item->Animator, nullptr);
  pane_->SetAnimationMode(rpaniOnFormat);
  pane_->Clear();
  auto* single = TRPGraphicItemInfo::CreateWithImage(pane_->RPData(), SpriteSheet(), 0);
  single->Interval = 10;  // the whole sheet is one frame
  pane_->RPData()->AddItem("", single);
  pane_->Format();
  EXPECT_EQ(single->Animator, nullptr);
  EXPECT_TRUE(timer_.Starts.empty());
}

}  // namespace
}  // namespace tk
