// What the busy animation must be wherever it is read from (the file our encoder wrote at build time, or
// the resource library): an endlessly looping GIF of several timed frames on a transparent background,
// each showing something else.
#pragma once

#include <gtest/gtest.h>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"

namespace app_test {

inline void ExpectBusyAnimation(tk::TStream* stream) {
  using namespace tk;
  TGIFPictureCore picture;
  gif_test::TWarnings warnings;
  warnings.Attach(picture);
  picture.ReadStream(stream);
  EXPECT_TRUE(warnings.texts.empty()) << warnings.texts.front();
  ASSERT_GT(picture.Frames->Count(), 1);
  EXPECT_GE(picture.ScreenWidth(), 16);
  EXPECT_GE(picture.ScreenHeight(), 16);

  // The loop extension comes with the first frame and repeats for ever.
  TGIFAppExtNSLoop* loop = nullptr;
  TGIFExtensionList* first = picture.Frames->Frame(0)->ExtensionList.get();
  for (int i = 0; i < first->Count(); ++i)
    if (!loop) loop = dynamic_cast<TGIFAppExtNSLoop*>(first->Extension(i));
  ASSERT_NE(loop, nullptr) << "no loop extension";
  EXPECT_EQ(loop->LoopCount, 0);

  // Every frame shows the same ring of dots (as many opaque pixels) in other colours than the one before.
  TGIFComposer composer(&picture);
  std::vector<Byte> previous;
  long ring = -1;
  for (int i = 0; i < picture.Frames->Count(); ++i) {
    TGIFSubImage* frame = picture.Frames->Frame(i);
    ASSERT_NE(frame->GraphicControlExtension, nullptr) << "frame " << i;
    EXPECT_GT(frame->GraphicControlExtension->DelayHundredths(), 0) << "frame " << i;
    EXPECT_TRUE(frame->HasTransparency) << "frame " << i;
    const TImageBuffer& screen = composer.ComposeNext();
    for (auto [x, y] : {std::pair{0, 0}, {screen.Width - 1, 0}, {0, screen.Height - 1}})
      EXPECT_EQ(screen.Pixel(x, y)[3], 0) << "frame " << i << ": the corners are background";
    long opaque = 0;
    for (size_t k = 3; k < screen.Pixels.size(); k += 4) opaque += screen.Pixels[k] != 0;
    EXPECT_GT(opaque, 0) << "frame " << i;
    if (ring >= 0) {
      EXPECT_EQ(opaque, ring) << "frame " << i;
    }
    ring = opaque;
    EXPECT_NE(screen.Pixels, previous) << "frame " << i << " shows what the one before showed";
    previous = screen.Pixels;
  }
}

}  // namespace app_test
