// GIF pictures in documents, without sleeping: frames follow in file order, each for its own delay (or
// the item's interval), composed on the picture's screen, and every pass starts on a clear screen.
#include "richtext/layout/GIFAnimator.h"

#include <gtest/gtest.h>

#include <vector>

#include "codecs/gif/GIFExtensions.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFSubImage.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/imaging/ImageBuffer.h"

namespace tk {
namespace {

class TFakeTimer : public TRPAnimationTimer {
 public:
  std::vector<Longint> Starts;  // -1 for a stop
  void Start(Longint interval) override { Starts.push_back(interval); }
  void Stop() override { Starts.push_back(-1); }
};

// Colour table entries: 0 red, 1 green, 2 blue.
constexpr Cardinal kColors[] = {0x0000FF, 0x00FF00, 0xFF0000};

// A 4 x 2 picture: frame 0 red on the left half, frame 1 green on the right half, frame 2 blue in the
// top-left pixel, with delays of 5, none and 1 hundredths.
struct TThreeFrames {
  TGIFPictureCore Picture;
  TThreeFrames() {
    for (Cardinal c : kColors) Picture.GlobalColorTable()->Add(c);
    Add(0, 0, 2, 2, 0, 5);
    Add(2, 0, 2, 2, 1, 0);
    Add(0, 0, 1, 1, 2, 1);
    Picture.FitScreenToFrames();
  }
  void Add(int left, int top, int w, int h, Byte index, Word delay) {
    auto* frame = Create<TGIFSubImage>(&Picture);
    Picture.Frames->Add(frame);
    frame->SetFrameBounds(left, top, w, h);
    std::fill(frame->PixelData.begin(), frame->PixelData.end(), index);
    auto* gce = Create<TGIFGraphicControlExtension>(frame);
    frame->ExtensionList->Add(gce);
    gce->SetDelay(delay);
    gce->SetDisposalMethod(dpKeep);
  }
};

// The red, green, blue and alpha of a screen pixel as one number (0xAARRGGBB).
Cardinal PixelAt(const TImageBuffer& screen, int x, int y) {
  const Byte* p = screen.Pixel(x, y);
  return Cardinal{p[3]} << 24 | Cardinal{p[0]} << 16 | Cardinal{p[1]} << 8 | p[2];
}

constexpr Cardinal kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;

TEST(GIFAnimator, FramesPlayInOrderWithTheirOwnDelays) {
  TThreeFrames gif;
  auto item = Own(Create<TRPGraphicItemInfo>(nullptr));
  auto animator = Own(Create<TRPGIFAnimator>(nullptr, item.get(), &gif.Picture));
  ASSERT_EQ(animator->GetFrameCount(), 3);
  // 5 hundredths; none: the codec's fallback; 1: raised to the codec's shortest.
  EXPECT_EQ(animator->FrameDelay(0), 50);
  EXPECT_EQ(animator->FrameDelay(1), 100);
  EXPECT_EQ(animator->FrameDelay(2), 30);

  TFakeTimer timer;
  TRPAnimatorList list(&timer);
  TRPAnimator* a = animator.get();
  list.Add(a);
  struct Step {
    int frame;
    Cardinal left, right, topLeft;  // screen pixels (1, 1), (3, 1) and (0, 0)
  };
  const Step steps[] = {
      {0, kRed, kClear, kRed}, {1, kRed, kGreen, kRed}, {2, kRed, kGreen, kBlue},
      {0, kRed, kClear, kRed}, {1, kRed, kGreen, kRed},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (i > 0) list.Tick();
    const Step& s = steps[i];
    EXPECT_EQ(animator->FrameIndex, s.frame) << "step " << i;
    EXPECT_EQ(PixelAt(animator->Screen(), 1, 1), s.left) << "step " << i;
    EXPECT_EQ(PixelAt(animator->Screen(), 3, 1), s.right) << "step " << i << ": each pass starts clear";
    EXPECT_EQ(PixelAt(animator->Screen(), 0, 0), s.topLeft) << "step " << i;
  }
  // The timer follows the delay of the frame shown.
  EXPECT_EQ(timer.Starts, (std::vector<Longint>{50, 100, 30, 50, 100}));
}

TEST(GIFAnimator, TheItemsIntervalOverridesTheFramesDelays) {
  TThreeFrames gif;
  auto item = Own(Create<TRPGraphicItemInfo>(nullptr));
  item->Interval = 7;
  auto animator = Own(Create<TRPGIFAnimator>(nullptr, item.get(), &gif.Picture));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(animator->FrameDelay(i), 70);
  item->Interval = 2147483647;  // from a document: must not overflow
  EXPECT_EQ(animator->FrameDelay(0), TRPAnimatorList::NoInterval / 10 * 10);
}

TEST(GIFAnimator, OnlyMultiFramePicturesInAnimatingDocumentsGetAnimators) {
  TThreeFrames gif;
  auto item = Own(Create<TRPGraphicItemInfo>(nullptr));
  // A document that is not laid out in a viewer does not animate.
  UpdateGIFAnimator(item.get(), nullptr, &gif.Picture);
  EXPECT_EQ(item->Animator, nullptr);
  TGIFPictureCore still;
  still.GlobalColorTable()->Add(0);
  auto* frame = Create<TGIFSubImage>(&still);
  still.Frames->Add(frame);
  frame->SetFrameBounds(0, 0, 1, 1);
  item->Animator.reset(Create<TRPGIFAnimator>(nullptr, item.get(), &still));
  UpdateGIFAnimator(item.get(), nullptr, &still);
  EXPECT_EQ(item->Animator, nullptr) << "a one-frame picture loses its animator";
}

}  // namespace
}  // namespace tk
