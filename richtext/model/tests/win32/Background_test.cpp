// Document backgrounds painted on memory bitmaps: tiles, placed pictures, the colour fill, the device
// context given back as it was, and the states that the viewer asks about.
#include "richtext/model/win32/Background.h"

#include <gtest/gtest.h>

#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk {
namespace {

using graphicstest::Filled;

constexpr TColor kMark = 0x0000FF;    // red: the picture's top-left pixel
constexpr TColor kTile = 0xFF0000;    // blue: the rest of the picture
constexpr TColor kFill = 0x00FF00;    // green: the background colour
constexpr TColor kBefore = 0xFFFFFF;  // white: the target before painting

// A picture whose top-left pixel tells where each copy starts.
TOwned<TBitmap> MarkedPicture(int w, int h) {
  auto bmp = Filled(w, h, kTile);
  bmp->Canvas()->SetPixel(0, 0, kMark);
  return bmp;
}

// The points of `target` holding the mark colour.
std::vector<TPoint> Marks(TBitmap* target) {
  std::vector<TPoint> marks;
  for (int y = 0; y < target->Height(); ++y)
    for (int x = 0; x < target->Width(); ++x)
      if (target->Canvas()->Pixel(x, y) == kMark) marks.push_back({x, y});
  return marks;
}

TEST(Background, TiledRepaintDrawsOnlyInsideThePartOnTheAreasGrid) {
  TRPBackground back;
  back.AssignImage(MarkedPicture(16, 8).get(), rppaDoNothing, nullptr, true);
  back.Style = bsTiled;
  auto target = Filled(80, 40, kBefore);
  // Part (20, 10)-(60, 30); the area's origin at (4, 2), so tiles start at x = 4 + 16 i, y = 2 + 8 j.
  back.Draw(target->Canvas(), {20, 10, 60, 30}, 0, 0, 4, 2, 80, 40, clNone, true);
  const std::vector<TPoint> expected = {{20, 10}, {36, 10}, {52, 10}, {20, 18}, {36, 18},
                                        {52, 18}, {20, 26}, {36, 26}, {52, 26}};
  EXPECT_EQ(Marks(target.get()), expected);
  EXPECT_EQ(target->Canvas()->Pixel(19, 10), kBefore) << "left of the part";
  EXPECT_EQ(target->Canvas()->Pixel(60, 29), kBefore) << "right of the part";
  EXPECT_EQ(target->Canvas()->Pixel(59, 30), kBefore) << "below the part";
  EXPECT_EQ(target->Canvas()->Pixel(21, 10), kTile);
}

TEST(Background, ScrolledTilesMoveWithTheDocument) {
  TRPBackground back;
  back.AssignImage(MarkedPicture(16, 16).get(), rppaDoNothing, nullptr, true);
  auto fixed = Filled(40, 40, kBefore);
  back.Style = bsTiled;
  back.Draw(fixed->Canvas(), {0, 0, 40, 40}, 3, 10, 0, 0, 40, 40, clNone, true);
  auto scrolled = Filled(40, 40, kBefore);
  back.Style = bsTiledAndScrolled;
  back.Draw(scrolled->Canvas(), {0, 0, 40, 40}, 3, 10, 0, 0, 40, 40, clNone, true);
  EXPECT_EQ(Marks(fixed.get()).front(), (TPoint{0, 0}));
  // Scrolled by (3, 10), the first whole tile starts 3 and 10 pixels earlier than the next grid line.
  EXPECT_EQ(Marks(scrolled.get()).front(), (TPoint{13, 6}));
}

TEST(Background, PlacedTransparentPictureIsFilledFirstThenCopiedOpaquely) {
  TRPBackground back;
  auto picture = MarkedPicture(10, 10);
  picture->SetTransparent(true);  // its transparent colour is its bottom-left pixel: blue
  back.AssignImage(picture.get(), rppaDoNothing, nullptr, true);
  back.Style = bsCentered;
  auto target = Filled(40, 30, kBefore);
  back.Draw(target->Canvas(), {0, 0, 40, 30}, 0, 0, 0, 0, 40, 30, kFill, true);
  EXPECT_EQ(target->Canvas()->Pixel(0, 0), kFill);
  EXPECT_EQ(target->Canvas()->Pixel(15, 10), kMark);
  EXPECT_EQ(target->Canvas()->Pixel(20, 15), kTile) << "the bitmap's transparency is not applied";
}

TEST(Background, OpaqueTilesAreNotFilledAndNoPicturePaintsTheColour) {
  TRPBackground back;
  back.Style = bsTiled;
  auto target = Filled(20, 20, kBefore);
  back.Draw(target->Canvas(), {5, 5, 15, 15}, 0, 0, 0, 0, 20, 20, kFill, true);
  EXPECT_EQ(target->Canvas()->Pixel(5, 5), kFill);
  EXPECT_EQ(target->Canvas()->Pixel(4, 4), kBefore);
  back.AssignImage(MarkedPicture(4, 4).get(), rppaDoNothing, nullptr, true);
  back.Draw(target->Canvas(), {5, 5, 15, 15}, 0, 0, 0, 0, 20, 20, kFill, true);
  EXPECT_EQ(target->Canvas()->Pixel(8, 8), kMark);
  EXPECT_EQ(target->Canvas()->Pixel(9, 9), kTile);
}

TEST(Background, ClippedDrawGivesTheDeviceContextBack) {
  TRPBackground back;
  back.AssignImage(MarkedPicture(8, 8).get(), rppaDoNothing, nullptr, true);
  back.Style = bsStretched;
  auto target = Filled(40, 40, kBefore);
  HDC dc = target->Canvas()->Handle();
  back.Draw(target->Canvas(), {10, 10, 20, 20}, 0, 0, 0, 0, 40, 40, kFill, true);
  POINT org{1, 1};
  GetViewportOrgEx(dc, &org);
  EXPECT_EQ(org.x, 0);
  EXPECT_EQ(org.y, 0);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right - box.left, 40);
  // The canvas still draws with its own brush afterwards.
  target->Canvas()->Brush()->SetColor(kFill);
  target->Canvas()->FillRect(TRect{30, 30, 40, 40});
  EXPECT_EQ(target->Canvas()->Pixel(35, 35), kFill);
}

TEST(Background, UnclippedDrawUsesTheCanvasOriginAsThePartsCorner) {
  TRPBackground back;
  back.AssignImage(MarkedPicture(10, 10).get(), rppaDoNothing, nullptr, true);
  back.Style = bsBottomRight;
  // An off-screen bitmap for part (90, 60)-(100, 70) of a 100 x 70 area.
  auto offscreen = Filled(10, 10, kBefore);
  back.Draw(offscreen->Canvas(), {90, 60, 100, 70}, 0, 0, 0, 0, 100, 70, clNone, false);
  EXPECT_EQ(Marks(offscreen.get()), (std::vector<TPoint>{{0, 0}}));
}

TEST(Background, States) {
  const struct {
    const char* name;
    TBackgroundStyle style;
    bool picture;
    bool transparent;
    bool empty, visible, fill, fullRedraw;
  } cases[] = {
      {"nothing", bsNoBitmap, false, false, true, false, false, false},
      {"a tiled style without a picture", bsTiled, false, false, false, false, false, false},
      {"a picture with no style", bsNoBitmap, true, false, false, false, false, false},
      {"opaque tiles", bsTiled, true, false, false, true, false, true},
      {"transparent tiles", bsTiled, true, true, false, true, true, true},
      {"scrolled tiles", bsTiledAndScrolled, true, false, false, true, false, false},
      {"stretched", bsStretched, true, false, false, true, false, true},
      {"centered", bsCentered, true, false, false, true, true, true},
      {"top right", bsTopRight, true, false, false, true, true, true},
  };
  for (const auto& c : cases) {
    TRPBackground back;
    if (c.picture) {
      auto picture = MarkedPicture(4, 4);
      picture->SetTransparent(c.transparent);
      back.AssignImage(picture.get(), rppaDoNothing, nullptr, true);
    }
    back.Style = c.style;
    EXPECT_EQ(back.IsEmpty(), c.empty) << c.name;
    EXPECT_EQ(back.IsVisible(), c.visible) << c.name;
    EXPECT_EQ(back.NeedsColorFill(), c.fill) << c.name;
    EXPECT_EQ(back.ScrollRequiresFullRedraw(), c.fullRedraw) << c.name;
  }
}

TEST(Background, ItemStylesAndAnEmptyBitmap) {
  TRPBackground back(true);
  ASSERT_NE(back.GetImage(), nullptr);
  EXPECT_TRUE(back.GetImage()->Empty());
  EXPECT_TRUE(back.IsEmpty());
  back.SetItemBackStyle(rpbsCentered);
  EXPECT_EQ(back.GetItemBackStyle(), rpbsCentered);
  back.Style = bsTopRight;
  EXPECT_EQ(back.GetItemBackStyle(), rpbsCentered);
}

TEST(Background, AssigningPictures) {
  TRPBackground back;
  auto source = MarkedPicture(4, 4);
  back.AssignImage(source.get(), rppaDoNothing, nullptr, true);
  TGraphic* copy = back.GetImage();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source.get());
  EXPECT_EQ(copy->Width(), 4);
  back.AssignImage(copy, rppaDoNothing, nullptr, true);
  EXPECT_EQ(back.GetImage(), copy) << "the current picture again changes nothing";
  // Without copy the background takes the graphic itself.
  TBitmap* own = MarkedPicture(6, 6).release();
  back.AssignImage(own, rppaDoNothing, nullptr, false);
  EXPECT_EQ(back.GetImage(), own);
  back.AssignImage(nullptr, rppaDoNothing, nullptr, false);
  EXPECT_EQ(back.GetImage(), nullptr);
}

TEST(Background, PaletteCopies) {
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[1];
  } pal{{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
  const LOGPALETTE* log = &pal.head;
  TRPBackground back;
  back.AssignImage(MarkedPicture(4, 4).get(), rppaCreateCopies, log, true);
  auto* copy = dynamic_cast<TBitmap*>(back.GetImageCopy());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IgnorePalette());
  EXPECT_NE(copy->Palette(), nullptr);
  EXPECT_FALSE(static_cast<TBitmap*>(back.GetImage())->IgnorePalette());
  back.UpdatePaletted(rppaCreateCopies, nullptr);
  EXPECT_EQ(back.GetImageCopy(), nullptr) << "no palette, no copy";
  back.UpdatePaletted(rppaAssignPalette, log);
  EXPECT_EQ(back.GetImageCopy(), nullptr);
  EXPECT_NE(back.GetImage()->Palette(), nullptr);
}

// Printing at twice the screen's resolution: the copies are scaled, laid out in the full area and cut to
// the printed part; the content under a transparent picture comes from the underlay.
TEST(Background, PrintScalesCopiesToTheDeviceAndLaysThemOutInTheFullArea) {
  TRPScreenAndDevice res;
  res.ppixDevice = res.ppiyDevice = 192;
  TRPBackground back;
  back.AssignImage(MarkedPicture(16, 8).get(), rppaDoNothing, nullptr, true);
  back.Style = bsTiled;
  auto target = Filled(200, 100, kBefore);
  back.Print(target->Canvas(), {40, 20, 140, 80}, {8, 4, 200, 100}, nullptr, nullptr, true, clNone, res);
  // Tiles of 32 x 16 device pixels from the full area's corner (8, 4): columns at 40, 72, 104, 136 and
  // rows at 20, 36, 52, 68 meet the part.
  for (int x : {40, 72, 104, 136})
    for (int y : {20, 36, 52, 68}) {
      EXPECT_EQ(target->Canvas()->Pixel(x, y), kMark) << x << "," << y;
      EXPECT_EQ(target->Canvas()->Pixel(x + 1, y + 1), kMark) << "the mark pixel doubled";
    }
  EXPECT_EQ(target->Canvas()->Pixel(43, 20), kTile);
  EXPECT_EQ(target->Canvas()->Pixel(39, 20), kBefore) << "left of the part";
  EXPECT_EQ(target->Canvas()->Pixel(140, 79), kBefore) << "right of the part";
  EXPECT_EQ(target->Canvas()->Pixel(8, 4), kBefore) << "above the part";

  back.Style = bsBottomRight;
  auto placed = Filled(100, 60, kBefore);
  back.Print(placed->Canvas(), {0, 0, 100, 60}, {0, 0, 100, 60}, nullptr, nullptr, true, kFill, res);
  EXPECT_EQ(placed->Canvas()->Pixel(100 - 32, 60 - 16), kMark);
  EXPECT_EQ(placed->Canvas()->Pixel(10, 10), kFill) << "the colour around a placed picture";

  struct Underlay : IRPBackgroundUnderlay {
    std::vector<TPoint> Asked;
    void DrawItemPartToBitmap(int x, int y, TBitmap* bitmap) override {
      Asked.push_back({x, y});
      bitmap->Canvas()->Brush()->SetColor(kFill);
      bitmap->Canvas()->FillRect({0, 0, bitmap->Width(), bitmap->Height()});
    }
  } underlay;
  auto transparent = MarkedPicture(16, 8);
  transparent->SetTransparentColor(kTile);
  transparent->SetTransparent(true);
  back.AssignImage(transparent.get(), rppaDoNothing, nullptr, true);
  back.Style = bsTiled;
  auto under = Filled(64, 32, kBefore);
  back.Print(under->Canvas(), {0, 0, 64, 32}, {0, 0, 64, 32}, &underlay, nullptr, true, clNone, res);
  // Rows and columns up to the part's right and bottom edges divided by the tile size, the last ones
  // clipped away entirely.
  EXPECT_EQ(
      underlay.Asked,
      (std::vector<TPoint>{{0, 0}, {16, 0}, {32, 0}, {0, 8}, {16, 8}, {32, 8}, {0, 16}, {16, 16}, {32, 16}}))
      << "screen positions";
  EXPECT_EQ(under->Canvas()->Pixel(2, 2), kFill) << "the content shows through the transparent part";
  EXPECT_EQ(under->Canvas()->Pixel(32, 16), kMark);
}

}  // namespace
}  // namespace tk
