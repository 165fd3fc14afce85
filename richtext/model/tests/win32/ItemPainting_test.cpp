// Items that draw through GDI: a list marker's picture bullet and numbered text, image-list items with
// their sizes, and horizontal lines, probed pixel by pixel on a white bitmap.
#include <gtest/gtest.h>

#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/Picture.h"

namespace tk {
namespace {

using test::TDocFixture;

// A white canvas to paint on.
struct Surface {
  TOwned<TBitmap> Bitmap{Create<TBitmap>()};
  Surface() {
    // With 24 bits per pixel the colours are stored exactly, so probes can compare for equality.
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(100, 60);
    Bitmap->Canvas()->Brush()->SetColor(clWhite);
    Bitmap->Canvas()->FillRect(TRect{0, 0, 100, 60});
  }
  TCanvas* Canvas() { return Bitmap->Canvas(); }
  // A point outside the 100 x 60 bitmap gives CLR_INVALID, which equals no RGB value, so a wrong
  // coordinate fails even where white is expected.
  COLORREF At(int x, int y) { return GetPixel(Canvas()->Handle(), x, y); }
};

// side x side of colour with a white bottom-left corner (the transparent colour of a level's picture).
TOwned<TBitmap> Square(int side, TColor color) {
  auto b = Own(Create<TBitmap>());
  b->SetPixelFormat(pf24bit);
  b->SetSize(side, side);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(TRect{0, 0, side, side});
  // Set after the fill, which would otherwise cover it. For side 8 this is pixel (0, 7).
  SetPixel(b->Canvas()->Handle(), 0, side - 1, RGB(255, 255, 255));
  return b;
}

TEST(ItemPainting, PictureBulletIsDrawnAtTheMarker) {
  TDocFixture f;
  TRPListLevel* level = f.Style->ListStyles()->Add()->Levels.Add();
  level->ListType = rplstPicture;
  auto picture = Own(Create<TPicture>());
  // The temporary square is destroyed at the end of this statement, so the test relies on the
  // picture keeping its own copy.
  picture->SetGraphic(Square(8, clRed).get());
  level->SetPicture(picture.get());
  auto* m = TRPMarkerItemInfo::CreateEx(f.Doc.get(), 0, 0, 0, false);
  f.Doc->AddItem("", m);
  EXPECT_EQ(m->GetImageWidth(f.Style.get()), 8);
  EXPECT_TRUE(m->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbPrintAsBitmap, f.Style.get()));
  const TRPMarkerGeometry g = m->Measure(nullptr, f.Doc.get(), nullptr);
  EXPECT_EQ(g.Width, 10);  // the level's first indent reaches past the picture
  EXPECT_EQ(g.Height, 8);
  EXPECT_EQ(g.Descent, 0);
  Surface s;
  // Painted at (20, 10), the 8 x 8 picture covers x 20 to 27 and y 10 to 17. Its corner (0, 7)
  // lands on (20, 17). The point at x = 29 is still within the marker's width of 10 but past the
  // picture, and x = 19 is just before it.
  m->Paint(20, 10, s.Canvas(), 0, f.Style.get(), nullptr);
  EXPECT_EQ(s.At(23, 13), RGB(255, 0, 0));
  EXPECT_EQ(s.At(20, 17), RGB(255, 255, 255));  // the transparent corner
  EXPECT_EQ(s.At(29, 13), RGB(255, 255, 255));
  EXPECT_EQ(s.At(19, 13), RGB(255, 255, 255));
}

TEST(ItemPainting, NumberedMarkerTextIsMeasuredAndDrawn) {
  TDocFixture f;
  TRPListLevel* level = f.Style->ListStyles()->Add()->Levels.Add();
  level->ListType = rplstDecimal;
  level->FormatString = "%0:s.";
  level->Font()->Size = 20;
  level->Font()->Color = clBlue;
  // Without an indent the measured width comes from the text. In the picture test the indent
  // widens the marker from 8 to 10.
  level->FirstIndent = 0;
  auto* m = TRPMarkerItemInfo::CreateEx(f.Doc.get(), 0, 0, 0, false);
  f.Doc->AddItem("", m);
  // Takes the item's index, so the marker must already be in the document. The number shown as
  // "1." is checked before measuring, since both the size and the drawing depend on it.
  f.Doc->AddMarkerToList(0);
  ASSERT_EQ(m->DisplayString, "1.");
  const TRPMarkerGeometry g = m->Measure(nullptr, f.Doc.get(), nullptr);
  EXPECT_GT(g.Width, 10);
  EXPECT_GT(g.Height, 20);
  EXPECT_GT(g.Descent, 0);
  Surface s;
  m->Paint(0, 0, s.Canvas(), 0, f.Style.get(), nullptr);
  // Counts pixels of pure blue. Smoothed edges of the digits have mixed shades and are left out,
  // so the limit is low.
  int blue = 0;
  for (int y = 0; y < g.Height; ++y)
    for (int x = 0; x < g.Width; ++x)
      if (s.At(x, y) == RGB(0, 0, 255)) ++blue;
  EXPECT_GT(blue, 10);
  EXPECT_EQ(s.At(g.Width + 5, 5), RGB(255, 255, 255));
}

// A document whose control knows one image list, by the tag 5.
class TImageDoc : public test::TTestRPData {
 public:
  TCustomImageList* Images = nullptr;
  // An unknown tag gives null, so a header is matched to the list by its tag and not by there
  // being just one list.
  TCustomImageList* DoRPFImageListNeeded(Longint tag) override { return tag == 5 ? Images : nullptr; }
};

TEST(ItemPainting, ImageListItemsSizeAndDraw) {
  TDocFixture f;
  auto images = Own(Create<TCustomImageList>(12, 12));
  // The first image is green and the second red, so the colour painted tells which index was used.
  // White is the mask colour.
  images->AddMasked(Square(12, clGreen).get(), clWhite);
  images->AddMasked(Square(12, clRed).get(), clWhite);
  auto* hot = Create<TRPHotspotItemInfo>(f.Doc.get());
  hot->ImageList = images.get();
  hot->ImageIndex = 0;
  hot->HotImageIndex = 1;
  hot->Spacing = 2;
  f.Doc->AddItem("", hot);
  EXPECT_EQ(hot->GetImageWidth(nullptr), 12);
  // The spacing is added on both sides: 12 + 2 * 2 = 16, and the same for the height.
  // GetImageWidth leaves it out.
  EXPECT_EQ(hot->GetWidth(), 16);
  EXPECT_EQ(hot->GetHeight(), 16);
  EXPECT_TRUE(hot->GetBoolProperty(TRPItemBoolProperty::ibpHasContent));
  // Reading an RPF header finds the list by its tag; an index beyond it fails the record.
  auto doc = Own(Create<TImageDoc>());
  doc->Images = images.get();
  // The header carries the tag and no pointer, so the list needs its tag before anything is read.
  images->SetTag(5);
  TRPHotspotItemInfo read(doc.get());
  std::string_view rest = "5 1 0";
  EXPECT_TRUE(read.ReadRPFExtraHeader(rest, doc.get()));
  EXPECT_EQ(read.ImageList, images.get());
  EXPECT_EQ(read.GetRPFExtraHeader(), "5 1 0");
  // The list holds images 0 and 1. Index 2 is the first one past the end; further down, 7 in the
  // last place fails although the 0 before it is valid, so both indexes are checked.
  rest = "5 2";
  EXPECT_FALSE(read.ReadRPFExtraHeader(rest, doc.get()));
  rest = "5 0 7";
  EXPECT_FALSE(read.ReadRPFExtraHeader(rest, doc.get()));
  Surface s;
  // With a spacing of 2 the image starts at (12, 12), so (15, 15) is inside it and (11, 11) is
  // not. clGreen is the half-bright green, 128 and not 255.
  hot->Paint(10, 10, s.Canvas(), 0, f.Style.get(), nullptr);
  EXPECT_EQ(s.At(15, 15), RGB(0, 128, 0));
  EXPECT_EQ(s.At(11, 11), RGB(255, 255, 255));  // the spacing
  // The hover state switches to HotImageIndex, the red image, with the same item and spacing.
  hot->Paint(40, 10, s.Canvas(), rpidsHover, f.Style.get(), nullptr);
  EXPECT_EQ(s.At(45, 15), RGB(255, 0, 0));
}

TEST(ItemPainting, HorizontalLines) {
  struct Case {
    const char* Name;
    Byte Style;
    Byte Width;
    TColor Color;
    int ProbeY;
    COLORREF Expected;
  };
  // The line lies around y = 15, five pixels below the top passed to PaintFullWidth. An outline 6
  // high starts at 15 - 3 = 12, where its edge is probed, and y = 14 is already inside it.
  const Case cases[] = {
      {"plain line in its colour", 0, 3, clRed, 15, RGB(255, 0, 0)},
      {"no colour: text style 0's", 0, 1, clNone, 15, RGB(0, 0, 0)},
      {"outline: its top edge", 1, 6, clBlue, 12, RGB(0, 0, 255)},
      {"outline: empty inside", 1, 6, clBlue, 14, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    TDocFixture f;
    // Gives the clNone case a known colour to fall back on.
    f.Style->TextStyles()->GetItem(0)->Color = clBlack;
    TRPBreakItemInfo line(f.Doc.get());
    line.Style = c.Style;
    line.LineWidth = c.Width;
    line.Color = c.Color;
    Surface s;
    line.PaintFullWidth(0, 100, 10, s.Canvas(), 0, f.Style.get());
    EXPECT_EQ(s.At(50, c.ProbeY), c.Expected) << c.Name;
    EXPECT_EQ(s.At(2, 15), RGB(255, 255, 255)) << c.Name;  // five pixels in from the left
  }
}

}  // namespace
}  // namespace tk
