// The text glow by geometry and sums (Wine's fonts differ from Windows' in their pixels): the mask's size
// and margin, where its dark bytes lie, that the bitmap changes exactly under them, that a blur spreads
// the mask keeping its weight, and that a cached mask of the right size is used as it is.
#include "skins/core/win32/TextGlow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skins/core/win32/SkinGraphics.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Palette.h"

namespace tk {
namespace {

constexpr Cardinal kWhite = 0xFFFFFFFFu;
constexpr UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kMargin = 4;  // the mask's margin beyond the glow

TOwned<TBitmap> WhiteBitmap(int w = 120, int h = 60) {
  auto bmp = CreateBmp32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel32(bmp.get(), x, y, kWhite);
  return bmp;
}

Byte MaskAt(TBitmap* mask, int x, int y) { return static_cast<Byte*>(mask->ScanLine(y))[x]; }

// The bounds of the mask's bytes below 255 and their darkness (255 - v) summed.
struct TMaskInk {
  TRect Bounds{};
  long Darkness = 0;
};
TMaskInk InkOf(TBitmap* mask) {
  TMaskInk ink{TRect{mask->Width(), mask->Height(), 0, 0}, 0};
  for (int y = 0; y < mask->Height(); ++y)
    for (int x = 0; x < mask->Width(); ++x)
      if (const Byte v = MaskAt(mask, x, y); v != 255) {
        ink.Darkness += 255 - v;
        ink.Bounds =
            TRect{std::min<Longint>(ink.Bounds.Left, x), std::min<Longint>(ink.Bounds.Top, y),
                  std::max<Longint>(ink.Bounds.Right, x + 1), std::max<Longint>(ink.Bounds.Bottom, y + 1)};
      }
  return ink;
}

TEST(TextGlow, TheMaskHasItsMarginAndTheBitmapChangesExactlyUnderItsInk) {
  const TRect r{20, 10, 90, 40};
  struct TRow {
    const char* name;
    int glowSize;
    int margin;
  };
  // A glow of 255 takes a margin as far as the blur's kernel reaches (100 taps each side), not 255 pixels:
  // that made a mask of five times the pixels to blur, at every render.
  const TRow rows[] = {{"no glow: the text's own shape in a 4-pixel margin", 0, kMargin},
                       {"a glow of 3", 3, 3 + kMargin},
                       {"a glow of 255", 255, 100 + kMargin}};
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    auto bmp = WhiteBitmap();
    TOwned<TBitmap> mask;
    DrawTextGlow(bmp.get(), u"Wg", r, mask, clRed, row.glowSize, kGlowAllSides, kFormat);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->PixelFormat(), pf8bit);
    const int margin = row.margin;
    ASSERT_EQ(mask->Width(), r.Right - r.Left + 2 * margin);
    ASSERT_EQ(mask->Height(), r.Bottom - r.Top + 2 * margin);
    const TMaskInk ink = InkOf(mask.get());
    ASSERT_GT(ink.Darkness, 0);
    // The text sits at (margin, margin), thickened one pixel each way, and the blur reaches glowSize
    // pixels at most (its kernel is cut within about three radii, the margin keeps one ring white).
    const int reach = 1 + 3 * row.glowSize;
    EXPECT_GE(ink.Bounds.Left, std::max(margin - reach, 0));
    EXPECT_GE(ink.Bounds.Top, std::max(margin - reach, 0));
    EXPECT_LE(ink.Bounds.Right, std::min<Longint>(mask->Width(), margin + (r.Right - r.Left) + reach));
    EXPECT_LE(ink.Bounds.Bottom, std::min<Longint>(mask->Height(), margin + (r.Bottom - r.Top) + reach));
    if (row.glowSize == 0) {
      EXPECT_GE(ink.Bounds.Left, kMargin - 1);
      EXPECT_GE(ink.Bounds.Top, kMargin - 1);
    }
    if (row.glowSize == 255) {  // the blur's whole reach is inside the mask: a white ring is left
      EXPECT_GE(ink.Bounds.Left, 1);
      EXPECT_GE(ink.Bounds.Top, 1);
      EXPECT_LE(ink.Bounds.Right, mask->Width() - 1);
      EXPECT_LE(ink.Bounds.Bottom, mask->Height() - 1);
    }
    // The mask lies one pixel right of and below the text, `margin` beyond it; the bitmap changes where
    // and only where its bytes are below 255.
    const int left = r.Left + 1 - margin, top = r.Top + 1 - margin;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x) {
        const int i = x - left, j = y - top;
        const bool inked =
            i >= 0 && j >= 0 && i < mask->Width() && j < mask->Height() && MaskAt(mask.get(), i, j) != 255;
        ASSERT_EQ(ReadPixel32(bmp.get(), x, y) != kWhite, inked) << x << "," << y;
      }
  });
}

TEST(TextGlow, TheBlurSpreadsTheInkKeepingItsWeight) {
  const TRect r{20, 10, 90, 40};
  auto bmp = WhiteBitmap();
  TOwned<TBitmap> sharp, soft;
  DrawTextGlow(bmp.get(), u"Wg", r, sharp, clRed, 0, kGlowAllSides, kFormat);
  DrawTextGlow(bmp.get(), u"Wg", r, soft, clRed, 3, kGlowAllSides, kFormat);
  const TMaskInk a = InkOf(sharp.get()), b = InkOf(soft.get());
  // The soft mask is 3 pixels wider on each side; the same ink, blurred, reaches further out.
  const TRect sharpInSoft{a.Bounds.Left + 3, a.Bounds.Top + 3, a.Bounds.Right + 3, a.Bounds.Bottom + 3};
  EXPECT_LT(b.Bounds.Left, sharpInSoft.Left);
  EXPECT_LT(b.Bounds.Top, sharpInSoft.Top);
  EXPECT_GT(b.Bounds.Right, sharpInSoft.Right);
  EXPECT_GT(b.Bounds.Bottom, sharpInSoft.Bottom);
  // Each blurred byte is rounded twice: the darkness stays within a few percent.
  EXPECT_NEAR(double(b.Darkness), double(a.Darkness), 0.05 * a.Darkness);
}

TEST(TextGlow, AMaskOfTheRightSizeIsUsedAsItIsAndAnyOtherRemade) {
  const TRect r{20, 10, 90, 40};
  auto first = WhiteBitmap();
  TOwned<TBitmap> mask;
  DrawTextGlow(first.get(), u"Wg", r, mask, clRed, 2, kGlowAllSides, kFormat);
  TBitmap* const made = mask.get();
  // Whatever the cache holds is what the next call of the same size lays down, text or not: one dark byte.
  for (int y = 0; y < mask->Height(); ++y)
    std::fill_n(static_cast<Byte*>(mask->ScanLine(y)), mask->Width(), Byte(255));
  static_cast<Byte*>(mask->ScanLine(0))[0] = 0;
  auto second = WhiteBitmap();
  DrawTextGlow(second.get(), u"Other text", TRect{30, 12, 100, 42}, mask, clBlue, 2, kGlowAllSides, kFormat);
  EXPECT_EQ(mask.get(), made);
  const int left = 30 + 1 - (2 + kMargin), top = 12 + 1 - (2 + kMargin);
  for (int y = 0; y < second->Height(); ++y)
    for (int x = 0; x < second->Width(); ++x)
      ASSERT_EQ(ReadPixel32(second.get(), x, y), x == left && y == top ? 0xFF0000FFu : kWhite)
          << x << "," << y;
  // Another size renders again (no glow: the margin stays white).
  DrawTextGlow(second.get(), u"Wg", TRect{20, 10, 80, 40}, mask, clBlue, 0, kGlowAllSides, kFormat);
  EXPECT_EQ(mask->Width(), 60 + 2 * kMargin);
  EXPECT_EQ(MaskAt(mask.get(), 0, 0), 255);
  EXPECT_GT(InkOf(mask.get()).Darkness, 255);
  // A cache of the right size in another format is not read as a mask.
  auto wrong = CreateBmp32(70 + 2 * (2 + kMargin), 30 + 2 * (2 + kMargin));
  TOwned<TBitmap> cache = std::move(wrong);
  DrawTextGlow(second.get(), u"Wg", r, cache, clBlue, 2, kGlowAllSides, kFormat);
  EXPECT_EQ(cache->PixelFormat(), pf8bit);
  EXPECT_GT(InkOf(cache.get()).Darkness, 0);
}

TEST(TextGlow, AGlowPastTheBitmapsEdgesIsCut) {
  auto bmp = WhiteBitmap(40, 20);
  TOwned<TBitmap> mask;
  DrawTextGlow(bmp.get(), u"Wg", TRect{-10, -8, 30, 16}, mask, clRed, 4, kGlowAllSides, kFormat);
  bool changed = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) changed |= ReadPixel32(bmp.get(), x, y) != kWhite;
  EXPECT_TRUE(changed);
}

// A glow given a clip reaches nothing outside it, and inside lays what the unclipped glow lays: a small
// button's text rectangle keeps the glow off the rest of its face.
TEST(TextGlow, AClipKeepsTheGlowInsideIt) {
  const TRect r{20, 10, 90, 40};
  struct TRow {
    const char* name;
    TRect clip;
  };
  const TRow rows[] = {
      {"the text's rectangle", r},
      {"a part of it", TRect{30, 20, 60, 30}},
      {"a clip past the bitmap's edges", TRect{-20, -20, 60, 30}},
  };
  auto whole = WhiteBitmap();
  TOwned<TBitmap> wholeMask;
  DrawTextGlow(whole.get(), u"Wg", r, wholeMask, clRed, 3, kGlowAllSides, kFormat);
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    auto bmp = WhiteBitmap();
    TOwned<TBitmap> mask;
    DrawTextGlow(bmp.get(), u"Wg", r, mask, clRed, 3, kGlowAllSides, kFormat, &row.clip);
    int inked = 0;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x) {
        const bool inside =
            x >= row.clip.Left && x < row.clip.Right && y >= row.clip.Top && y < row.clip.Bottom;
        const Cardinal expected = inside ? ReadPixel32(whole.get(), x, y) : kWhite;
        ASSERT_EQ(ReadPixel32(bmp.get(), x, y), expected) << x << "," << y;
        inked += inside && expected != kWhite;
      }
    EXPECT_GT(inked, 0);
  });
}

TEST(BlurBitmap8, BlursEightBitImagesOnly) {
  // An impulse in a bottom-up 8-bit image spreads alike up and down, left and right.
  auto gray = Own(Create<TBitmap>());
  gray->SetPalette(CreateGreyPalette());
  gray->SetPixelFormat(pf8bit);
  gray->SetSize(21, 21);
  for (int y = 0; y < 21; ++y) std::fill_n(static_cast<Byte*>(gray->ScanLine(y)), 21, Byte(0));
  static_cast<Byte*>(gray->ScanLine(10))[10] = 255;
  BlurBitmap8(gray.get(), 2);
  long sum = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      sum += MaskAt(gray.get(), x, y);
      ASSERT_EQ(MaskAt(gray.get(), x, y), MaskAt(gray.get(), 20 - x, y)) << x << "," << y;
      ASSERT_EQ(MaskAt(gray.get(), x, y), MaskAt(gray.get(), x, 20 - y)) << x << "," << y;
    }
  EXPECT_LT(MaskAt(gray.get(), 10, 10), 255);
  EXPECT_GT(MaskAt(gray.get(), 10, 12), 0);
  EXPECT_NEAR(double(sum), 255.0, 40.0);
  // A 32-bit image is left alone.
  auto wide = WhiteBitmap(21, 21);
  WritePixel32(wide.get(), 10, 10, 0xFF000000u);
  BlurBitmap8(wide.get(), 2);
  EXPECT_EQ(ReadPixel32(wide.get(), 10, 10), 0xFF000000u);
  EXPECT_EQ(ReadPixel32(wide.get(), 10, 11), kWhite);
  BlurBitmap8(nullptr, 2);
}

}  // namespace
}  // namespace tk
