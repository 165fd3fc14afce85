// Dithered rendering and masks: frames dithered to the 216-colour cube keep ImageMagick's transparency and,
// block by block, its colours on average; masks make a frame's pixels transparent through a new entry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "codecs/gif/ColorReduction.h"
#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"

using namespace tk;
using namespace gif_test;

namespace {

bool InCube(const Byte* p) { return p[0] % 51 == 0 && p[1] % 51 == 0 && p[2] % 51 == 0; }

// The largest difference of a channel's mean between `got` and `want` (RGBA, `w` wide) over blocks of
// `size` x `size` pixels, counting only the pixels opaque in both.
double WorstBlockMeanError(const TImageBuffer& got, const Byte* want, int w, int h, int size) {
  double worst = 0;
  for (int by = 0; by + size <= h; by += size)
    for (int bx = 0; bx + size <= w; bx += size) {
      double sum[3] = {}, ref[3] = {};
      int n = 0;
      for (int y = by; y < by + size; ++y)
        for (int x = bx; x < bx + size; ++x) {
          const Byte* p = got.Pixel(x, y);
          const Byte* q =
              want + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
          if (p[3] == 0 || q[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += p[c], ref[c] += q[c];
          ++n;
        }
      if (n < size * size / 2) continue;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(sum[c] - ref[c]) / n);
    }
  return worst;
}

// One frame of w x h filled with `fill` from a local table of `colors`.
TGIFSubImage* AddFrame(TGIFPictureCore& p, int w, int h, std::initializer_list<Cardinal> colors, Byte fill) {
  auto* frame = Create<TGIFSubImage>(&p);
  p.Frames->Add(frame);
  frame->SetFrameBounds(0, 0, w, h);
  for (Cardinal c : colors) frame->ColorTable->Add(c);
  std::fill(frame->PixelData.begin(), frame->PixelData.end(), fill);
  return frame;
}

}  // namespace

TEST(GIFDither, FixturesKeepTheirTransparencyAndTheirColoursOnAverage) {
  for (const char* name : {"gradient", "transparent", "colors16"}) {
    TGIFPictureCore picture;
    LoadBytes(picture, ReadFile(FixturePath(std::string(name) + ".gif")));
    const Bytes want = ReadFile(FixturePath(std::string(name) + ".rgba"));
    TGIFSubImage* frame = picture.Frames->Frame(0);
    const int w = frame->Width(), h = frame->Height();
    ASSERT_EQ(want.size(), size_t(w) * size_t(h) * 4) << name;
    TImageBuffer out;
    RenderFrameDithered(frame, out);
    std::set<int> levels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Byte* p = out.Pixel(x, y);
        const Byte* q = want.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        ASSERT_EQ(p[3], q[3]) << name << " at " << x << "," << y;
        ASSERT_TRUE(InCube(p)) << name << " at " << x << "," << y;
        if (p[3]) levels.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    // Error diffusion mixes neighbouring cube colours so that small areas keep the source's colour.
    EXPECT_LT(WorstBlockMeanError(out, want.data(), w, h, 8), 8.0) << name;
    EXPECT_GT(levels.size(), 2u) << name;
  }
}

TEST(GIFDither, AFlatColourBetweenCubeLevelsMixesTheTwoNearest) {
  TGIFPictureCore picture;
  TGIFSubImage* frame = AddFrame(picture, 40, 40, {0x0A64C8 /* blue 10, green 100, red 200 */}, 0);
  TImageBuffer out;
  RenderFrameDithered(frame, out);
  double sum[3] = {};
  std::set<int> reds;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const Byte* p = out.Pixel(x, y);
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      reds.insert(p[0]);
    }
  EXPECT_NEAR(sum[0] / 1600, 200, 1.5);
  EXPECT_NEAR(sum[1] / 1600, 100, 1.5);
  EXPECT_NEAR(sum[2] / 1600, 10, 1.5);
  EXPECT_EQ(reds, (std::set<int>{153, 204}));
}

TEST(GIFDither, TransparentPixelsHoldTheFillColourWhenDrawnOpaque) {
  TGIFPictureCore picture;
  TGIFSubImage* frame = AddFrame(picture, 4, 2, {0xFFFFFF, 0x0000FF}, 0);
  frame->PixelData[1] = 1;
  auto* gce = Create<TGIFGraphicControlExtension>(frame);
  frame->ExtensionList->Add(gce);
  gce->SetTransparent(true);
  gce->GCExtension.TransparentColorIndex = 0;  // white
  TImageBuffer masked, opaque;
  RenderFrameDithered(frame, masked, true);
  RenderFrameDithered(frame, opaque, false);
  // White's fill index is clamped to the cube's last entry, white itself.
  EXPECT_EQ(std::vector<Byte>(opaque.Pixel(0, 0), opaque.Pixel(0, 0) + 4),
            (std::vector<Byte>{255, 255, 255, 255}));
  EXPECT_EQ(masked.Pixel(0, 0)[3], 0);
  EXPECT_EQ(std::vector<Byte>(masked.Pixel(1, 0), masked.Pixel(1, 0) + 4),
            (std::vector<Byte>{255, 0, 0, 255}));
}

TEST(GIFDither, ThePictureDithersAsItsOptionsAndTheDisplaySay) {
  struct Case {
    Word Options;
    bool PaletteDisplay, Dithers;
  };
  const Case cases[] = {{poDither, false, true},
                        {poDither | poAutoDither, false, false},
                        {poDither | poAutoDither, true, true},
                        {poAutoDither, true, false},
                        {0, true, false}};
  const bool saved = TGIFPictureCore::PaletteDisplay;
  for (const Case& c : cases) {
    TGIFPictureCore picture;
    picture.DrawOptions = c.Options;
    TGIFPictureCore::PaletteDisplay = c.PaletteDisplay;
    EXPECT_EQ(picture.DoDither(), c.Dithers) << c.Options << " " << c.PaletteDisplay;
  }
  TGIFPictureCore::PaletteDisplay = saved;
}

TEST(GIFDither, ADitheringPictureComposesItsAnimationFromCubeColours) {
  TGIFPictureCore picture;
  LoadBytes(picture, ReadFile(FixturePath("disposals.gif")));
  const Bytes want = ReadFile(FixturePath("disposals.rgba"));
  picture.DrawOptions = poDither;
  TGIFComposer composer(&picture);
  const size_t frameBytes = size_t(picture.ScreenWidth()) * size_t(picture.ScreenHeight()) * 4;
  for (int i = 0; i < picture.Frames->Count(); ++i) {
    const TImageBuffer& screen = composer.ComposeNext();
    ASSERT_LE((i + 1) * frameBytes, want.size());
    for (size_t at = 0; at < frameBytes; at += 4) {
      ASSERT_EQ(screen.Pixels[at + 3], want[i * frameBytes + at + 3]) << "frame " << i << " pixel " << at / 4;
      if (screen.Pixels[at + 3]) {
        ASSERT_TRUE(InCube(&screen.Pixels[at])) << "frame " << i;
      }
    }
  }
}

TEST(GIFMask, MaskedPixelsBecomeANewTransparentEntry) {
  struct Case {
    const char* Name;
    int TableSize;  // local entries, 0: the global table only
    bool AnyMasked;
    bool Applied;
  };
  const Case cases[] = {{"two colours, some masked", 2, true, true},
                        {"nothing masked leaves the table", 2, false, false},
                        {"a full table has no room", 256, true, false},
                        {"no local table", 0, true, false}};
  for (const Case& c : cases) {
    TGIFPictureCore picture;
    picture.GlobalColorTable()->Add(0x123456);
    TGIFSubImage* frame = AddFrame(picture, 16, 16, {}, 0);
    for (int i = 0; i < c.TableSize; ++i) frame->ColorTable->Add(Cardinal(i) * 0x010101);
    // Every entry is used (sorting drops unused ones).
    for (size_t i = 0; i < frame->PixelData.size(); ++i)
      frame->PixelData[i] = c.TableSize ? Byte(i % size_t(c.TableSize)) : Byte(0);
    TImageBuffer before, after;
    RenderFrame(frame, before);
    const int countBefore = frame->ColorTable->Count;
    // Column 2 of every row but row 1 is masked.
    std::vector<Byte> row(16), masked(16);
    masked[2] = c.AnyMasked ? 0xFF : 0;
    ApplyMaskRows(frame, [&](int y) { return (y == 1 ? row : masked).data(); });
    if (!c.Applied) {
      EXPECT_FALSE(frame->HasTransparency) << c.Name;
      EXPECT_EQ(frame->ColorTable->Count, countBefore) << c.Name;
      // Sorting the table may renumber the entries, never what the frame shows.
      RenderFrame(frame, after);
      EXPECT_EQ(after.Pixels, before.Pixels) << c.Name;
      continue;
    }
    ASSERT_TRUE(frame->HasTransparency) << c.Name;
    ASSERT_NE(frame->GraphicControlExtension, nullptr) << c.Name;
    const Byte t = frame->GraphicControlExtension->TransparentIndex();
    EXPECT_EQ(t, 2) << c.Name;
    EXPECT_EQ(frame->ColorTable->Count, 3) << c.Name;
    EXPECT_EQ(frame->ColorTable->ColorAt(t), 0u) << c.Name;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool transparent = y != 1 && x == 2;
        EXPECT_EQ(frame->PixelAt(x, y) == t, transparent) << c.Name << " at " << x << "," << y;
      }
    // What the frame shows elsewhere is unchanged by the sorting of the table.
    TImageBuffer out;
    RenderFrame(frame, out);
    EXPECT_EQ(out.Pixel(2, 0)[3], 0);
    EXPECT_EQ(out.Pixel(2, 1)[3], 255);
  }
}

namespace {

// Records the progress of rendering, and aborts it at a chosen report.
class TProgressPicture : public TGIFPictureCore {
 public:
  void ReportProgress(TGIFProgressStage stage, Byte percent, bool, std::string_view msg) override {
    reports.push_back({stage, percent});
    EXPECT_EQ(msg, "Rendering...");
    if (static_cast<int>(reports.size()) == abortAt) throw EAbort("stop");
  }
  std::vector<std::pair<TGIFProgressStage, int>> reports;
  int abortAt = -1;
};

}  // namespace

TEST(GIFRenderingProgress, EveryThirtySecondRowIsReportedAndAnAbortLeavesNothingRendered) {
  using enum TGIFProgressStage;
  for (const Word options : {Word(0), poDither}) {
    TProgressPicture picture;
    picture.DrawOptions = options;
    TGIFSubImage* frame = AddFrame(picture, 3, 70, {0x336699}, 0);
    TImageBuffer out;
    EXPECT_TRUE(RenderFrameForPicture(frame, out, true));
    EXPECT_EQ(picture.reports, (std::vector<std::pair<TGIFProgressStage, int>>{
                                   {Starting, 0}, {Running, 0}, {Running, 45}, {Running, 91}, {Ending, 100}}))
        << options;
    EXPECT_EQ(out.Height, 70);

    // Aborted at the second row report: nothing, the end reported as a failure, and no error passed on.
    picture.reports.clear();
    picture.abortAt = 3;
    EXPECT_FALSE(RenderFrameForPicture(frame, out, true));
    EXPECT_EQ(out.Width, 0);
    EXPECT_EQ(picture.reports.back(), std::make_pair(Ending, 0)) << options;
  }
}
