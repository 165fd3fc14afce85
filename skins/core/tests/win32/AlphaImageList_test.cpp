// The alpha image list on small PNG items made here: resampling to the list's size and its cache, the
// system list's icons for what has no item, the background colour, drawing, copies, and the edit buttons'
// five 48 x 16 glyphs.
#include "skins/core/win32/AlphaImageList.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codecs/png/win32/PNGGraphic.h"
#include "skins/core/SkinColors.h"
#include "skins/core/tests/TestPngFile.h"
#include "skins/core/win32/ResampleBitmap.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {
namespace {

using skintests::PixelAt;
using skintests::PngFile;

TOwned<TsAlphaImageList> MakeList(int w, int h) {
  auto list = Own(Create<TsAlphaImageList>(nullptr));
  list->SetWidth(w);
  list->SetHeight(h);
  return list;
}

TsImgListItem* AddPng(TsAlphaImageList& list, const std::vector<Byte>& png) {
  TsImgListItem* item = list.Items()->Add();
  item->ImgData()->Write(png.data(), Longint(png.size()));
  return item;
}

TOwned<TBitmap> Decoded(const std::vector<Byte>& png) {
  TMemoryStream bytes;
  bytes.Write(png.data(), Longint(png.size()));
  bytes.SetPosition(0);
  TOwned<TBitmap> picture(Create<TPNGGraphic>());
  picture->LoadFromStream(&bytes);
  return picture;
}

std::vector<Cardinal> PixelsOf(TBitmap* bmp) {
  std::vector<Cardinal> pixels;
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) pixels.push_back(ReadPixel32(bmp, x, y));
  return pixels;
}

// An opaque icon of one colour, as the list's size.
HICON SolidIcon(TColor color, int size = 16) {
  auto bmp = CreateBmp32(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) WritePixel32(bmp.get(), x, y, 0xFF000000u | SwapRB(color));
  return MakeAlphaIconFromBitmap(bmp.get(), clNone);
}

// The colour at (x, y) of a white 24-bit canvas after the list drew image `index` at (2, 2).
TColor DrawnAt(TsAlphaImageList& list, int index, int x, int y) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(24, 24);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(TRect{0, 0, 24, 24});
  list.Draw(target.Canvas(), 2, 2, index);
  return target.Canvas()->Pixel(x, y);
}

// Sharp 4-pixel checks of two colours and alphas: every filter blurs their edges differently.
const PixelAt kChecks = [](int x, int y) {
  return ((x / 4 + y / 4) % 2) ? 0xFF2060C0u : Cardinal(0x80 + x) << 24 | 0xE0A010u;
};

TEST(AlphaImageList, LargerPngIsResampledWithTheMitchellFilterAndCached) {
  auto list = MakeList(16, 16);
  const auto png = PngFile(32, 32, kChecks);
  TsImgListItem* item = AddPng(*list, png);
  list->GenerateStdList();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(item->SourceWidth(), 32);
  EXPECT_EQ(item->SourceHeight(), 32);

  auto mitchell = CreateBmp32(16, 16), box = CreateBmp32(16, 16);
  ResampleBitmap(Decoded(png).get(), mitchell.get(), 16, TResampleFilter::Mitchell, 16);
  ResampleBitmap(Decoded(png).get(), box.get(), 16, TResampleFilter::Box, 16);
  ASSERT_NE(PixelsOf(mitchell.get()), PixelsOf(box.get()));

  auto bmp = CreateBmp32(16, 16);
  ASSERT_TRUE(list->GetBitmap32(0, bmp.get()));
  EXPECT_EQ(PixelsOf(bmp.get()), PixelsOf(mitchell.get()));
  ASSERT_NE(item->CachedBitmap(), nullptr);
  EXPECT_EQ(PixelsOf(item->CachedBitmap()), PixelsOf(mitchell.get()));

  // The next rendering is the cache's: a mark put into the cache comes out.
  WritePixel32(item->CachedBitmap(), 0, 0, 0x12345678u);
  ASSERT_TRUE(list->GetBitmap32(0, bmp.get()));
  EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0), 0x12345678u);

  // GetBitmap32 keeps only renderings of the list's size; CreateBitmap32 keeps any.
  auto small = CreateBmp32(8, 8);
  ASSERT_TRUE(list->GetBitmap32(0, small.get()));
  EXPECT_EQ(item->CachedBitmap(), nullptr);
  auto created = list->CreateBitmap32(0, 8, 8);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(PixelsOf(created.get()), PixelsOf(small.get()));
  ASSERT_NE(item->CachedBitmap(), nullptr);
  EXPECT_EQ(item->CachedBitmap()->Width(), 8);
  EXPECT_EQ(list->CreateBitmap32(0, 8, 8)->Width(), 8);
}

TEST(AlphaImageList, SwitchingTheCacheOffFreesEveryCache) {
  auto list = MakeList(16, 16);
  for (Cardinal colour : {0xFF102030u, 0x80405060u, 0x20708090u})
    AddPng(*list, PngFile(16, 16, [&](int, int) { return colour; }));
  list->GenerateStdList();
  for (int i = 0; i < 3; ++i) ASSERT_NE(list->CreateBitmap32(i, 16, 16), nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_NE(list->Items()->Items(i)->CachedBitmap(), nullptr) << i;
  list->SetUseCache(false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list->Items()->Items(i)->CachedBitmap(), nullptr) << i;
  auto again = list->CreateBitmap32(1, 16, 16);
  EXPECT_EQ(ReadPixel32(again.get(), 3, 3), 0x80405060u);
  EXPECT_EQ(list->Items()->Items(1)->CachedBitmap(), nullptr);
}

TEST(AlphaImageList, WhatHasNoItemIsTheSystemListsIcon) {
  auto list = MakeList(16, 16);
  TsImgListItem* item = AddPng(*list, PngFile(16, 16, [](int, int) { return 0xFF0000FFu; }));
  list->GenerateStdList();
  EXPECT_EQ(DrawnAt(*list, 0, 8, 8), clBlue);

  // An image put into the system list directly, beyond the items.
  HICON red = SolidIcon(clRed);
  ImageList_ReplaceIcon(list->Handle(), -1, red);
  DestroyIcon(red);
  EXPECT_EQ(DrawnAt(*list, 1, 8, 8), clRed);
  EXPECT_EQ(DrawnAt(*list, 1, 20, 20), clWhite);
  EXPECT_EQ(DrawnAt(*list, 2, 8, 8), clWhite);  // no such image
  auto beyond = list->CreateBitmap32(1, 16, 16);
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(ReadPixel32(beyond.get(), 5, 5), 0xFFFF0000u);

  // With its data emptied, the item's image is the system list's, here replaced by a green one.
  HICON green = SolidIcon(clLime);
  ImageList_ReplaceIcon(list->Handle(), 0, green);
  DestroyIcon(green);
  EXPECT_EQ(DrawnAt(*list, 0, 8, 8), clBlue);  // still the item's
  item->ImgData()->Clear();
  item->FreeCache();
  EXPECT_EQ(DrawnAt(*list, 0, 8, 8), clLime);
  auto bmp = CreateBmp32(16, 16);
  ASSERT_TRUE(list->GetBitmap32(0, bmp.get()));
  EXPECT_EQ(ReadPixel32(bmp.get(), 5, 5), 0xFF00FF00u);
  EXPECT_FALSE(list->GetBitmap32(7, bmp.get()));
  EXPECT_EQ(list->CreateBitmap32(-1, 16, 16), nullptr);
}

TEST(AlphaImageList, BackgroundColourIsTheSystemListsWhileNoneIsStored) {
  struct Case {
    const char* Name;
    COLORREF System;
    TColor Expected;
  };
  const Case cases[] = {
      {"none", CLR_NONE, clNone},
      {"default", CLR_DEFAULT, clDefault},
      {"colour", RGB(1, 2, 3), TColor(0x030201)},
  };
  for (const Case& c : cases) {
    auto list = MakeList(16, 16);
    ImageList_SetBkColor(list->Handle(), c.System);
    EXPECT_EQ(list->BkColor(), c.Expected) << c.Name;
    list->SetBkColor(clRed);
    EXPECT_EQ(list->BkColor(), clRed) << c.Name;
    EXPECT_EQ(ImageList_GetBkColor(list->Handle()), RGB(255, 0, 0)) << c.Name;
    list->SetBkColor(clNone);
    EXPECT_EQ(list->BkColor(), clNone) << c.Name;
    EXPECT_EQ(ImageList_GetBkColor(list->Handle()), CLR_NONE) << c.Name;
  }
}

// The skin library's edit-button glyphs: five 48 x 16 PNGs with alpha, three 16-pixel states each.
TEST(AlphaImageList, HoldsFiveEditButtonGlyphsWithAlpha) {
  auto list = MakeList(48, 16);
  auto glyph = [](int i) {
    return [i](int x, int y) { return Cardinal((x * 5 + y * 3) % 256) << 24 | Cardinal(0x30 * i) << 8 | x; };
  };
  for (int i = 0; i < 5; ++i) AddPng(*list, PngFile(48, 16, glyph(i)));
  list->GenerateStdList();
  ASSERT_EQ(list->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    auto bmp = list->CreateBitmap32(i, 48, 16);
    ASSERT_NE(bmp, nullptr) << i;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{47, 15}, std::pair{20, 7}})
      EXPECT_EQ(ReadPixel32(bmp.get(), x, y), glyph(i)(x, y)) << i << " at " << x << "," << y;
  }

  // Drawing state 1 of glyph 3 onto a white 32-bit bitmap composites the middle 16 pixels by their alpha.
  auto target = CreateBmp32(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) WritePixel32(target.get(), x, y, 0xFFFFFFFFu);
  const TSize size = DrawAlphaImage(list.get(), target.get(), 2, 1, 3, 0, clNone, 1, 3, false);
  EXPECT_EQ(size.cx, 16);
  EXPECT_EQ(size.cy, 16);
  const Cardinal source = glyph(3)(16 + 5, 4);
  const int a = int(source >> 24);
  auto blend = [&](int s) { return Cardinal(((s - 255) * a + 255 * 256) >> 8); };
  const Cardinal expected = 0xFF000000u | blend(ChannelOf(source, 2)) << 16 |
                            blend(ChannelOf(source, 1)) << 8 | blend(ChannelOf(source, 0));
  EXPECT_EQ(ReadPixel32(target.get(), 2 + 5, 1 + 4), expected);
  EXPECT_EQ(ReadPixel32(target.get(), 19, 19), 0xFFFFFFFFu);
}

TEST(AlphaImageList, CopiesTakeTheItemsAndSettings) {
  auto source = MakeList(16, 16);
  AddPng(*source, PngFile(16, 16, [](int, int) { return 0xFF00FF00u; }));
  AddPng(*source, PngFile(32, 32, kChecks));
  source->GenerateStdList();
  source->SetBkColor(clYellow);

  auto copy = MakeList(24, 24);
  copy->Assign(source.get());
  EXPECT_EQ(copy->Width(), 16);
  ASSERT_EQ(copy->Items()->Count(), 2);
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->BkColor(), clYellow);
  EXPECT_EQ(copy->Items()->Items(1)->SourceWidth(), 32);
  EXPECT_EQ(DrawnAt(*copy, 0, 8, 8), clLime);
  EXPECT_EQ(PixelsOf(copy->CreateBitmap32(1, 16, 16).get()),
            PixelsOf(source->CreateBitmap32(1, 16, 16).get()));
}

// An image added to the system list as an ordinary bitmap (no alpha) is made opaque but for fuchsia.
TEST(AlphaImageList, ImagesAddedWithoutAlphaAreMadeOpaque) {
  auto list = MakeList(16, 16);
  AddPng(*list, PngFile(16, 16, [](int, int) { return 0xFF0000FFu; }));
  list->GenerateStdList();
  TBitmap plain;
  plain.SetPixelFormat(pf24bit);
  plain.SetSize(16, 16);
  plain.Canvas()->Brush()->SetColor(clRed);
  plain.Canvas()->FillRect(TRect{0, 0, 16, 16});
  plain.Canvas()->SetPixel(3, 3, clFuchsia);
  ASSERT_EQ(list->Add(&plain, nullptr), 1);
  auto bmp = SystemListBitmap32(list->Handle(), 1);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(ReadPixel32(bmp.get(), 8, 8), 0xFFFF0000u);
  EXPECT_EQ(ReadPixel32(bmp.get(), 3, 3) >> 24, 0u);
}

// The items stream with the list: their formats and bytes as the binary "ImgData"; read back, the list
// builds its system list from them once loaded.
TEST(AlphaImageList, ItemsStreamWithTheListAndRebuildItOnceLoaded) {
  auto source = MakeList(16, 16);
  const auto png = PngFile(32, 32, kChecks);
  AddPng(*source, PngFile(16, 16, [](int, int) { return 0xFF00FF00u; }));
  AddPng(*source, png)->SetImageFormat(ifPNG);
  source->GenerateStdList();
  TMemoryStream stored;
  WriteComponent(&stored, source.get());

  stored.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(&stored, &text);
  const std::string definition(static_cast<const char*>(std::as_const(text).Memory()), size_t(text.Size()));
  EXPECT_NE(definition.find("ImgData = {"), std::string::npos) << definition;
  EXPECT_NE(definition.find("Items = <"), std::string::npos) << definition;

  auto read = MakeList(16, 16);
  stored.SetPosition(0);
  ReadComponent(&stored, read.get());
  ASSERT_EQ(read->Items()->Count(), 2);
  EXPECT_TRUE(read->ListGenerated());
  EXPECT_EQ(read->Count(), 2);
  TsImgListItem* item = read->Items()->Items(1);
  EXPECT_EQ(item->ImgData()->Size(), Int64(png.size()));
  EXPECT_EQ(item->SourceWidth(), 32);
  EXPECT_EQ(DrawnAt(*read, 0, 8, 8), clLime);
  EXPECT_EQ(PixelsOf(read->CreateBitmap32(1, 16, 16).get()),
            PixelsOf(source->CreateBitmap32(1, 16, 16).get()));
}

// A plain image list draws the asked part itself; a part count of 0 is one part, not a division by zero.
TEST(AlphaImageList, PlainListsDrawTheAskedPartThemselves) {
  TImageList plain(48, 16);
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(48, 16);
  const TColor parts[] = {clRed, clLime, clBlue};
  for (int p = 0; p < 3; ++p) {
    strip.Canvas()->Brush()->SetColor(parts[p]);
    strip.Canvas()->FillRect(TRect{16 * p, 0, 16 * p + 16, 16});
  }
  plain.Add(&strip, nullptr);
  struct Case {
    int State, Parts, Width;
    Cardinal At3, At20;  // pixels (3, 3) and (20, 3) of the white target, the part drawn at (2, 0)
  };
  const Case cases[] = {
      {2, 3, 16, 0xFF0000FFu, 0xFFFFFFFFu},  // the third part
      {7, 3, 16, 0xFF0000FFu, 0xFFFFFFFFu},  // beyond the parts: the last
      {1, 0, 48, 0xFFFF0000u, 0xFF00FF00u},  // no parts: the whole image
  };
  for (const Case& c : cases) {
    auto target = CreateBmp32(60, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 60; ++x) WritePixel32(target.get(), x, y, 0xFFFFFFFFu);
    const TSize size = DrawAlphaImage(&plain, target.get(), 2, 0, 0, 0, clNone, c.State, c.Parts, false);
    EXPECT_EQ(size.cx, c.Width) << c.State;
    EXPECT_EQ(ReadPixel32(target.get(), 3, 3) | 0xFF000000u, c.At3) << c.State;
    EXPECT_EQ(ReadPixel32(target.get(), 20, 3) | 0xFF000000u, c.At20) << c.State;
  }
}

}  // namespace
}  // namespace tk
