// Pictures converted into GIF frames keep their transparency (a transparent bitmap's key colour, an
// icon's mask, what a metafile leaves uncovered), and colour tables load from palettes and device
// contexts.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/gif/win32/GIFImage.h"
#include "codecs/gif/win32/GIFPalettes.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/Metafile.h"

using namespace tk;

namespace {

// The picture drawn through its transparency over blue, stretched to w x h.
TOwned<TBitmap> DrawnOverBlue(TGraphic* graphic, int w, int h) {
  auto target = Own(Create<TBitmap>());
  target->SetPixelFormat(pf24bit);
  target->SetSize(w, h);
  target->Canvas()->Brush()->SetColor(clBlue);
  target->Canvas()->FillRect({0, 0, w, h});
  target->Canvas()->StretchDraw({0, 0, w, h}, graphic);
  return target;
}

// `graphic` converted into a GIF picture, which must be one frame with a transparent colour, and drawn
// over blue at w x h.
TOwned<TBitmap> ConvertedOverBlue(TGraphic* graphic, int w, int h) {
  auto gif = Own(Create<TGIFImage>());
  gif->Assign(graphic);
  EXPECT_EQ(gif->Frames->Count(), 1);
  EXPECT_TRUE(gif->Frames->Count() > 0 && gif->Frames->Frame(0)->HasTransparency);
  return DrawnOverBlue(gif.get(), w, h);
}

void Fill(TCanvas* canvas, const TRect& r, TColor color) {
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace

TEST(GIFConversion, ATransparentBitmapsKeyColourBecomesTransparent) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(8, 6);
  Fill(bitmap.Canvas(), {0, 0, 8, 6}, clRed);
  Fill(bitmap.Canvas(), {2, 1, 5, 4}, clLime);
  bitmap.SetTransparentColor(clLime);
  bitmap.SetTransparent(true);
  auto drawn = ConvertedOverBlue(&bitmap, 8, 6);
  EXPECT_EQ(drawn->Canvas()->Pixel(3, 2), clBlue);
  EXPECT_EQ(drawn->Canvas()->Pixel(0, 0), clRed);
  EXPECT_EQ(drawn->Canvas()->Pixel(5, 4), clRed);
  // The same bitmap without its transparency converts opaque.
  bitmap.SetTransparent(false);
  auto gif = Own(Create<TGIFImage>());
  gif->Assign(&bitmap);
  EXPECT_FALSE(gif->Frames->Frame(0)->HasTransparency);
  EXPECT_EQ(DrawnOverBlue(gif.get(), 8, 6)->Canvas()->Pixel(3, 2), clLime);
}

TEST(GIFConversion, AnIconsMaskBecomesTransparent) {
  TBitmap color;
  color.SetPixelFormat(pf24bit);
  color.SetSize(16, 16);
  Fill(color.Canvas(), {0, 0, 16, 16}, clRed);
  Fill(color.Canvas(), {0, 0, 16, 8}, clBlack);  // under the mask, as icons are made
  // The top half of the AND mask is set: transparent there.
  std::vector<Byte> bits(16 * 2, 0);
  std::fill(bits.begin(), bits.begin() + 16, Byte{0xFF});
  TBitmapHandle mask(CreateBitmap(16, 16, 1, 1, bits.data()));
  ICONINFO info{TRUE, 0, 0, mask.Get(), color.Handle()};
  TIcon icon;
  icon.SetHandle(CreateIconIndirect(&info));
  auto drawn = ConvertedOverBlue(&icon, 16, 16);
  EXPECT_EQ(drawn->Canvas()->Pixel(4, 3), clBlue);
  EXPECT_EQ(drawn->Canvas()->Pixel(12, 7), clBlue);
  EXPECT_EQ(drawn->Canvas()->Pixel(4, 12), clRed);
}

TEST(GIFConversion, WhatAMetafileLeavesUncoveredBecomesTransparent) {
  TMetafile metafile;
  metafile.SetMMWidth(1000);
  metafile.SetMMHeight(1000);
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    const int side = MulDiv(1000, GetDeviceCaps(canvas.Handle(), LOGPIXELSX), 2540);
    Fill(&canvas, {0, 0, side / 2, side}, clRed);
  }
  auto drawn = ConvertedOverBlue(&metafile, 40, 40);
  EXPECT_EQ(drawn->Canvas()->Pixel(8, 20), clRed);
  EXPECT_EQ(drawn->Canvas()->Pixel(32, 20), clBlue);
}

TEST(GIFColorMapWin32, LoadsFromPalettesAndDeviceContexts) {
  const std::vector<TGIFColor> colors{{10, 20, 30}, {40, 50, 60}, {255, 0, 128}};
  TPaletteHandle palette(MakePaletteHandle(colors, 0));
  auto gif = Own(Create<TGIFImage>());
  TGIFColorMap& map = *gif->GlobalColorTable();
  LoadFromPalette(map, palette.Get());
  ASSERT_EQ(map.Count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(map.Entry(i), colors[size_t(i)]) << i;
  // Made into a palette again, every entry may not be collapsed onto another.
  TPaletteHandle back(MakePalette(map));
  PALETTEENTRY entries[3];
  ASSERT_EQ(GetPaletteEntries(back.Get(), 0, 3, entries), 3u);
  EXPECT_EQ(entries[2].peRed, 255);
  EXPECT_EQ(entries[2].peFlags, PC_NOCOLLAPSE);

  // The colour table of the DIB an 8-bit bitmap's canvas holds.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(4, 4);
  bitmap.SetPalette(MakePaletteHandle(colors, 0));
  LoadFromDC(map, bitmap.Canvas()->Handle());
  ASSERT_GE(map.Count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(map.Entry(i), colors[size_t(i)]) << i;
  // A context without a DIB gives an empty table.
  TMemoryDC plain;
  LoadFromDC(map, plain.Get());
  EXPECT_EQ(map.Count, 0);
}

TEST(GIFConversion, PalettedBitmapsKeepTheirColoursWhileTrueColourOnesAreReduced) {
  struct Case {
    TPixelFormat Format;
    TColor Expected;  // what 0x563412 (red 18, green 52, blue 86) becomes
  };
  // The default reduction maps true colour onto the 216-colour cube, each value v to level (v + 3) div 51:
  // 18, 52, 86 become 0, 51, 51.
  const Case cases[] = {{pf8bit, 0x563412}, {pf4bit, 0x563412}, {pf24bit, 0x333300}};
  for (const Case& c : cases) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(6, 4);
    Fill(bitmap.Canvas(), {0, 0, 6, 4}, 0x563412);
    Fill(bitmap.Canvas(), {0, 0, 3, 4}, clWhite);
    bitmap.SetPixelFormat(c.Format);
    auto gif = Own(Create<TGIFImage>());
    gif->Assign(&bitmap);
    auto drawn = DrawnOverBlue(gif.get(), 6, 4);
    EXPECT_EQ(drawn->Canvas()->Pixel(4, 2), c.Expected) << c.Format;
    EXPECT_EQ(drawn->Canvas()->Pixel(1, 2), clWhite) << c.Format;
  }
}
