// TMetafile: recording through a metafile canvas, drawing, EMF and placeable WMF files with their
// checked headers, and the clipboard.
#include "toolkit/graphics/Metafile.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;

// A 10 mm x 10 mm metafile: white, with a red square in its left half.
void Record(TMetafile& metafile) {
  // Sizes are in hundredths of a millimetre, so 1000 is 10 mm.
  metafile.SetMMWidth(1000);
  metafile.SetMMHeight(1000);
  // The canvas records until it is destroyed at the end of this function, so callers use the
  // metafile only after Record has returned.
  TMetafileCanvas canvas(&metafile, nullptr, "Zelmo", "test");
  // An inch is 2540 hundredths of a millimetre. At 96 dpi, 1000 * 96 / 2540 is 37.8, which MulDiv
  // rounds to 38, and the red part below is 19 wide.
  const int side = MulDiv(1000, GetDeviceCaps(canvas.Handle(), LOGPIXELSX), 2540);
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, side, side));
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(Rect(0, 0, side / 2, side));
}

// Draws the metafile stretched over a 40 x 40 bitmap and checks both halves.
void ExpectHalves(TMetafile& metafile) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(40, 40);
  target.Canvas()->StretchDraw(Rect(0, 0, 40, 40), &metafile);
  // The halves meet at x = 20. Both samples lie 12 pixels or so from that edge, so rounding in the
  // stretch cannot change their colour.
  EXPECT_EQ(target.Canvas()->Pixel(8, 20), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(32, 20), clWhite);
}

TEST(Metafile, RecordsAndDraws) {
  TMetafile metafile;
  Record(metafile);
  ASSERT_FALSE(metafile.Empty());
  EXPECT_EQ(metafile.MMWidth(), 1000);
  // The expected 38 pixels assume a 96 dpi screen, while Record asks the device for its
  // resolution.
  EXPECT_EQ(metafile.Width(), MulDiv(1000, 96, 2540));
  ExpectHalves(metafile);
}

TEST(Metafile, EnhancedAndPlaceableFilesLoadBack) {
  struct Row {
    const char* name;
    bool enhanced;
  };
  const Row rows[] = {{"EMF", true}, {"placeable WMF", false}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMetafile metafile;
    Record(metafile);
    metafile.SetEnhanced(r.enhanced);
    TMemoryStream stream;
    metafile.SaveToStream(&stream);
    const char trailer[] = "tail";
    // Four bytes follow the image, without the literal's closing zero. A loader that read to the
    // end of the stream would swallow them and fail the position check.
    stream.WriteBuffer(trailer, 4);
    stream.SetPosition(0);
    TMetafile back;
    back.LoadFromStream(&stream);
    EXPECT_EQ(stream.Position(), stream.Size() - 4);  // only its own bytes
    EXPECT_EQ(back.Enhanced(), r.enhanced);
    EXPECT_NEAR(back.MMWidth(), 1000, 20);
    ExpectHalves(back);
  });
}

TEST(Metafile, PlaceableInchOfZeroReadsAs1440) {
  TMetafile metafile;
  Record(metafile);
  metafile.SetEnhanced(false);
  // The file is written at 1440 units to the inch, so 10 mm is about 567 units. Reading the zeroed
  // field as 1440 therefore gives the old size back; another default would scale it.
  metafile.SetInch(1440);
  TMemoryStream stream;
  metafile.SaveToStream(&stream);
  auto* header = static_cast<Byte*>(stream.Memory());
  header[14] = header[15] = 0;  // inch 0, and the checksum again
  Word sum = 0;
  // The checksum is the XOR of the ten little-endian words before it, bytes 0 to 19. It must be
  // renewed after the patch, or the load would be refused for the checksum instead.
  for (int i = 0; i < 10; ++i) sum ^= Word(header[2 * i] | header[2 * i + 1] << 8);
  header[20] = Byte(sum), header[21] = Byte(sum >> 8);
  stream.SetPosition(0);
  TMetafile back;
  back.LoadFromStream(&stream);
  EXPECT_EQ(back.Inch(), 1440);
  EXPECT_NEAR(back.MMWidth(), 1000, 20);
}

TEST(Metafile, BadHeadersAreRefused) {
  struct Row {
    const char* name;
    bool enhanced;
    // Changes the saved bytes in place or lowers the size. The lambdas capture nothing, which lets
    // them convert to this plain pointer.
    void (*mutate)(Byte*, Int64&);
  };
  // Offset 40 is the EMF signature and 48 its byte count, so 0x7F at 50 announces over 8 million
  // bytes. In a placeable file the checksum is at 20, and the WMF header starts at 22 with its own
  // size, normally 9 words, two bytes in.
  static const Row rows[] = {
      {"EMF without its signature", true, [](Byte* b, Int64&) { b[40] = 'X'; }},
      {"EMF announcing more than it holds", true, [](Byte* b, Int64&) { b[50] = 0x7F; }},
      {"EMF cut short", true, [](Byte*, Int64& size) { size -= 8; }},
      {"placeable WMF with a wrong checksum", false, [](Byte* b, Int64&) { b[20] ^= 1; }},
      {"placeable WMF cut short", false, [](Byte*, Int64& size) { size -= 10; }},
      {"placeable WMF with a bad header size", false, [](Byte* b, Int64&) { b[22 + 2] = 30; }},
      {"neither", true, [](Byte* b, Int64&) { b[0] = 7; }},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMetafile metafile;
    Record(metafile);
    metafile.SetEnhanced(r.enhanced);
    TMemoryStream stream;
    metafile.SaveToStream(&stream);
    Int64 size = stream.Size();
    r.mutate(static_cast<Byte*>(stream.Memory()), size);
    stream.SetSize(size);
    stream.SetPosition(0);
    TMetafile back;
    EXPECT_THROW(back.LoadFromStream(&stream), EInvalidGraphic);
    // A refused load must leave nothing half read behind.
    EXPECT_TRUE(back.Empty());
  });
}

TEST(Metafile, ClipboardRoundTripThroughAPicture) {
  TMetafile metafile;
  Record(metafile);
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  metafile.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, CF_ENHMETAFILE);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once the clipboard has accepted the handle it belongs to the system, so the test does not
  // delete it.
  SetClipboardData(format, data);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  TPicture picture;
  // The handle still belongs to the clipboard. The drawing below happens after CloseClipboard, so
  // the picture needs an image of its own.
  picture.LoadFromClipboardFormat(CF_ENHMETAFILE, GetClipboardData(CF_ENHMETAFILE), nullptr);
  CloseClipboard();
  ASSERT_TRUE(Is<TMetafile>(picture.Graphic()));
  ExpectHalves(*static_cast<TMetafile*>(picture.Graphic()));
}

TEST(Metafile, AssignCopiesTheImage) {
  TMetafile metafile, copy;
  Record(metafile);
  copy.Assign(&metafile);
  EXPECT_NE(copy.Handle(), metafile.Handle());
  EXPECT_EQ(copy.MMWidth(), metafile.MMWidth());
  ExpectHalves(copy);
}

}  // namespace
