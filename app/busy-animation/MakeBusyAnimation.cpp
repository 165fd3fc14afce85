// zelmo_busy_animation: draws the busy indicator the program shows while a translation runs (a ring of
// dots with one dark dot going round and a fading tail behind it) and writes it as an endlessly looping
// animated GIF. Runs on the machine that builds. Usage: zelmo_busy_animation <output.gif>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace {

using namespace tk;

constexpr int kSize = 32;         // the frame is kSize x kSize pixels
constexpr int kDots = 12;         // dots on the ring, and frames: the dark dot moves one dot per frame
constexpr double kRing = 11.0;    // radius of the ring through the dots' centres
constexpr double kDot = 2.3;      // radius of one dot
constexpr Word kDelay = 8;        // hundredths of a second per frame
constexpr Byte kTransparent = 0;  // colour index of the background

// The colour of a dot `age` steps behind the dark one: from a deep blue to a pale grey-blue.
TGIFColor DotColor(int age) {
  const double t = static_cast<double>(age) / (kDots - 1);
  const auto mix = [t](int from, int to) { return static_cast<Byte>(std::lround(from + (to - from) * t)); };
  return {mix(24, 214), mix(82, 222), mix(196, 236)};
}

// Frame `step`: dot i of the ring gets colour index 1 + its age behind the dark dot.
void DrawFrame(TGIFSubImage* frame, int step) {
  frame->SetFrameBounds(0, 0, kSize, kSize);
  constexpr double centre = (kSize - 1) / 2.0;
  for (int dot = 0; dot < kDots; ++dot) {
    // Clockwise from the top.
    const double angle = 2 * std::numbers::pi * dot / kDots;
    const double cx = centre + kRing * std::sin(angle);
    const double cy = centre - kRing * std::cos(angle);
    const Byte index = static_cast<Byte>(1 + (step - dot + kDots) % kDots);
    for (int y = 0; y < kSize; ++y) {
      Byte* row = frame->PixelRow(y);
      for (int x = 0; x < kSize; ++x)
        if (std::hypot(x - cx, y - cy) <= kDot) row[x] = index;
    }
  }
}

void BuildAnimation(TGIFPictureCore& picture) {
  TGIFGlobalColorMap* colors = picture.GlobalColorTable();
  colors->Add(GIFColorValue({255, 255, 255}));  // the transparent background
  for (int age = 0; age < kDots; ++age) colors->Add(GIFColorValue(DotColor(age)));
  picture.HeaderItem->ScreenDescriptor.BackgroundColorIndex = kTransparent;

  for (int step = 0; step < kDots; ++step) {
    auto* frame = Create<TGIFSubImage>(&picture);
    picture.Frames->Add(frame);
    if (step == 0) {
      // The loop extension goes before the first image; its count 0 repeats for ever.
      auto* loop = Create<TGIFAppExtNSLoop>(frame);
      frame->ExtensionList->Add(loop);
      loop->LoopCount = 0;
    }
    auto* control = Create<TGIFGraphicControlExtension>(frame);
    frame->ExtensionList->Add(control);
    control->SetDelay(kDelay);
    // Every frame is drawn whole on a cleared screen, so the dots of the one before must not show through.
    control->SetDisposalMethod(dpRestoreBackground);
    control->SetTransparent(true);
    control->SetTransparentIndex(kTransparent);
    DrawFrame(frame, step);
  }
  picture.FitScreenToFrames();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zelmo_busy_animation <output.gif>\n");
    return 2;
  }
  try {
    tk::TUnitScope units;
    tk::TGIFPictureCore picture;
    BuildAnimation(picture);
    tk::TMemoryStream output;
    picture.WriteStream(&output);
    output.SaveToFile(tk::AnsiString(argv[1]));
  } catch (const tk::Exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.Message.c_str());
    return 1;
  }
  return 0;
}
