// Gradient texts parsed into stops, and the vertical and horizontal bands painted from them, alone and with
// a tiled image over them: where each band starts and ends, its colours, and what the rectangle leaves.
#include "skins/core/Gradients.h"

#include <gtest/gtest.h>

#include "skins/core/SkinLoadError.h"
#include "skins/core/tests/TestPlanes.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

using testplanes::TTestPlane;

constexpr Cardinal kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
constexpr const char* kRedBlueBlueRed = "255;16711680;50;0;0;16711680;255;50;0;0";

TEST(Gradients, TextsParseIntoStopsOfFiveIntegers) {
  struct Row {
    const char* name;
    const char* text;
    TsGradArray stops;
  };
  const Row rows[] = {
      {"ten integers: red to blue, then blue to red",
       kRedBlueBlueRed,
       {{255, 16711680, 50, 0}, {16711680, 255, 50, 0}}},
      {"nine integers: one stop", "1;2;3;1;0;4;5;6;1", {{1, 2, 3, 1}}},
      {"empty: none", "", {}},
      {"percent limited, negative colours none", "-5;7;150;2;0;8;-1;-3;0;0", {{0, 7, 100, 2}, {8, 0, 0, 0}}},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TsGradArray grad{{9, 9, 9, 9}};
    ParseGradientData(row.text, grad);
    EXPECT_EQ(grad, row.stops);
  });
  TsGradArray grad;
  EXPECT_THROW(ParseGradientData("255;red;50;0;0", grad), EConvertError);
}

// Every paint walks a gradient's stops: a text of more than any skin holds ends the load, read no further
// than the bound (16 MiB of stops once became 838,850 of them, split into 4.2 million words first).
TEST(Gradients, AGradientHasAtMostItsBoundOfStops) {
  const auto stops = [](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += "255;16711680;50;0;0;";
    return text;
  };
  TsGradArray grad;
  ParseGradientData(stops(MaxGradientStops), grad);
  EXPECT_EQ(grad.size(), MaxGradientStops);
  EXPECT_THROW(ParseGradientData(stops(MaxGradientStops + 1), grad), ESkinLoadError);
  // Past the bound nothing more is read: a word that is no number there raises nothing else.
  EXPECT_THROW(ParseGradientData(stops(MaxGradientStops + 1) + "x;" + stops(1 << 16), grad), ESkinLoadError);
}

// The pixels of column x, top to bottom.
std::vector<Cardinal> Column(const TTestPlane& p, int x) {
  std::vector<Cardinal> c;
  for (int y = 0; y < p.Height; ++y) c.push_back(p.At(x, y));
  return c;
}

TEST(Gradients, VerticalBandsShareTheirBoundaryRow) {
  TsGradArray grad;
  ParseGradientData(kRedBlueBlueRed, grad);
  TTestPlane p(2, 11);
  PaintGradient(p.Plane(), TRect{0, 0, 2, 11}, grad, 0);
  // Rows 0 to 5 from red to blue in steps of 51, rows 5 to 10 back; the later band paints row 5 again.
  const std::vector<Cardinal> expected = {kRed,       0xFFCC0033, 0xFF990066, 0xFF660099, 0xFF3300CC, kBlue,
                                          0xFF3300CC, 0xFF660099, 0xFF990066, 0xFFCC0033, kRed};
  EXPECT_EQ(Column(p, 0), expected);
  EXPECT_EQ(Column(p, 1), expected);
}

TEST(Gradients, BandsOfBothDirectionsEndAtTheRectangle) {
  struct Row {
    const char* name;
    const char* text;
    TRect r;
    std::vector<Cardinal> line;  // column 1 (vertical) or row 1 (horizontal) of a 5 x 5 bitmap
  };
  const Row rows[] = {
      {"the last stop reaches the bottom whatever its percent",
       "255;255;20;0;0;16711680;16711680;20;0;0",
       TRect{0, 0, 5, 5},
       {kRed, kBlue, kBlue, kBlue, kBlue}},
      {"the last stop reaches the right edge",
       "255;255;20;1;0;16711680;16711680;20;0;0",
       TRect{0, 0, 5, 5},
       {kRed, kBlue, kBlue, kBlue, kBlue}},
      {"one colour paints a solid band",
       "65280;65280;100;0;0",
       TRect{0, 1, 5, 4},
       {0, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0}},
      {"a band past the full height ends the painting",
       "255;255;100;0;0;16711680;16711680;100;0;0",
       TRect{0, 0, 5, 5},
       {kRed, kRed, kRed, kRed, kRed}},
      {"clipped to the bitmap",
       "255;16711680;100;1;0",
       TRect{-3, -3, 4, 9},
       {kRed, 0xFFAA0055, 0xFF5500AA, kBlue, 0}},
      {"a rectangle of one row takes the first colour",
       "255;16711680;100;0;0",
       TRect{0, 2, 5, 3},
       {0, 0, kRed, 0, 0}},
      {"an unknown mode paints nothing", "255;16711680;100;3;0", TRect{0, 0, 5, 5}, {0, 0, 0, 0, 0}},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TsGradArray grad;
    ParseGradientData(row.text, grad);
    TTestPlane p(5, 5);
    PaintGradient(p.Plane(), row.r, grad, 0);
    std::vector<Cardinal> line;
    for (int i = 0; i < 5; ++i) line.push_back(grad[0].Mode == 1 ? p.At(i, 1) : p.At(1, i));
    EXPECT_EQ(line, row.line);
  });
}

TEST(Gradients, TexturedBandsBlendTheTileFromTheBitmapOrigin) {
  TsGradArray black;
  ParseGradientData("0;0;100;0;0", black);
  TTestPlane tile({{0x00FF0000, 0x000000FF}});  // red, blue
  struct Row {
    const char* name;
    TsGradArray grad;
    TPixelPlane image;
    TRect srcRect;
    Cardinal first, second;  // pixels (1, 1) and (2, 1)
  };
  TsGradArray horizontal = black;
  horizontal[0].Mode = 1;
  const Row rows[] = {
      // (128 * (255 - 0) + 0) >> 8 = 127; column 1 takes the tile's column 1 mod 2.
      {"the whole image as the tile", black, tile.Plane(), TRect(), 0x8000007F, 0x807F0000},
      {"a part of it", black, tile.Plane(), TRect{1, 0, 2, 1}, 0x8000007F, 0x8000007F},
      {"horizontal bands the same", horizontal, tile.Plane(), TRect(), 0x8000007F, 0x807F0000},
      {"a tile outside the image paints the bands alone", black, tile.Plane(), TRect{5, 5, 9, 9}, 0x80000000,
       0x80000000},
      {"an empty image paints the bands alone", black, TPixelPlane(), TRect(), 0x80000000, 0x80000000},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TTestPlane p(4, 3, 0x12345678);
    PaintGradientTextured(p.Plane(), TRect{0, 1, 4, 3}, row.grad, row.image, row.srcRect, 128, 0x80);
    EXPECT_EQ(p.At(1, 1), row.first);
    EXPECT_EQ(p.At(2, 1), row.second);
    EXPECT_EQ(p.At(1, 0), 0x12345678u);  // above the rectangle
  });
}

}  // namespace
}  // namespace tk
