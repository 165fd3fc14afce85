// Image lists: adding and drawing (normal, masked, disabled), change links and items updates, wrapped
// system lists, copies and the stored form, whose images wait for the system list.
#include "toolkit/graphics/ImageList.h"

#include <gtest/gtest.h>

#include <functional>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;
using graphicstest::EventCounter;

// Checks image lists by drawing them: solid bitmaps go in, an image is drawn onto a coloured
// background, and one pixel of the result is compared. Solid makes both the images and the
// backgrounds, and DrawnPixel does the drawing. The later tests build a two-image list with
// AddRedAndMaskedBlue and send it through assignment and the stored form. Streams written by
// WriteData must be rewound before ReadData.
void Solid(TBitmap& bitmap, TColor color, int size = 16) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(size, size);
  bitmap.Canvas()->Brush()->SetColor(color);
  bitmap.Canvas()->FillRect(Rect(0, 0, size, size));
}

// Draws image `index` at (2, 2) on a fresh bitmap of `background` and returns the bitmap's pixel (x, y).
TColor DrawnPixel(TImageList& list, int index, TColor background, int x, int y, bool enabled = true) {
  // The target is 24 x 24 and the image starts at (2, 2). A 16 pixel image thus covers 2 to 17, so
  // probe (10, 10) reads its pixel (8, 8) and (20, 20) reads bare background.
  TBitmap target;
  Solid(target, background, 24);
  list.Draw(target.Canvas(), 2, 2, index, enabled);
  return target.Canvas()->Pixel(x, y);
}

TEST(ImageList, AddsAndDrawsImages) {
  TImageList list;
  TBitmap red, blue;
  Solid(red, clRed);
  Solid(blue, clBlue);
  EXPECT_EQ(list.Add(&red, nullptr), 0);
  EXPECT_EQ(list.Add(&blue, nullptr), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(DrawnPixel(list, 1, clWhite, 10, 10), clBlue);
  EXPECT_EQ(DrawnPixel(list, 0, clWhite, 10, 10), clRed);
  EXPECT_EQ(DrawnPixel(list, 0, clWhite, 20, 20), clWhite);  // beyond the image
  // An index past the end draws nothing and raises nothing.
  EXPECT_EQ(DrawnPixel(list, 5, clWhite, 10, 10), clWhite);  // no such image
  // The bitmaps can still be drawn on after the list copied them.
  red.Canvas()->SetPixel(0, 0, clBlack);
  EXPECT_EQ(red.Canvas()->Pixel(0, 0), clBlack);
}

TEST(ImageList, MaskColourShowsTheBackground) {
  TImageList list;
  TBitmap sprite;
  Solid(sprite, clFuchsia);
  sprite.Canvas()->Brush()->SetColor(clRed);
  // Only the top left 8 x 8 is red. Probe (4, 4) falls on image pixel (2, 2), which is red, and
  // (14, 14) on (12, 12), which has the mask colour and lets the green through.
  sprite.Canvas()->FillRect(Rect(0, 0, 8, 8));
  list.AddMasked(&sprite, clFuchsia);
  EXPECT_EQ(DrawnPixel(list, 0, clGreen, 4, 4), clRed);
  EXPECT_EQ(DrawnPixel(list, 0, clGreen, 14, 14), clGreen);
}

TEST(ImageList, DisabledImagesAreBlendedWithTheBackground) {
  TImageList list;
  TBitmap red;
  Solid(red, clRed);
  list.Add(&red, nullptr);
  const TColor disabled = DrawnPixel(list, 0, clWhite, 10, 10, false);
  EXPECT_NE(disabled, clRed);
  EXPECT_NE(disabled, clWhite);
  // Red over white, half of each, keeps the red part at 255 and brings green to (0 + 255) / 2 =
  // 127. The tolerance of 2 allows for rounding in the blend.
  EXPECT_EQ(ColorRed(disabled), 255);
  EXPECT_NEAR(ColorGreen(disabled), 127, 2);
  EXPECT_EQ(DrawnPixel(list, 0, clWhite, 20, 20, false), clWhite);
}

TEST(ImageList, ChangeLinksAndItemsUpdates) {
  TImageList list;
  TBitmap red;
  Solid(red, clRed);
  EventCounter counter;
  {
    // The inner scope ends the link before the list, so that the Clear further down runs with no
    // link registered.
    TChangeLink link;
    link.OnChange = TNotifyEvent(&counter, &EventCounter::Notify);
    list.RegisterChanges(&link);
    EXPECT_EQ(link.Sender, &list);
    list.Add(&red, nullptr);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(counter.LastSender, &list);

    // Changes between Begin and End are held back. Two additions then give a single notification,
    // taking the count from 1 to 2.
    list.BeginItemsUpdate();
    list.Add(&red, nullptr);
    list.Add(&red, nullptr);
    list.EndItemsUpdate(true);
    EXPECT_EQ(counter.Count, 2);
    list.BeginItemsUpdate();
    list.Delete(0);
    // Passing false drops the notification altogether, so the deletion leaves the count at 2.
    list.EndItemsUpdate(false);
    EXPECT_EQ(counter.Count, 2);
  }
  list.Clear();  // the link unregistered itself when it went
  EXPECT_EQ(counter.Count, 2);

  // Here the lifetimes are the other way round: the link outlives the list, and the list must
  // clear Sender as it goes, or the link would keep a dangling pointer.
  TChangeLink orphan;
  {
    TImageList shortLived;
    shortLived.RegisterChanges(&orphan);
  }
  EXPECT_EQ(orphan.Sender, nullptr);
}

TEST(ImageList, WrapsASharedSystemList) {
  HIMAGELIST system = ImageList_Create(24, 20, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    TImageList list;
    // Sharing leaves the system list to whoever created it: it must survive the wrapper's
    // destruction and is destroyed by the test itself.
    list.SetShareImages(true);
    list.SetHandle(system);
    EXPECT_EQ(list.Width(), 24);
    EXPECT_EQ(list.Height(), 20);
    TBitmap red;
    Solid(red, clRed, 24);
    // Solid makes squares only, so the bitmap is cut to the list's height of 20.
    red.SetSize(24, 20);
    list.Add(&red, nullptr);
  }
  // The count of 1 also shows that Add went into the wrapped list itself and not into a private
  // copy.
  EXPECT_EQ(ImageList_GetImageCount(system), 1);  // still there
  ImageList_Destroy(system);
}

TEST(ImageList, GetBitmapAndGetIcon) {
  TImageList list;
  TBitmap blue;
  Solid(blue, clBlue);
  list.Add(&blue, nullptr);
  TBitmap out;
  list.GetBitmap(0, &out);
  EXPECT_EQ(out.Width(), 16);
  EXPECT_EQ(out.Canvas()->Pixel(8, 8), clBlue);
  TIcon icon;
  list.GetIcon(0, &icon);
  ASSERT_TRUE(icon.HandleAllocated());
  EXPECT_EQ(icon.Width(), 16);
  // The icon taken from image 0 goes back in as image 1, and drawing that one checks the whole
  // round trip.
  EXPECT_EQ(list.AddIcon(&icon), 1);
  EXPECT_EQ(DrawnPixel(list, 1, clWhite, 8, 8), clBlue);
}

// A red image, then a blue one masked by red, in a list of 20 x 12.
void AddRedAndMaskedBlue(TImageList& list) {
  TBitmap red, blue;
  Solid(red, clRed, 20);
  Solid(blue, clBlue, 20);
  // The 20 x 20 squares are cut to the 20 x 12 of the list's images. The blue bitmap has no red
  // pixel, so its mask hides nothing and it draws solid.
  red.SetSize(20, 12);
  blue.SetSize(20, 12);
  list.Add(&red, nullptr);
  list.AddMasked(&blue, clRed);
}

TEST(ImageList, CopiesAndStoredFormKeepTheImages) {
  TImageList list(20, 12);
  AddRedAndMaskedBlue(list);
  list.SetTag(7);

  TImageList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.Width(), 20);
  EXPECT_EQ(copy.Count(), 2);
  // Different handles mean that the copy has a system list of its own and does not depend on the
  // source's lifetime.
  EXPECT_NE(copy.Handle(), list.Handle());
  EXPECT_EQ(DrawnPixel(copy, 1, clWhite, 10, 8), clBlue);

  TMemoryStream stream;
  list.WriteData(&stream);
  stream.SetPosition(0);
  TImageList read;
  read.ReadData(&stream);
  EXPECT_EQ(read.Width(), 20);
  EXPECT_EQ(read.Height(), 12);
  EXPECT_EQ(read.Count(), 2);
  // An image drawn at (2, 2) covers x 2 to 21 and y 2 to 13 here, so the probes use y = 8 to stay
  // inside the lower height.
  EXPECT_EQ(DrawnPixel(read, 0, clWhite, 10, 8), clRed);
  EXPECT_EQ(DrawnPixel(read, 1, clWhite, 10, 8), clBlue);
}

// A list read from its stored form keeps the images until its system list is first asked for; every way
// of reaching them finds them, each row on a list freshly read.
TEST(ImageList, ReadImagesServeEveryUseBeforeTheSystemListIsMade) {
  TImageList source(20, 12);
  AddRedAndMaskedBlue(source);
  TMemoryStream stored;
  source.WriteData(&stored);
  struct TRow {
    const char* use;
    std::function<void(TImageList&)> check;
  };
  const TRow rows[] = {
      {"counted", [](TImageList& list) { EXPECT_EQ(list.Count(), 2); }},
      {"drawn", [](TImageList& list) { EXPECT_EQ(DrawnPixel(list, 1, clWhite, 10, 8), clBlue); }},
      {"through the handle", [](TImageList& list) { EXPECT_EQ(ImageList_GetImageCount(list.Handle()), 2); }},
      {"copied",
       [](TImageList& list) {
         TImageList copy;
         copy.Assign(&list);
         EXPECT_EQ(copy.Count(), 2);
         EXPECT_EQ(DrawnPixel(copy, 0, clWhite, 10, 8), clRed);
       }},
      {"as a bitmap",
       [](TImageList& list) {
         TBitmap out;
         list.GetBitmap(1, &out);
         EXPECT_EQ(out.Canvas()->Pixel(10, 8), clBlue);
       }},
      {"one deleted",
       [](TImageList& list) {
         // Deleting image 0 moves the blue one down from index 1, and its mask must move with it.
         list.Delete(0);
         EXPECT_EQ(list.Count(), 1);
         EXPECT_EQ(DrawnPixel(list, 0, clWhite, 10, 8), clBlue);
       }},
      {"stored again",
       [](TImageList& list) {
         TMemoryStream again;
         list.WriteData(&again);
         again.SetPosition(0);
         TImageList reread;
         reread.ReadData(&again);
         EXPECT_EQ(reread.Count(), 2);
         EXPECT_EQ(DrawnPixel(reread, 0, clWhite, 10, 8), clRed);
       }},
      {"given no system list, which empties it",
       [](TImageList& list) {
         // A null handle also discards the images still waiting to be put in a system list;
         // otherwise they would reappear on the next use.
         list.SetHandle(nullptr);
         EXPECT_EQ(list.Count(), 0);
         EXPECT_FALSE(list.HandleAllocated());
       }},
      {"resized, which empties it",
       [](TImageList& list) {
         // Stored images are 20 wide and cannot serve a list of width 10, so the change of size
         // drops them.
         list.SetWidth(10);
         EXPECT_EQ(list.Count(), 0);
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.use);
    // All rows read the same stored bytes, and each read leaves the position at the end, hence the
    // rewind.
    stored.SetPosition(0);
    TImageList read;
    read.ReadData(&stored);
    // Waiting images already count as an allocated handle, although nothing has asked for Handle()
    // yet.
    EXPECT_TRUE(read.HandleAllocated());
    row.check(read);
  }
}

}  // namespace
