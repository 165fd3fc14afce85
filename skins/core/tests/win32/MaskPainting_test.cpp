// The image-item painters on small items built by hand: every pixel of an item's state images names its
// state, row and column, so each painted pixel tells where in the item it came from.
#include "skins/core/win32/MaskPainting.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/core/NineSlice.h"
#include "skins/core/PatternModes.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "skins/core/win32/PatternPainting.h"
#include "skins/core/win32/SectionText.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/TileFilling.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::maskpainting {
namespace {

constexpr Cardinal kBehind = 0xFF010203u, kKey = 0x00FF00FFu, kKeepMask = 0x00FFFFFFu;

// State `state`'s pixel at column x, row y of its image, opaque; the states' reds far apart.
constexpr Cardinal StateRed(int state) { return Cardinal(state + 1) * 0x40; }
constexpr Cardinal ItemPixel(int state, int x, int y) {
  return 0xFF000000u | StateRed(state) << 16 | Cardinal(y) << 8 | Cardinal(x);
}

// An item of `states` state images of w x h side by side, over mask rows of zeros (showing the image) when
// `masked`, in a bitmap of its own.
struct TTestItem {
  TOwned<TBitmap> Image;
  TsMaskData Mask;
  TTestItem(TsSkinManager* manager, int states, int w, int h, TNineSliceMargins margins, bool masked,
            Word drawMode = 0) {
    Image = CreateBmp32(states * w, masked ? 2 * h : h);
    for (int s = 0; s < states; ++s)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          WritePixel32(Image.get(), s * w + x, y, ItemPixel(s, x, y));
          if (masked) WritePixel32(Image.get(), s * w + x, h + y, 0);
        }
    Mask.Bitmap = Image.get();
    Mask.SrcRect = TRect{0, 0, states * w, masked ? 2 * h : h};
    Mask.StateCount = std::int16_t(states);
    Mask.MaskKind = masked ? 1 : 0;
    Mask.DrawMode = drawMode;
    Mask.SkinManager = manager;
    Mask.BorderLeft = std::int16_t(margins.Left);
    Mask.BorderTop = std::int16_t(margins.Top);
    Mask.BorderRight = std::int16_t(margins.Right);
    Mask.BorderBottom = std::int16_t(margins.Bottom);
  }
  // The mask pixel under the image pixel (x, y) of state `state`.
  void SetMask(int state, int x, int y, Cardinal value) {
    WritePixel32(Image.get(), state * MaskStateWidth(Mask) + x, MaskStateHeight(Mask) + y, value);
  }
};

using skintests::Rgb;

TOwned<TBitmap> Canvas32(int w, int h, Cardinal fill = kBehind) {
  return skintests::FilledBitmap(w, h, fill);
}
constexpr Cardinal RgbOf(Cardinal pixel) { return pixel & 0xFFFFFFu; }

// What a mask of 255 leaves of destination pixel d under source pixel s: c := s + ((d - s) * 255 >> 8).
constexpr Cardinal KeptUnder(Cardinal s, Cardinal d) {
  Cardinal c = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int sc = int(s >> shift & 0xFF), dc = int(d >> shift & 0xFF);
    c |= Cardinal(sc + (((dc - sc) * 255) >> 8)) << shift;
  }
  return c;
}

// An image pixel as the masked copy for skins drawn with alpha shows it under a mask of 0: c := c * 255 >> 8.
constexpr Cardinal ShownByAlphaCopy(Cardinal s) {
  Cardinal c = 0;
  for (int shift = 0; shift < 24; shift += 8) c |= ((s >> shift & 0xFF) * 255 >> 8) << shift;
  return c;
}

bool Untouched(TBitmap* bmp) {
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x)
      if (ReadPixel32(bmp, x, y) != kBehind) return false;
  return true;
}

struct MaskPainting : ::testing::Test {
  TOwned<TsSkinManager> Manager = Own(Create<TsSkinManager>(nullptr));
};

TEST_F(MaskPainting, TooSmallRectanglesStatesWithoutImagesAndStateZeroOfBitTwoDrawNothing) {
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with mask rows" : "without mask rows");
    const struct {
      const char* name;
      TRect r;
      int state;
      Word drawMode;
      int states;
      std::int16_t maskKind;
      bool manager;
    } rows[] = {
        {"one pixel wide", {2, 2, 3, 12}, 1, 4, 3, 0, true},
        {"one pixel high", {2, 2, 12, 3}, 1, 4, 3, 0, true},
        {"state 0 with bit 2", {0, 0, 12, 12}, 0, 2 | 4, 3, 0, true},
        {"no state count", {0, 0, 12, 12}, 1, 4, 0, 0, true},
        {"no height", {0, 0, 12, 12}, 1, 4, 3, -1, true},
        {"no manager", {0, 0, 12, 12}, 1, 4, 3, 0, false},
    };
    testsupport::ForEachRow(rows, [&](const auto& row) {
      TTestItem item(Manager.get(), 3, 6, 6, {2, 2, 2, 2}, masked, row.drawMode);
      item.Mask.StateCount = std::int16_t(row.states);
      if (row.maskKind < 0) item.Mask.MaskKind = row.maskKind;
      if (!row.manager) item.Mask.SkinManager = nullptr;
      auto bmp = Canvas32(12, 12);
      DrawSkinMask(bmp.get(), row.r, TsBackgroundCache{}, item.Mask, row.state, true);
      EXPECT_TRUE(Untouched(bmp.get()));
      DrawSkinMaskAlpha(bmp.get(), row.r, TsBackgroundCache{}, item.Mask, row.state);
      EXPECT_TRUE(Untouched(bmp.get()));
      // A glyph of an item without a state image draws nothing either.
      if (row.states == 0 || row.maskKind < 0) {
        DrawMaskGlyph(bmp.get(), TPoint{0, 0}, row.state, TsBackgroundCache{}, item.Mask, 1);
        EXPECT_TRUE(Untouched(bmp.get()));
      }
    });
  }
}

TEST_F(MaskPainting, MarginsWiderThanTheRectangleShrinkTheRightOneLosingTheOddPixel) {
  // Margins 15 and 10 on a 20-pixel rectangle: 13 and 7, the right part from the state image's last 7
  // columns; the state 30 wide, its centre of 5 left out without bit 4.
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with mask rows" : "without mask rows");
    TTestItem item(Manager.get(), 3, 30, 6, {15, 2, 10, 2}, masked);
    auto bmp = Canvas32(20, 6);
    DrawSkinMask(bmp.get(), TRect{0, 0, 20, 6}, TsBackgroundCache{}, item.Mask, 1, false);
    for (int y : {0, 3, 5})
      for (int x = 0; x < 20; ++x) {
        const int srcX = x < 13 ? x : 30 - 7 + (x - 13);
        const int srcY = y;  // the rectangle is as high as the state image
        EXPECT_EQ(Rgb(bmp.get(), x, y), RgbOf(ItemPixel(1, srcX, srcY))) << x << "," << y;
      }
  }
}

TEST_F(MaskPainting, AStateBeyondTheLastPaintsTheLastAndTheCentreIsFilledOnlyWithBitFour) {
  for (bool alpha : {false, true})
    for (bool masked : {false, true})
      for (bool stretch : {false, true}) {
        SCOPED_TRACE(testing::Message() << (alpha ? "alpha, " : "") << (masked ? "masked" : "unmasked")
                                        << (stretch ? ", stretched" : ""));
        const struct {
          const char* name;
          int state;
          Word drawMode;
          int shown;  // -1: the centre keeps what was there
        } rows[] = {
            {"state 5 of 3", 5, 4, 2},
            {"state 0 without bit 2", 0, 4, 0},
            {"no bit 4", 1, 0, -1},
        };
        testsupport::ForEachRow(rows, [&](const auto& row) {
          // 6 x 6 states, margins 2: the centre's source is 2 x 2, tiled over the 8 x 6 centre of a 12 x 10
          // rectangle at (1, 1).
          TTestItem item(Manager.get(), 3, 6, 6, {2, 2, 2, 2}, masked,
                         Word(row.drawMode | (stretch ? 1 : 0)));
          auto bmp = Canvas32(14, 12);
          if (alpha)
            DrawSkinMaskAlpha(bmp.get(), TRect{1, 1, 13, 11}, TsBackgroundCache{}, item.Mask, row.state);
          else
            DrawSkinMask(bmp.get(), TRect{1, 1, 13, 11}, TsBackgroundCache{}, item.Mask, row.state, false);
          const int state = row.shown < 0 ? 1 : row.shown;
          const auto shown = [&](int x, int y) {
            return alpha && masked ? ShownByAlphaCopy(ItemPixel(state, x, y)) : RgbOf(ItemPixel(state, x, y));
          };
          EXPECT_EQ(Rgb(bmp.get(), 1, 1), shown(0, 0));     // top-left corner
          EXPECT_EQ(Rgb(bmp.get(), 12, 10), shown(5, 5));   // bottom-right corner
          EXPECT_EQ(Rgb(bmp.get(), 0, 0), RgbOf(kBehind));  // outside the rectangle
          for (int y = 3; y < 9; ++y)
            for (int x = 3; x < 11; ++x) {
              if (row.shown < 0)
                EXPECT_EQ(ReadPixel32(bmp.get(), x, y), kBehind) << x << "," << y;
              else if (!stretch)  // tiles of the 2 x 2 centre from its top-left
                EXPECT_EQ(Rgb(bmp.get(), x, y), shown(2 + (x - 3) % 2, 2 + (y - 3) % 2)) << x << "," << y;
              else  // the stretched centre shows the centre's state, within the resampler's rounding
                EXPECT_NEAR(double(Rgb(bmp.get(), x, y) >> 16), double(StateRed(state)), 2) << x << "," << y;
            }
        });
      }
}

// Tiles of one pixel, and of a few, over a large rectangle: every pixel still shows its tile's pixel from
// the rectangle's top-left, while the copies the painter makes stay a few per 32 x 32 pixels painted.
// With one GDI copy per tile, a 1-pixel centre took one per pixel: tens of thousands here.
TEST_F(MaskPainting, SmallTilesFillALargeRectangleWithCopiesBoundedByItsArea) {
  constexpr int kWidth = 403, kHeight = 301;
  constexpr Int64 kMostCopies = 4 * Int64{kWidth} * kHeight / (kMinTileSide * kMinTileSide) + 200;
  const struct {
    const char* name;
    int centreW, centreH;
  } rows[] = {{"1 x 1", 1, 1}, {"3 x 2", 3, 2}, {"1 x 40", 1, 40}, {"40 x 1", 40, 1}};
  for (bool alpha : {false, true})
    for (bool masked : {false, true}) {
      SCOPED_TRACE(testing::Message() << (alpha ? "alpha, " : "") << (masked ? "masked" : "unmasked"));
      testsupport::ForEachRow(rows, [&](const auto& row) {
        // Margins 2 around the centre: the edges' tiles are as narrow or as low as the centre's.
        TTestItem item(Manager.get(), 1, row.centreW + 4, row.centreH + 4, {2, 2, 2, 2}, masked, 4);
        auto bmp = Canvas32(kWidth, kHeight);
        const Int64 before = SkinTileCopies;
        if (alpha)
          DrawSkinMaskAlpha(bmp.get(), TRect{0, 0, kWidth, kHeight}, TsBackgroundCache{}, item.Mask, 0);
        else
          DrawSkinMask(bmp.get(), TRect{0, 0, kWidth, kHeight}, TsBackgroundCache{}, item.Mask, 0, false);
        EXPECT_LE(SkinTileCopies - before, kMostCopies);
        // The source column of x: the left margin, the centre's tiles, the right margin (so for rows).
        const auto source = [](int p, int size, int centre) {
          if (p < 2) return p;
          if (p >= size - 2) return centre + 4 - (size - p);
          return 2 + (p - 2) % centre;
        };
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            const Cardinal pixel =
                ItemPixel(0, source(x, kWidth, row.centreW), source(y, kHeight, row.centreH));
            const Cardinal shown = alpha && masked ? ShownByAlphaCopy(pixel) : RgbOf(pixel);
            if (Rgb(bmp.get(), x, y) != shown && ++wrong <= 3)
              ADD_FAILURE() << x << "," << y << ": " << std::hex << Rgb(bmp.get(), x, y) << " for " << shown;
          }
        EXPECT_EQ(wrong, 0);
      });
    }
}

// The rectangle small patterns are tiled over, and the copies that may cost.
constexpr int kPatternAreaWidth = 403, kPatternAreaHeight = 301;
constexpr Int64 kMostPatternCopies =
    2 * Int64{kPatternAreaWidth} * kPatternAreaHeight / (kMinTileSide * kMinTileSide) + 100;

// The same for a pattern item's image tiled over all of a rectangle, in whole tiles only, and along its top.
TEST_F(MaskPainting, SmallPatternTilesFillALargeRectangleWithCopiesBoundedByItsArea) {
  const struct {
    const char* name;
    TsPatternMode mode;
    int w, h;
    int coveredW, coveredH;  // from the top-left
  } rows[] = {
      {"1 x 1 tiled", TsPatternMode::Tile, 1, 1, kPatternAreaWidth, kPatternAreaHeight},
      {"3 x 2 tiled", TsPatternMode::Tile, 3, 2, kPatternAreaWidth, kPatternAreaHeight},
      {"3 x 2 in whole tiles", TsPatternMode::WholeTiles, 3, 2, 402, 300},
      {"3 x 2 along the top", TsPatternMode::TileTopRow, 3, 2, kPatternAreaWidth, 2},
  };
  testsupport::ForEachRow(rows, [&](const auto& row) {
    TTestItem item(Manager.get(), 1, row.w, row.h, {}, false);
    auto bmp = Canvas32(kPatternAreaWidth, kPatternAreaHeight);
    TRect r{0, 0, kPatternAreaWidth, kPatternAreaHeight};
    const Int64 before = SkinTileCopies;
    PaintPattern(bmp->Canvas(), r, nullptr, int(row.mode), &item.Mask);
    EXPECT_LE(SkinTileCopies - before, kMostPatternCopies);
    int wrong = 0;
    for (int y = 0; y < kPatternAreaHeight; ++y)
      for (int x = 0; x < kPatternAreaWidth; ++x) {
        const bool covered = x < row.coveredW && y < row.coveredH;
        const Cardinal shown = covered ? RgbOf(ItemPixel(0, x % row.w, y % row.h)) : RgbOf(kBehind);
        if (Rgb(bmp.get(), x, y) != shown && ++wrong <= 3)
          ADD_FAILURE() << x << "," << y << ": " << std::hex << Rgb(bmp.get(), x, y) << " for " << shown;
      }
    EXPECT_EQ(wrong, 0);
  });
}

// A small pattern picture, of each kind a skin keeps one in (a texture's bitmap, a pattern's JPEG), tiled
// over a large rectangle: every pixel shows the picture's pixel from the rectangle's top-left, at a few
// copies per 32 x 32 pixels painted. A JPEG was drawn once a tile: a 1 x 1 picture, once a pixel.
TEST_F(MaskPainting, SmallPatternPicturesOfEveryKindFillALargeRectangleWithCopiesBoundedByItsArea) {
  const struct {
    const char* name;
    bool jpeg;
    int w, h;
  } rows[] = {{"1 x 1 bitmap", false, 1, 1},
              {"3 x 2 bitmap", false, 3, 2},
              {"1 x 1 JPEG", true, 1, 1},
              {"3 x 2 JPEG", true, 3, 2}};
  testsupport::ForEachRow(rows, [&](const auto& row) {
    TTestItem item(Manager.get(), 1, row.w, row.h, {}, false);
    TOwned<TGraphic> picture;
    if (row.jpeg) {
      // Compressed and read back, as a skin's JPEG file is.
      TJPEGImage compressed;
      compressed.Assign(item.Image.get());
      TMemoryStream file;
      compressed.SaveToStream(&file);
      file.SetPosition(0);
      picture = Own<TGraphic>(Create<TJPEGImage>());
      picture->LoadFromStream(&file);
    } else {
      picture = Own<TGraphic>(Create<TBitmap>());
      picture->Assign(item.Image.get());
    }
    // The picture's pixels as it draws itself.
    auto alone = Canvas32(row.w, row.h);
    alone->Canvas()->Draw(0, 0, picture.get());
    auto bmp = Canvas32(kPatternAreaWidth, kPatternAreaHeight);
    TRect r{0, 0, kPatternAreaWidth, kPatternAreaHeight};
    const Int64 before = SkinTileCopies;
    PaintPattern(bmp->Canvas(), r, picture.get(), 0, nullptr);
    EXPECT_LE(SkinTileCopies - before, kMostPatternCopies);
    int wrong = 0;
    for (int y = 0; y < kPatternAreaHeight; ++y)
      for (int x = 0; x < kPatternAreaWidth; ++x) {
        const Cardinal shown = Rgb(alone.get(), x % row.w, y % row.h);
        if (Rgb(bmp.get(), x, y) != shown && ++wrong <= 3)
          ADD_FAILURE() << x << "," << y << ": " << std::hex << Rgb(bmp.get(), x, y) << " for " << shown;
      }
    EXPECT_EQ(wrong, 0);
  });
}

TEST_F(MaskPainting, AnEdgeWhoseTileIsEmptyIsLeftAsItWas) {
  // Margins as wide as the state image: the top and bottom edges have no columns to tile.
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with mask rows" : "without mask rows");
    TTestItem item(Manager.get(), 1, 4, 6, {2, 2, 2, 2}, masked, 4);
    auto bmp = Canvas32(10, 6);
    DrawSkinMask(bmp.get(), TRect{0, 0, 10, 6}, TsBackgroundCache{}, item.Mask, 0, false);
    EXPECT_EQ(Rgb(bmp.get(), 0, 0), RgbOf(ItemPixel(0, 0, 0)));
    EXPECT_EQ(Rgb(bmp.get(), 9, 5), RgbOf(ItemPixel(0, 3, 5)));
    EXPECT_EQ(Rgb(bmp.get(), 0, 3), RgbOf(ItemPixel(0, 0, 3)));  // the left edge has its column
    for (int x = 2; x < 8; ++x) {
      EXPECT_EQ(ReadPixel32(bmp.get(), x, 0), kBehind) << x;  // top edge
      EXPECT_EQ(ReadPixel32(bmp.get(), x, 5), kBehind) << x;  // bottom edge
    }
  }
}

TEST_F(MaskPainting, MaskRowsAndTheKeyColourDecideWhatTheCornersShow) {
  // A mask of 255 keeps the destination; a fuchsia corner pixel of an item whose corners hold some shows the
  // cache with updateCorners and is left out without it.
  auto behind = Canvas32(8, 8, 0xFF405060u);
  const TsBackgroundCache ready{behind.get(), 0, 0, clFuchsia, true};
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with mask rows" : "without mask rows");
    TTestItem item(Manager.get(), 2, 6, 6, {2, 2, 2, 2}, masked);
    item.Mask.CornerKind = 1;
    WritePixel32(item.Image.get(), 6 + 5, 0, kKey);  // state 1's top-right corner
    if (masked) item.SetMask(1, 0, 0, kKeepMask);
    for (bool update : {false, true}) {
      auto bmp = Canvas32(8, 8);
      DrawSkinMask(bmp.get(), TRect{0, 0, 8, 8}, ready, item.Mask, 1, update);
      EXPECT_EQ(Rgb(bmp.get(), 0, 0),
                masked ? KeptUnder(ItemPixel(1, 0, 0), kBehind) : RgbOf(ItemPixel(1, 0, 0)));
      EXPECT_EQ(Rgb(bmp.get(), 7, 0), update ? 0x405060u : masked ? 0xFF00FFu : RgbOf(kBehind)) << update;
      EXPECT_EQ(Rgb(bmp.get(), 6, 0), RgbOf(ItemPixel(1, 4, 0)));
    }
    // The painter for skins drawn with alpha always fills the key from the cache.
    auto bmp = Canvas32(8, 8);
    DrawSkinMaskAlpha(bmp.get(), TRect{0, 0, 8, 8}, ready, item.Mask, 1);
    EXPECT_EQ(Rgb(bmp.get(), 7, 0), 0x405060u);
    EXPECT_EQ(Rgb(bmp.get(), 6, 0),
              masked ? ShownByAlphaCopy(ItemPixel(1, 4, 0)) : RgbOf(ItemPixel(1, 4, 0)));
  }
}

TEST_F(MaskPainting, GlyphsTakeTheirStateAreCutAtTheBitmapsCornerAndLeaveTheirKeyOut) {
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with mask rows" : "without mask rows");
    TTestItem item(Manager.get(), 2, 3, 3, {}, masked);
    WritePixel32(item.Image.get(), 3 + 1, 1, kKey);  // state 1's middle
    auto bmp = Canvas32(6, 6);
    DrawMaskGlyph(bmp.get(), TPoint{2, 1}, 7, TsBackgroundCache{}, item.Mask, 1);
    EXPECT_EQ(Rgb(bmp.get(), 2, 1), RgbOf(ItemPixel(1, 0, 0)));
    EXPECT_EQ(Rgb(bmp.get(), 4, 3), RgbOf(ItemPixel(1, 2, 2)));
    EXPECT_EQ(ReadPixel32(bmp.get(), 3, 2), kBehind);
    EXPECT_EQ(ReadPixel32(bmp.get(), 5, 1), kBehind);
    auto cut = Canvas32(6, 6);
    DrawMaskGlyph(cut.get(), TPoint{-1, -2}, 0, TsBackgroundCache{}, item.Mask, 1);
    EXPECT_EQ(Rgb(cut.get(), 0, 0), RgbOf(ItemPixel(0, 1, 2)));
    EXPECT_EQ(Rgb(cut.get(), 1, 0), RgbOf(ItemPixel(0, 2, 2)));
    EXPECT_EQ(ReadPixel32(cut.get(), 0, 1), kBehind);
    EXPECT_EQ(ReadPixel32(cut.get(), 2, 0), kBehind);
  }
}

TEST_F(MaskPainting, CornersFromTheParentOnlyWhereTheItemIsFuchsiaAndOnlyTheCornersAsked) {
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with mask rows" : "without mask rows");
    TTestItem item(Manager.get(), 2, 6, 6, {2, 2, 2, 2}, masked);
    for (int x : {0, 5}) {  // state 1's top corners' outer pixels and its bottom-right one
      WritePixel32(item.Image.get(), 6 + x, 0, kKey);
      WritePixel32(item.Image.get(), 6 + x, 5, kKey);
    }
    auto bmp = Canvas32(10, 8);
    PaintCornersFromParent(bmp.get(), 10, 8, item.Mask, 1, kCornerBitTopLeft | kCornerBitBottomRight,
                           TsBackgroundCache{nullptr, 0, 0, 0x00336699, false});
    EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0), 0xFF996633u);
    EXPECT_EQ(ReadPixel32(bmp.get(), 9, 7), 0xFF996633u);
    EXPECT_EQ(ReadPixel32(bmp.get(), 1, 0), kBehind);  // not fuchsia in the item
    EXPECT_EQ(ReadPixel32(bmp.get(), 9, 0), kBehind);  // top-right not asked
    EXPECT_EQ(ReadPixel32(bmp.get(), 0, 7), kBehind);  // bottom-left not asked
  }
}

TEST_F(MaskPainting, FillTransparentFromSourceReadsTheCornerItsCodeNames) {
  TTestItem item(Manager.get(), 1, 6, 6, {2, 2, 2, 2}, false);
  WritePixel32(item.Image.get(), 5, 5, kKey);  // the bottom-right corner's last pixel
  WritePixel32(item.Image.get(), 0, 0, kKey);  // the top-left corner's first
  const int index = Manager->Model().AddMask(item.Mask);
  auto src = Canvas32(2, 2, 0xFF0A0B0Cu);
  const struct {
    const char* name;
    int maskIndex;
    int code;
    TPoint filled;  // -1: none
  } rows[] = {
      {"bottom-right", index, kCornerBottomRight, {1, 1}},
      {"top-left", index, kCornerTopLeft, {0, 0}},
      {"an unknown code reads top-left", index, 3, {0, 0}},
      {"top-right holds none", index, kCornerTopRight, {-1, -1}},
      {"no such item", index + 1, kCornerTopLeft, {-1, -1}},
  };
  testsupport::ForEachRow(rows, [&](const auto& row) {
    auto bmp = Canvas32(2, 2);
    FillTransparentFromSource(bmp.get(), src.get(), TRect{0, 0, 2, 2}, TPoint{0, 0}, row.maskIndex,
                              Manager.get(), row.code);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(ReadPixel32(bmp.get(), x, y),
                  x == row.filled.X && y == row.filled.Y ? 0xFF0A0B0Cu : kBehind)
            << x << "," << y;
  });
  // With -1 the destination is its own reference.
  auto own = Canvas32(2, 2);
  WritePixel32(own.get(), 1, 0, kKey);
  FillTransparentFromSource(own.get(), src.get(), TRect{0, 0, 2, 2}, TPoint{0, 0}, -1, nullptr, 0);
  EXPECT_EQ(ReadPixel32(own.get(), 1, 0), 0xFF0A0B0Cu);
  EXPECT_EQ(ReadPixel32(own.get(), 0, 0), kBehind);
}

TEST_F(MaskPainting, SectionTextTakesTheStatesColoursAndContour) {
  constexpr UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
  TsGeneralData section;
  section.Props[0].FontColor = {0x000080, -1, -1, -1, -1};
  section.Props[1].FontColor = {0x008000, 0x800000, -1, -1, -1};
  Manager->Model().SetGeneralData({section});
  const TRect r{10, 5, 70, 30};
  const auto drawn = [&](auto draw) {
    auto bmp = Canvas32(80, 40, 0xFFFFFFFFu);
    draw(bmp.get());
    std::vector<Cardinal> pixels;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) pixels.push_back(ReadPixel32(bmp.get(), x, y));
    return pixels;
  };
  const struct {
    const char* name;
    int sectionIndex;
    bool hot;
    TsContourColors expected;
  } rows[] = {
      {"normal", 0, false, {0x000080}},
      {"hot", 0, true, {0x008000, 0x800000}},
      {"no such section: the canvas font's colour", 1, true, {0x00C0C0}},
  };
  testsupport::ForEachRow(rows, [&](const auto& row) {
    const auto got = drawn([&](TBitmap* bmp) {
      bmp->Canvas()->Font()->SetColor(0x00C0C0);
      DrawTextContoured(bmp, u"Wg", true, format, Manager.get(), row.sectionIndex, row.hot, r);
    });
    const auto want =
        drawn([&](TBitmap* bmp) { DrawTextContoured(bmp, u"Wg", true, format, row.expected, r); });
    EXPECT_EQ(got, want);
  });
  // A section without states has no hot look.
  Manager->Model().Section(0).States = 0;
  EXPECT_EQ(
      drawn([&](TBitmap* bmp) { DrawTextContoured(bmp, u"Wg", true, format, Manager.get(), 0, true, r); }),
      drawn([&](TBitmap* bmp) { DrawTextContoured(bmp, u"Wg", true, format, {0x000080}, r); }));
}

}  // namespace
}  // namespace tk::maskpainting
