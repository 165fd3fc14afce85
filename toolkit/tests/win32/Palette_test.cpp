// Palettes and the screen: colour tables in and out of logical palettes, the standard palettes, the
// forced palette-display flag, and no GDI objects left behind by the graphic classes.
#include "toolkit/graphics/Palette.h"

#include <gtest/gtest.h>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/graphics/ScreenDevice.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;

// Compares the red, green and blue channels entry by entry. The fourth byte is left out, so two
// tables that differ only there count as equal, and a difference in length is settled before any
// entry is read.
bool SameColors(const std::vector<TDibColor>& a, const std::vector<TDibColor>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].rgbRed != b[i].rgbRed || a[i].rgbGreen != b[i].rgbGreen || a[i].rgbBlue != b[i].rgbBlue)
      return false;
  }
  return true;
}

TEST(Palette, ColourTablesGoInAndComeOut) {
  const std::vector<TDibColor> colors = {{1, 2, 3, 0}, {200, 100, 50, 0}, {255, 255, 255, 0}};
  TPaletteHandle palette(CreatePaletteFromColors(colors));
  ASSERT_TRUE(palette);
  EXPECT_TRUE(SameColors(PaletteColors(palette.Get()), colors));
  TPaletteHandle copy(CopyPalette(palette.Get()));
  EXPECT_NE(copy.Get(), palette.Get());
  EXPECT_TRUE(SameColors(PaletteColors(copy.Get()), colors));
  // The two empty cases mirror each other: no colours give a null palette rather than one with
  // zero entries, and a null palette gives back an empty table rather than an error.
  EXPECT_EQ(CreatePaletteFromColors({}), nullptr);
  EXPECT_TRUE(PaletteColors(nullptr).empty());
}

TEST(Palette, StandardPalettes) {
  TPaletteHandle vga(CreateSystemPalette16());
  const auto sixteen = PaletteColors(vga.Get());
  ASSERT_EQ(sixteen.size(), 16u);
  EXPECT_EQ(sixteen[1].rgbRed, 128);  // maroon
  EXPECT_EQ(sixteen[12].rgbBlue, 255);
  EXPECT_EQ(sixteen[15].rgbGreen, 255);

  TPaletteHandle grey(CreateGreyPalette());
  const auto levels = PaletteColors(grey.Get());
  ASSERT_EQ(levels.size(), 256u);
  // Entry i should hold level i in its channels; 100 is probed because a reversed ramp would give
  // 155 there.
  EXPECT_EQ(levels[100].rgbRed, 100);
  EXPECT_EQ(levels[100].rgbBlue, 100);

  TPaletteHandle halftone(CreateScreenHalftonePalette());
  EXPECT_GE(PaletteColors(halftone.Get()).size(), 16u);
  // The test display has 24 bits and no palette: the stock palette's 20 colours.
  EXPECT_EQ(SystemPaletteColors().size(), 20u);
}

TEST(Palette, PaletteDisplayCanBeForced) {
  EXPECT_FALSE(PaletteDisplay());  // 24-bit test display
  SetPaletteDisplay(true);
  EXPECT_TRUE(PaletteDisplay());
  // Drops the forced value so that the display answers for itself again. The flag is not tied to
  // an object, so leaving it set could affect tests that run later in the process.
  ResetPaletteDisplay();
  EXPECT_FALSE(PaletteDisplay());
}

TEST(Palette, GraphicsLeaveNoGdiObjectsBehind) {
  const char* files[] = {"pattern8.bmp", "pattern32.bmp", "quadrants.jpg", "square.ico", "sizes.ico"};
  auto work = [&] {
    for (const char* file : files) {
      TPicture picture, copy;
      picture.LoadFromFile(graphicstest::Fixture(file));
      copy.Assign(&picture);
      TBitmap target;
      target.SetSize(50, 50);
      target.Canvas()->StretchDraw(Rect(0, 0, 50, 50), copy.Graphic());
    }
  };
  work();  // caches and first-use objects
  // The baseline is taken after one full run, so objects that are created once and then kept do
  // not look like leaks.
  const DWORD before = graphicstest::GdiObjectCount();
  for (int i = 0; i < 10; ++i) work();
  // Ten rounds over five files make 50 loads. A leak of one object per load would add 50 and one
  // per round would add 10, both well above the margin of 2.
  EXPECT_LE(graphicstest::GdiObjectCount(), before + 2);
}

}  // namespace
