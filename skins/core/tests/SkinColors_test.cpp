// The skin painters' colour arithmetic on hand-worked values: mixing keeps the first colour's high byte,
// hue turns keep grey and whole turns, saturation -100 is grey.
#include "skins/core/SkinColors.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(SkinColors, MixColorsWeighsTheFirst) {
  EXPECT_EQ(Cardinal(MixColors(TColor(0x12345678), TColor(0x00ABCDEF), 1)), 0x12345678u);
  EXPECT_EQ(Cardinal(MixColors(TColor(0x12345678), TColor(0x00ABCDEF), 0)), 0x12ABCDEFu);
  // 0.5 * 0x10 + 0.5 * 0x21 = 24.5, rounded to even; 0.5 * 0xFF = 127.5 rounds to 128.
  EXPECT_EQ(Cardinal(MixColors(TColor(0x000010FF), TColor(0x00002100), 0.5)), 0x00001880u);
}

TEST(SkinColors, HueTurns) {
  struct Row {
    const char* name;
    int degrees;
    Cardinal pixel, result;
  };
  const Row rows[] = {
      {"grey is unchanged", 77, 0x80808080u, 0x80808080u},
      {"black is unchanged", 77, 0xFF000000u, 0xFF000000u},
      {"a whole turn is unchanged", 360, 0x11C86400u, 0x11C86400u},
      {"red by 120 is green", 120, 0xFFFF0000u, 0xFF00FF00u},
      {"red by 240 is blue", 240, 0x00FF0000u, 0x000000FFu},
      {"a negative turn goes back", -120, 0xFFFF0000u, 0xFF0000FFu},
      {"half way between sectors", 30, 0xFFFF0000u, 0xFFFF8000u},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(ChangePixelHue(r.degrees, r.pixel), r.result); });
  EXPECT_EQ(ChangeColorHue(120, clRed), clLime);
  EXPECT_EQ(ChangeColorHue(0, TColor(0x1FFFFFFF)), TColor(0x1FFFFFFF));
}

TEST(SkinColors, SaturationMovesFromTheAverage) {
  const TColor c = TColor(0x003C140A);  // red 10, green 20, blue 60: average 30
  EXPECT_EQ(ChangeColorSaturation(-100, c), TColor(0x001E1E1E));
  EXPECT_EQ(ChangeColorSaturation(0, c), c);
  EXPECT_EQ(ChangeColorSaturation(100, c), TColor(0x005A0A00));  // red clamped at 0
  EXPECT_EQ(ApplySaturation(c, 0), c);
  EXPECT_EQ(Cardinal(ChangeColorSaturation(-100, TColor(0x7F0000FF))), 0x7F555555u);
  EXPECT_EQ(SwapRB(0x11223344u), 0x11443322u);
}

}  // namespace
}  // namespace tk
