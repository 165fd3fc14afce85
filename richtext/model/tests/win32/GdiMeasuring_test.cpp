// Measuring and character placement through the real GDI calls of a memory device context.
#include <gtest/gtest.h>

#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/GdiTextMeasurer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

// Owns the bitmap behind the device context. The fixture has to outlive the measurer and placer
// built on Dc(), so the tests declare it first.
struct TDcFixture {
  TOwned<TBitmap> Bitmap{Create<TBitmap>()};
  HDC Dc() {
    Bitmap->SetSize(8, 8);
    Bitmap->Canvas()->Font()->SetName("Arial");
    Bitmap->Canvas()->Font()->SetSize(12);
    return Bitmap->Canvas()->Handle();
  }
};

TEST(GdiMeasuring, ZeroWidthSpaceMeasuresAsNothing) {
  TDcFixture f;
  TRPGdiTextMeasurer m(f.Dc());
  const AnsiString withZw = WideToRawUnicode(u"a\u200Bb"), plain = WideToRawUnicode(u"ab");
  EXPECT_EQ(GetItemTextWidth(withZw, m, rpUnicodeOption), GetItemTextWidth(plain, m, rpUnicodeOption));
  // One slot per character, holding the width up to and including it. Slot 2 of the longer text
  // and slot 1 of the shorter both end at "b", so they must match.
  Longint a[3] = {}, b[2] = {};
  MeasureItemTextFit(m, withZw, 1000, rpUnicodeOption, a);
  MeasureItemTextFit(m, plain, 1000, rpUnicodeOption, b);
  EXPECT_EQ(a[2], b[1]);
  const Longint width = b[1];
  // At exactly the full width all three characters fit. One pixel less loses the "b" but keeps the
  // zero-width space, which gives 2.
  EXPECT_EQ(MeasureItemTextFit(m, withZw, width, rpUnicodeOption, nullptr), 3);
  EXPECT_EQ(MeasureItemTextFit(m, withZw, width - 1, rpUnicodeOption, nullptr), 2);
}

TEST(GdiMeasuring, AnsiAndWideAgree) {
  TDcFixture f;
  TRPGdiTextMeasurer m(f.Dc());
  EXPECT_EQ(GetItemTextWidth("Hello", m, 0),
            GetItemTextWidth(WideToRawUnicode(u"Hello"), m, rpUnicodeOption));
  // Two measurements that both failed with 0 would agree too, so the width must also be positive.
  EXPECT_GT(GetItemTextWidth("Hello", m, 0), 0);
}

TEST(GdiMeasuring, PositionsOfLeftToRightText) {
  TDcFixture f;
  HDC dc = f.Dc();
  TRPGdiTextMeasurer m(dc);
  TRPGdiCharPlacer placer(dc);
  const AnsiString text = WideToRawUnicode(u"abc");
  const Longint width = GetItemTextWidth(text, m, rpUnicodeOption);
  std::vector<Longint> pos;
  ASSERT_TRUE(GetCharPositions(placer, text, pos, rpUnicodeOption, width));
  // Three characters give four positions: the start of each and one for the end.
  ASSERT_EQ(pos.size(), 4u);
  EXPECT_EQ(pos[0], 0);
  EXPECT_EQ(pos[3], width + 1);  // one pixel beyond the right edge of the last character
  EXPECT_LT(pos[1], pos[2]);
  // The width passed in has to agree with the placement. Five pixels too many make the call return
  // false, so callers need another way to place the characters then.
  EXPECT_FALSE(GetCharPositions(placer, text, pos, rpUnicodeOption, width + 5));
}

}  // namespace
}  // namespace tk
