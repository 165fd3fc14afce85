// Benchmark: the skin painters' copy routines over a 200 x 30 area (a button's face) from a source with
// mask rows, beside a plain BitBlt and a StretchBlt of the same area between the same kind of bitmaps in the
// same run, and the nine-slice painter filling the same area from a button item (three 30 x 30 states,
// margins of 6) with mask rows, tiled and stretched, and without them. Times are the best wall-clock time of
// several runs of many calls each; the ratio is the routine's time to BitBlt's.
#include <cstdio>
#include <functional>

#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/graphics/Canvas.h"

using namespace tk;

namespace {

constexpr int kWidth = 200, kHeight = 30, kCalls = 1000, kRuns = 7;
constexpr int kState = 30, kStates = 3, kMargin = 6;

// A button item of `kStates` states of kState x kState over `maskRows` of their size (or none), its pixels
// like the copied source's.
TsMaskData ButtonItem(TBitmap* image, TsSkinManager* manager, bool maskRows, Word drawMode) {
  TsMaskData mask;
  mask.Bitmap = image;
  mask.SrcRect = TRect{0, 0, kStates * kState, maskRows ? 2 * kState : kState};
  mask.StateCount = kStates;
  mask.MaskKind = maskRows ? 1 : 0;
  mask.DrawMode = drawMode;
  mask.SkinManager = manager;
  mask.BorderLeft = mask.BorderTop = mask.BorderRight = mask.BorderBottom = kMargin;
  return mask;
}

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
  auto manager = Own(Create<TsSkinManager>(nullptr));
  auto button = CreateBmp32(kStates * kState, 2 * kState);
  for (int y = 0; y < 2 * kState; ++y)
    for (int x = 0; x < kStates * kState; ++x) WritePixel32(button.get(), x, y, ReadPixel32(src.get(), x, y));
  const TsMaskData tiled = ButtonItem(button.get(), manager.get(), true, 4),
                   stretched = ButtonItem(button.get(), manager.get(), true, 4 | 1),
                   opaque = ButtonItem(button.get(), manager.get(), false, 4);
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
      {"DrawSkinMask, button, tiled", [&] { DrawSkinMask(dst.get(), area, ready, tiled, 1, true); }},
      {"DrawSkinMask, button, stretched", [&] { DrawSkinMask(dst.get(), area, ready, stretched, 1, true); }},
      {"DrawSkinMask, button without mask rows",
       [&] { DrawSkinMask(dst.get(), area, ready, opaque, 1, true); }},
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
