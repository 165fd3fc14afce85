// Blended and contoured text by geometry alone (Wine's fonts differ from Windows' in their pixels): where
// the text lands, what it leaves, and how far a contour reaches.
#include "skins/core/win32/TextBlending.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skins/core/win32/SkinGraphics.h"

namespace tk {
namespace {

constexpr Cardinal kWhite = 0xFFFFFFFFu;
constexpr UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

TOwned<TBitmap> WhiteBitmap() {
  auto bmp = CreateBmp32(80, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) WritePixel32(bmp.get(), x, y, kWhite);
  return bmp;
}

// The bounds of the pixels that are no longer white, each of which must be opaque; empty when none.
TRect Painted(TBitmap* bmp) {
  TRect r{bmp->Width(), bmp->Height(), 0, 0};
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) {
      const Cardinal p = ReadPixel32(bmp, x, y);
      if (p == kWhite) continue;
      EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
      r = TRect{std::min<Longint>(r.Left, x), std::min<Longint>(r.Top, y), std::max<Longint>(r.Right, x + 1),
                std::max<Longint>(r.Bottom, y + 1)};
    }
  return r.Left < r.Right ? r : TRect();
}

TEST(TextBlending, TextLandsInsideItsRectangleAndIsCutAtTheEdges) {
  auto bmp = WhiteBitmap();
  DrawTextBlended(bmp.get(), u"Wg", clBlack, kFormat, TRect{10, 8, 70, 34});
  const TRect inside = Painted(bmp.get());
  ASSERT_FALSE(IsRectEmpty(inside));
  EXPECT_GE(inside.Left, 10);
  EXPECT_GE(inside.Top, 8);
  EXPECT_LE(inside.Right, 70);
  EXPECT_LE(inside.Bottom, 34);
  // Moved up and left past the bitmap's corner, the same text is cut there, one-for-one.
  auto cut = WhiteBitmap();
  DrawTextBlended(cut.get(), u"Wg", clBlack, kFormat, TRect{10 - 12, 8 - 10, 70 - 12, 34 - 10});
  const TRect shifted = Painted(cut.get());
  EXPECT_EQ(shifted.Right, inside.Right - 12);
  EXPECT_EQ(shifted.Bottom, inside.Bottom - 10);
  EXPECT_EQ(shifted.Left, std::max<Longint>(inside.Left - 12, 0));
  EXPECT_EQ(shifted.Top, std::max<Longint>(inside.Top - 10, 0));
}

TEST(TextBlending, ContourReachesOnePixelOnEachSideThatHasAColour) {
  const TRect r{20, 10, 70, 34};
  auto plain = WhiteBitmap();
  DrawTextContoured(plain.get(), u"Wg", /*contoured=*/true, kFormat, TsContourColors{clBlack}, r);
  const TRect text = Painted(plain.get());
  ASSERT_FALSE(IsRectEmpty(text));
  auto ringed = WhiteBitmap();
  DrawTextContoured(ringed.get(), u"Wg", true, kFormat,
                    TsContourColors{clBlack, clRed, clLime, clBlue, clNavy}, r);
  EXPECT_EQ(Painted(ringed.get()), (TRect{text.Left - 1, text.Top - 1, text.Right + 1, text.Bottom + 1}));
  auto noLeft = WhiteBitmap();
  DrawTextContoured(noLeft.get(), u"Wg", true, kFormat, TsContourColors{clBlack, -1, clLime, clBlue, clNavy},
                    r);
  EXPECT_EQ(Painted(noLeft.get()).Left, text.Left);
  auto notContoured = WhiteBitmap();
  DrawTextContoured(notContoured.get(), u"Wg", false, kFormat,
                    TsContourColors{clBlack, clRed, clLime, clBlue, clNavy}, r);
  EXPECT_EQ(Painted(notContoured.get()), text);
  auto empty = WhiteBitmap();
  DrawTextContoured(empty.get(), u"", true, kFormat, TsContourColors{clBlack, clRed, clLime, clBlue, clNavy},
                    r);
  EXPECT_TRUE(IsRectEmpty(Painted(empty.get())));
}

}  // namespace
}  // namespace tk
