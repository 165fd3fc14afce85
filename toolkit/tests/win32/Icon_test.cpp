// TIcon: ImageMagick's ICO files load and draw with their transparency, the right size is picked, bad
// files raise EReadError, and icons keep their size.
#include "toolkit/graphics/Icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;
using graphicstest::Fixture;

// Exercises TIcon end to end: fixture icons are loaded, drawn, copied, saved and damaged, and the
// results are checked by pixel or by exception. Drawing checks go through DrawOnGreen and
// ExpectSquare, so an icon that was reloaded or assigned must pass the same probes as one read
// from the file. Damage checks start from the bytes ReadFile returns and go through LoadBytes,
// which feeds them to the stream loader. The tests share no state beyond the fixture files.
std::vector<Byte> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void LoadBytes(TIcon& icon, const std::vector<Byte>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  // Writing leaves the position at the end, so without the rewind the icon would find nothing to
  // read.
  stream.SetPosition(0);
  icon.LoadFromStream(&stream);
}

// Draws the icon at (4, 4) on a green 40 x 40 bitmap.
void DrawOnGreen(TIcon& icon, TBitmap& target) {
  target.SetPixelFormat(pf24bit);
  target.SetSize(40, 40);
  target.Canvas()->Brush()->SetColor(clGreen);
  target.Canvas()->FillRect(Rect(0, 0, 40, 40));
  target.Canvas()->Draw(4, 4, &icon);
}

void ExpectSquare(TIcon& icon) {
  TBitmap target;
  DrawOnGreen(icon, target);
  // Each probe adds the drawing offset of 4 to a point in the icon. A 32 pixel icon covers 4 to
  // 35, which puts (38, 38) beyond it.
  EXPECT_EQ(target.Canvas()->Pixel(4 + 16, 4 + 16), clBlue);
  EXPECT_EQ(target.Canvas()->Pixel(4 + 2, 4 + 30), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(4 + 16, 4 + 1), clGreen);  // transparent rows
  EXPECT_EQ(target.Canvas()->Pixel(38, 38), clGreen);         // outside
}

TEST(Icon, ImageMagickIconLoadsAndDrawsWithItsTransparency) {
  TIcon icon;
  icon.LoadFromFile(Fixture("square.ico"));
  EXPECT_FALSE(icon.HandleAllocated());  // made when first needed
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  EXPECT_TRUE(icon.Transparent());
  ExpectSquare(icon);
  // Drawing needed the system icon, so the handle exists from here on.
  EXPECT_TRUE(icon.HandleAllocated());
}

TEST(Icon, HandleTakesTheSystemIconSize) {
  TIcon icon;
  icon.LoadFromFile(Fixture("sizes.ico"));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon.Handle(), &info));
  BITMAP bm{};
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
  // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted here; the
  // icon's handle is left alone.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(Icon, SavedFromAHandleLoadsBackTheSame) {
  TIcon original;
  original.LoadFromFile(Fixture("square.ico"));
  TIcon fromHandle;
  // The copy gives fromHandle an icon of its own, so the two objects never hold the same handle.
  fromHandle.SetHandle(CopyIcon(original.Handle()));
  TMemoryStream stream;
  fromHandle.SaveToStream(&stream);
  stream.SetPosition(0);
  TIcon back;
  back.LoadFromStream(&stream);
  EXPECT_EQ(back.Width(), 32);
  ExpectSquare(back);
}

TEST(Icon, AssignCopiesAndNotifies) {
  TIcon original, copy;
  original.LoadFromFile(Fixture("square.ico"));
  graphicstest::EventCounter counter;
  copy.OnChange = TNotifyEvent(&counter, &graphicstest::EventCounter::Notify);
  copy.Assign(&original);
  // One Assign notifies once, however many steps it takes inside.
  EXPECT_EQ(counter.Count, 1);
  EXPECT_NE(copy.Handle(), original.Handle());
  ExpectSquare(copy);

  TIcon system;
  system.LoadSystemIcon(IDI_WINLOGO);
  copy.Assign(&system);
  EXPECT_GT(copy.Width(), 0);
  EXPECT_NE(copy.Handle(), system.Handle());
  // ReleaseHandle gives the icon up to the caller, which is why the object no longer has a handle
  // and the test destroys it.
  HICON released = copy.ReleaseHandle();
  EXPECT_FALSE(copy.HandleAllocated());
  DestroyIcon(released);
}

TEST(Icon, IconsAreNotResizable) {
  TIcon icon;
  icon.LoadFromFile(Fixture("square.ico"));
  EXPECT_THROW(icon.SetWidth(16), EInvalidGraphicOperation);
  EXPECT_THROW(icon.SetHeight(16), EInvalidGraphicOperation);
  Word format;
  HANDLE data;
  HPALETTE palette;
  EXPECT_THROW(icon.SaveToClipboardFormat(format, data, palette), EInvalidGraphic);
}

TEST(Icon, BadFilesRaiseReadErrors) {
  struct Row {
    const char* name;
    void (*mutate)(std::vector<Byte>&);
  };
  // Offsets follow the ICO layout: type at 2, image count at 4, then a directory entry with the
  // data size at 14 and the data offset at 18. The first image's header starts at 22, with its
  // width at +4 and bit count at +14. Setting byte 22 + 5 to 0x10 adds 0x1000, so a width of 32
  // becomes 4128.
  static const Row rows[] = {
      {"truncated", [](std::vector<Byte>& b) { b.resize(b.size() - 100); }},
      {"no images", [](std::vector<Byte>& b) { b[4] = 0; }},
      {"a cursor", [](std::vector<Byte>& b) { b[2] = 2; }},
      {"image beyond the end", [](std::vector<Byte>& b) { b[18] = 0xFF, b[19] = 0xFF; }},
      {"image overlapping the directory", [](std::vector<Byte>& b) { b[18] = 2, b[19] = 0; }},
      {"image width beyond the limit", [](std::vector<Byte>& b) { b[22 + 5] = 0x10; }},
      {"bit count 7", [](std::vector<Byte>& b) { b[22 + 14] = 7; }},
      {"image larger than its entry",
       [](std::vector<Byte>& b) {
         // An entry of 16 bytes cannot even hold the 40-byte bitmap header.
         b[14] = 0x10, b[15] = 0;  // 16 bytes
       }},
  };
  const std::vector<Byte> good = ReadFile(Fixture("square.ico"));
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // Each row damages a fresh copy, so exactly one fault is tested at a time.
    std::vector<Byte> bytes = good;
    r.mutate(bytes);
    TIcon icon;
    EXPECT_THROW(LoadBytes(icon, bytes), EReadError);
    EXPECT_TRUE(icon.Empty());
  });
}

TEST(Icon, PictureOpensIcoFiles) {
  TPicture picture;
  picture.LoadFromFile(Fixture("square.ico"));
  ASSERT_TRUE(Is<TIcon>(picture.Graphic()));
  EXPECT_EQ(picture.Width(), 32);
}

}  // namespace
