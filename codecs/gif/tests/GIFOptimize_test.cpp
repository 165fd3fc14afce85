// Optimising multi-frame pictures: cropping and merging change the frames but not what the animation
// shows, and the clean-up's disposal reset needs a next frame that covers the frame completely.
#include <gtest/gtest.h>

#include <cstdlib>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"

using namespace tk;
using namespace gif_test;

namespace {

// Adds a frame of w x h with every pixel set to index `fill`, and a graphic control extension with
// a delay of 10. SetFrameBounds comes before the fill because it gives PixelData its size. A
// negative `transparent` leaves the frame without a transparent index.
TGIFSubImage* AddFrameAt(TGIFPictureCore& p, int left, int top, int w, int h, Byte fill, int transparent = -1,
                         Byte disposal = 0) {
  auto* frame = Create<TGIFSubImage>(&p);
  p.Frames->Add(frame);
  frame->SetFrameBounds(left, top, w, h);
  std::fill(frame->PixelData.begin(), frame->PixelData.end(), fill);
  auto* gce = Create<TGIFGraphicControlExtension>(frame);
  frame->ExtensionList->Add(gce);
  gce->SetDelay(10);
  gce->SetDisposalMethod(disposal);
  if (transparent >= 0) {
    gce->SetTransparent(true);
    gce->GCExtension.TransparentColorIndex = static_cast<Byte>(transparent);
  }
  return frame;
}

// Colours are 0xBBGGRR, so index 0 is red, 1 green, 2 blue and 3 white.
void Palette(TGIFPictureCore& p) {
  for (Cardinal c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu}) p.GlobalColorTable()->Add(c);
}

// Plays the animation from its first frame and returns the RGBA screen after each non-empty frame.
// Two pictures that show the same give equal lists, whatever their frames hold.
std::vector<std::vector<Byte>> Screens(TGIFPictureCore& p) {
  std::vector<std::vector<Byte>> screens;
  TGIFComposer composer(&p);
  for (int i = 0; i < p.Frames->Count(); ++i) {
    const TImageBuffer& s = composer.ComposeNext();
    // An empty frame is composed before it is skipped, so the composer stays in step with `i`.
    if (p.Frames->Frame(i)->IsEmpty()) continue;
    std::vector<Byte> pixels = s.Pixels;
    // Colour only counts where the pixel shows.
    for (size_t k = 0; k < pixels.size(); k += 4)
      if (pixels[k + 3] == 0) pixels[k] = pixels[k + 1] = pixels[k + 2] = 0;
    screens.push_back(pixels);
  }
  return screens;
}

}  // namespace

TEST(GIFOptimize, CropTransparent) {
  TGIFPictureCore p;
  Palette(p);
  TGIFSubImage* frame = AddFrameAt(p, 2, 1, 10, 10, 3, 3);
  // Row 4, column 3 is the one pixel that is not transparent. With the frame at (2, 1), cropping
  // must move it to left 2 + 3 = 5 and top 1 + 4 = 5.
  frame->PixelData[4 * 10 + 3] = 1;
  CropTransparent(frame);
  EXPECT_EQ(frame->Left(), 5);
  EXPECT_EQ(frame->Top(), 5);
  EXPECT_EQ(frame->Width(), 1);
  EXPECT_EQ(frame->Height(), 1);
  EXPECT_EQ(frame->PixelData, std::vector<Byte>{1});
  // With nothing visible to keep, cropping leaves an empty frame.
  TGIFSubImage* clear = AddFrameAt(p, 0, 0, 4, 4, 3, 3);
  CropTransparent(clear);
  EXPECT_TRUE(clear->IsEmpty());
}

TEST(GIFOptimize, DisposalResetNeedsTheNextFrameToCoverThisOne) {
  struct Case {
    const char* name;
    TRect next;
    Byte disposal;
  };
  // The first frame spans 1 to 9 both ways. A next frame of 2 to 6 leaves part of it uncovered, so
  // its disposal still shows and must stay; one of 0 to 12 hides it all, so the disposal can be
  // reset.
  for (const Case& c : {Case{"next frame inside", {2, 2, 6, 6}, dpRestoreBackground},
                        Case{"next frame covering", {0, 0, 12, 12}, dpUnspecified}}) {
    TGIFPictureCore p;
    Palette(p);
    AddFrameAt(p, 1, 1, 8, 8, 0, -1, dpRestoreBackground);
    AddFrameAt(p, c.next.Left, c.next.Top, c.next.Right - c.next.Left, c.next.Bottom - c.next.Top, 1);
    p.OptimizeFrames(opCleanup, rdNone);
    ASSERT_NE(p.Frames->Frame(0)->GraphicControlExtension, nullptr) << c.name;
    EXPECT_EQ(p.Frames->Frame(0)->GraphicControlExtension->DisposalMethod(), c.disposal) << c.name;
  }
}

TEST(GIFOptimize, MergingAndCroppingKeepWhatTheAnimationShows) {
  // A frame that repeats most of the previous one, then one identical to it.
  TGIFPictureCore p;
  Palette(p);
  AddFrameAt(p, 0, 0, 12, 12, 0);
  TGIFSubImage* second = AddFrameAt(p, 0, 0, 12, 12, 0);
  // The second frame differs from the first in columns 4 to 8 of rows 3 to 5, a block of 5 x 3,
  // which is the size expected after cropping.
  for (int y = 3; y < 6; ++y)
    for (int x = 4; x < 9; ++x) second->PixelData[static_cast<size_t>(y * 12 + x)] = 2;
  AddFrameAt(p, 0, 0, 12, 12, 0);
  // Taken before the call, since OptimizeFrames changes the picture's own frames.
  const auto before = Screens(p);
  p.OptimizeFrames(opMergeFrames | opCrop | opCleanup, rdNone);
  ASSERT_GE(p.Frames->Count(), 2);
  EXPECT_EQ(p.Frames->Frame(1)->Width(), 5);
  EXPECT_EQ(p.Frames->Frame(1)->Height(), 3);
  const auto after = Screens(p);
  // Optimising may leave fewer non-empty frames, so only the screens that remain are compared.
  ASSERT_LE(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(after[i] == before[i]) << "screen " << i;
}

TEST(GIFOptimize, ImageMagickAnimationsShowTheSameAfterOptimising) {
  const char* base = std::getenv("ZELMO_GIF_FIXTURES");
  for (const char* name : {"disposals", "previous", "loop7"}) {
    std::string path = std::string(base ? base : ".") + "/" + name + ".gif";
#ifdef _WIN32
    // An absolute Unix path has no drive letter; Wine maps Z: to the Unix root by default.
    if (path[0] == '/') path = "Z:" + path;
#endif
    TMemoryStream s;
    s.LoadFromFile(path);
    TGIFPictureCore p;
    p.ReadStream(&s);
    const auto before = Screens(p);
    p.OptimizeFrames(opMergeFrames | opCleanup | opSortColors, rdNone);
    // Here the number of screens must match too, as the whole lists are compared.
    EXPECT_TRUE(Screens(p) == before) << name;
  }
}

// Asking for colour reduction with rdNetscape changes no byte of the saved file, while rdPalette
// is refused with an error.
TEST(GIFOptimize, ReductionIsNotMadeHere) {
  TGIFPictureCore p;
  Palette(p);
  AddFrameAt(p, 0, 0, 2, 2, 1);
  AddFrameAt(p, 0, 0, 2, 2, 2);
  const auto before = SaveBytes(p);
  p.OptimizeFrames(opReduceColors, rdNetscape);
  EXPECT_EQ(SaveBytes(p), before);
  try {
    p.OptimizeFrames(opReduceColors, rdPalette);
    ADD_FAILURE() << "no error";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message, "Invalid reduction method");
  }
}
