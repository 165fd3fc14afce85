// Benchmark: the skin painters' copy routines over a 200 x 30 area (a button's face) from a source with
// mask rows, beside a plain BitBlt and a StretchBlt of the same area between the same kind of bitmaps in the
// same run. Times are the best wall-clock time of several runs of many calls each; the ratio is the
// routine's time to BitBlt's.
#include <cstdio>
#include <functional>

#include "skins/core/win32/PixelRoutines.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/graphics/Canvas.h"

using namespace tk;

namespace {

constexpr int kWidth = 200, kHeight = 30, kCalls = 1000, kRuns = 7;

}  // namespace

int main() {
  // The image over its mask rows: varied colours with some pixels the key, masks of every weight.
  auto src = CreateBmp32(kWidth, 2 * kHeight);
  auto dst = CreateBmp32(kWidth, kHeight);
  auto behind = CreateBmp32(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      WritePixel32(src.get(), x, y, (x * y) % 7 == 3 ? 0x00FF00FFu : 0xFF000000u | Cardinal(x * 1291 + y));
      WritePixel32(src.get(), x, y + kHeight, Cardinal((x + y) % 256) * 0x010101u);
      WritePixel32(behind.get(), x, y, 0xFF336699u);
    }
  const TRect area{0, 0, kWidth, kHeight}, inclusive{0, 0, kWidth - 1, kHeight - 1};
  const TsBackgroundCache ready{behind.get(), 0, 0, clFuchsia, true}, colour{nullptr, 0, 0, 0x336699, false};
  HDC dstDC = dst->Canvas()->Handle(), srcDC = src->Canvas()->Handle();
  SetStretchBltMode(dstDC, COLORONCOLOR);
  const struct {
    const char* name;
    std::function<void()> copy;
  } contenders[] = {
      {"BitBlt", [&] { BitBlt(dstDC, 0, 0, kWidth, kHeight, srcDC, 0, 0, SRCCOPY); }},
      {"StretchBlt from half the size",
       [&] { StretchBlt(dstDC, 0, 0, kWidth, kHeight, srcDC, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY); }},
      {"CopyMaskedRect, ready cache, filling",
       [&] { CopyMaskedRect(area, area, dst.get(), src.get(), ready, true, kHeight); }},
      {"CopyMaskedRect, no cache",
       [&] { CopyMaskedRect(area, area, dst.get(), src.get(), colour, false, kHeight); }},
      {"CopyMaskedRectAlpha", [&] { CopyMaskedRectAlpha(area, area, dst.get(), src.get(), ready, kHeight); }},
      {"CopyTransparentRect, filling",
       [&] { CopyTransparentRect(dst.get(), src.get(), 0, 0, inclusive, clFuchsia, ready, true); }},
      {"CopyRectSkipColor", [&] { CopyRectSkipColor(dst.get(), src.get(), 0, 0, inclusive, clFuchsia); }},
      {"CopyGlyphMasked", [&] { CopyGlyphMasked(inclusive, inclusive, dst.get(), src.get(), 1, kHeight); }},
      {"CopyMasterRectOverBackground",
       [&] { CopyMasterRectOverBackground(area, area, dst.get(), src.get(), kHeight, ready); }},
      {"StretchMaskedRect, grown (GDI)",
       [&] {
         StretchMaskedRect(0, 0, kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2, dst.get(), src.get(),
                           kHeight, false);
       }},
      {"StretchMaskedRect, centre (resampled)",
       [&] {
         StretchMaskedRect(0, 0, kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2, dst.get(), src.get(),
                           kHeight, true);
       }},
  };
  double floor = 0;
  std::printf("%d x %d pixels, best of %d runs of %d calls, wall-clock time\n", kWidth, kHeight, kRuns,
              kCalls);
  for (const auto& c : contenders) {
    const double seconds = testsupport::BestWallSeconds(kRuns, [&] {
      for (int i = 0; i < kCalls; ++i) c.copy();
      GdiFlush();
    });
    const double micro = seconds / kCalls * 1e6;
    if (floor == 0) floor = micro;
    std::printf("%-40s %9.2f us  %7.1fx BitBlt\n", c.name, micro, micro / floor);
  }
  return 0;
}
