// TJPEGImage over libjpeg: ImageMagick's JPEGs decode to the expected colours, ours decode back (and are
// checked by ImageMagick after the run), hostile data fails cleanly, and the picture registry finds it.
#include "toolkit/graphics/JPEGImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// Loads, saves and converts JPEG pictures and compares the pixels with known colours. Most tests
// share one picture, 32 x 32 pixels in four coloured squares, either read from a fixture file or
// drawn by DrawQuadrants. ExpectQuadrants judges the result through Near, with a tolerance that
// suits the loss of each conversion. The damaged inputs start from the bytes ReadFile returns, are
// changed in memory and go in through LoadBytes.
std::vector<Byte> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writing leaves the position at the end, so the stream is rewound before loading. An empty vector
// writes nothing, and the image then meets a stream of size zero. Exceptions from the load pass on
// to the caller.
void LoadBytes(TJPEGImage& jpeg, const std::vector<Byte>& bytes) {
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  stream.SetPosition(0);
  jpeg.LoadFromStream(&stream);
}

// The limit is inclusive and holds for each channel separately: with tolerance 8, a red of 247
// matches 255 and 246 does not.
bool Near(TColor actual, TColor expected, int tolerance) {
  return std::abs(ColorRed(actual) - ColorRed(expected)) <= tolerance &&
         std::abs(ColorGreen(actual) - ColorGreen(expected)) <= tolerance &&
         std::abs(ColorBlue(actual) - ColorBlue(expected)) <= tolerance;
}

// The left and top give the corner of a 16 x 16 square.
struct Quadrant {
  const char* name;
  int left, top;
  TColor color;
};
const Quadrant kQuadrants[] = {
    {"red", 0, 0, clRed}, {"green", 16, 0, clLime}, {"blue", 0, 16, clBlue}, {"white", 16, 16, clWhite}};

// Every pixel of each quadrant, two pixels in from its edges, is within `tolerance` of its colour.
void ExpectQuadrants(TBitmap* bitmap, int tolerance) {
  testsupport::ForEachRow(kQuadrants, [&](const Quadrant& q) {
    // For green, with left 16, x runs from 18 to 29. The margin keeps out pixels where JPEG lets
    // neighbouring colours bleed together. A failed ASSERT leaves the lambda, so a bad square
    // reports its first wrong pixel and not all 144.
    for (int y = q.top + 2; y < q.top + 14; ++y)
      for (int x = q.left + 2; x < q.left + 14; ++x)
        ASSERT_TRUE(Near(bitmap->Canvas()->Pixel(x, y), q.color, tolerance)) << x << "," << y;
  });
}

TEST(JPEGImage, ImageMagickFileDecodesToTheExpectedColours) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Fixture("quadrants.jpg"));
  EXPECT_EQ(jpeg.Width(), 32);
  EXPECT_EQ(jpeg.Height(), 32);
  EXPECT_FALSE(jpeg.Grayscale());
  EXPECT_EQ(jpeg.Bitmap()->PixelFormat(), pf24bit);
  ExpectQuadrants(jpeg.Bitmap(), 8);
}

TEST(JPEGImage, GreyFileGivesAnEightBitGreyBitmap) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Fixture("grey.jpg"));
  EXPECT_TRUE(jpeg.Grayscale());
  EXPECT_EQ(jpeg.Bitmap()->PixelFormat(), pf8bit);
  // ImageMagick made red, green and blue the grey levels 54, 182 and 18 (Rec. 709 weights).
  EXPECT_TRUE(Near(jpeg.Bitmap()->Canvas()->Pixel(8, 8), RGBToColor(54, 54, 54), 6));
  // Centre of the former green square, 16 + 8 across and 8 down; 0.7152 of 255 is about 182.
  EXPECT_TRUE(Near(jpeg.Bitmap()->Canvas()->Pixel(24, 8), RGBToColor(182, 182, 182), 6));
  EXPECT_TRUE(Near(jpeg.Bitmap()->Canvas()->Pixel(8, 24), RGBToColor(18, 18, 18), 6));
}

// Quadrants drawn on a bitmap with the canvas.
void DrawQuadrants(TBitmap& bitmap) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(32, 32);
  // Four squares of 16 x 16 cover the whole bitmap, so no pixel is left unpainted.
  for (const auto& q : kQuadrants) {
    bitmap.Canvas()->Brush()->SetColor(q.color);
    bitmap.Canvas()->FillRect(Bounds(q.left, q.top, 16, 16));
  }
}

TEST(JPEGImage, CompressedBitmapDecodesBackAndIsLeftForImageMagick) {
  TBitmap bitmap;
  DrawQuadrants(bitmap);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  jpeg.SetCompressionQuality(90);
  TMemoryStream stream;
  jpeg.SaveToStream(&stream);
  ASSERT_GT(stream.Size(), 100);
  const auto* bytes = static_cast<const Byte*>(stream.Memory());
  // FF D8 is the start-of-image marker that opens a JPEG stream. The size was asserted first, so
  // both bytes exist.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);

  stream.SetPosition(0);
  TJPEGImage back;
  back.LoadFromStream(&stream);
  // Twice the tolerance used for the fixture leaves room for the loss of our own compression.
  ExpectQuadrants(back.Bitmap(), 16);

  // The build's check opens this file with ImageMagick after the test run.
  const std::string output = graphicstest::OutputPath("saved.jpg");
  // Without an output path the file is skipped and the test still passes.
  if (!output.empty()) jpeg.SaveToFile(output);
}

TEST(JPEGImage, GreyAndProgressiveEncodings) {
  TBitmap bitmap;
  DrawQuadrants(bitmap);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  jpeg.SetGrayscale(true);
  jpeg.SetProgressiveEncoding(true);
  TMemoryStream stream;
  jpeg.SaveToStream(&stream);
  stream.SetPosition(0);
  TJPEGImage back;
  back.LoadFromStream(&stream);
  EXPECT_TRUE(back.Grayscale());
  // White stays white in a grey picture, so this square can still be compared with its original
  // colour; red, green and blue come back as greys.
  EXPECT_TRUE(Near(back.Bitmap()->Canvas()->Pixel(24, 24), clWhite, 8));
}

// Overwrites the picture size in the first frame header found, baseline (C0) or progressive (C2),
// and leaves the pixel data alone. The loop bound keeps the furthest write, i + 8, inside the
// vector.
void PutSof(std::vector<Byte>& bytes, int width, int height) {
  for (size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
      // After the marker come two length bytes and one for precision, then height before width,
      // high byte first. A width of 20000 is 0x4E20 and is stored as 4E 20.
      bytes[i + 5] = Byte(height >> 8), bytes[i + 6] = Byte(height);
      bytes[i + 7] = Byte(width >> 8), bytes[i + 8] = Byte(width);
      return;
    }
  }
  FAIL() << "no frame header";
}

TEST(JPEGImage, HostileDataFailsCleanly) {
  struct Row {
    const char* name;
    void (*mutate)(std::vector<Byte>&);
  };
  // Each row damages the good bytes in its own way. The sides of 16000 are shorter than the 20000
  // of the row before, so there the product, 256,000,000 pixels, has to be what is refused.
  static const Row rows[] = {
      {"empty", [](std::vector<Byte>& b) { b.clear(); }},
      {"not a JPEG", [](std::vector<Byte>& b) { b[0] = 'G'; }},
      {"cut in the header", [](std::vector<Byte>& b) { b.resize(40); }},
      {"wider than the side limit", [](std::vector<Byte>& b) { PutSof(b, 20000, 16); }},
      {"more pixels than the limit", [](std::vector<Byte>& b) { PutSof(b, 16000, 16000); }},
      {"zero width", [](std::vector<Byte>& b) { PutSof(b, 0, 32); }},
  };
  const std::vector<Byte> good = ReadFile(Fixture("quadrants.jpg"));
  // More than 40 bytes are needed for resize(40) to cut the data; on a shorter vector it would pad
  // with zeros.
  ASSERT_GT(good.size(), 40u) << "the fixture is missing";  // the rows change bytes of it
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // A fresh copy for every row, so the damage does not add up.
    std::vector<Byte> bytes = good;
    r.mutate(bytes);
    TJPEGImage jpeg;
    EXPECT_THROW(LoadBytes(jpeg, bytes), EInvalidGraphic);
    EXPECT_TRUE(jpeg.Empty());
  });
}

TEST(JPEGImage, TruncatedPixelDataDecodesAsFarAsItGoes) {
  std::vector<Byte> bytes = ReadFile(Fixture("quadrants.jpg"));
  // The cut takes the end of the data and leaves the header whole, so the load must succeed here,
  // unlike the cut at 40 bytes above.
  bytes.resize(bytes.size() - 40);
  TJPEGImage jpeg;
  LoadBytes(jpeg, bytes);
  EXPECT_EQ(jpeg.Width(), 32);
}

TEST(JPEGImage, SizeCannotBeChanged) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Fixture("quadrants.jpg"));
  EXPECT_THROW(jpeg.SetWidth(10), EInvalidGraphicOperation);
}

TEST(JPEGImage, EightBitPixelFormatForPaletteDevices) {
  TJPEGImage jpeg;
  jpeg.SetPixelFormat(jf8Bit);
  jpeg.LoadFromFile(Fixture("quadrants.jpg"));
  EXPECT_EQ(jpeg.Bitmap()->PixelFormat(), pf8bit);
  // The tolerance is wide because 8-bit pixels can hold only 256 palette colours.
  ExpectQuadrants(jpeg.Bitmap(), 40);
  // The format changes on a loaded image: the next Bitmap() must be 24-bit and back within 8, with
  // no second load.
  jpeg.SetPixelFormat(jf24Bit);
  EXPECT_EQ(jpeg.Bitmap()->PixelFormat(), pf24bit);
  ExpectQuadrants(jpeg.Bitmap(), 8);
}

TEST(JPEGImage, AssignsToABitmapAndDrawsOnACanvas) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Fixture("quadrants.jpg"));
  TBitmap bitmap;
  bitmap.Assign(&jpeg);
  ExpectQuadrants(&bitmap, 8);

  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(64, 64);
  graphicstest::EventCounter counter;
  // Connected after the format and size are set, so the count of 1 belongs to StretchDraw alone.
  target.OnChange = TNotifyEvent(&counter, &graphicstest::EventCounter::Notify);
  target.Canvas()->StretchDraw(Rect(0, 0, 64, 64), &jpeg);
  EXPECT_EQ(counter.Count, 1);
  // Drawing at double size maps (48, 48) to (24, 24) of the picture, the middle of white, and (16,
  // 16) to (8, 8), the middle of red.
  EXPECT_TRUE(Near(target.Canvas()->Pixel(48, 48), clWhite, 8));
  EXPECT_TRUE(Near(target.Canvas()->Pixel(16, 16), clRed, 8));
}

TEST(JPEGImage, StoredFormCarriesItsLength) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(Fixture("quadrants.jpg"));
  TMemoryStream stream;
  jpeg.WriteData(&stream);
  const char trailer[] = "more";
  // Four foreign bytes follow the picture, without the terminating zero. ReadData must stop in
  // front of them, which leaves the position at the size less 4.
  stream.WriteBuffer(trailer, 4);
  stream.SetPosition(0);
  TJPEGImage back;
  back.ReadData(&stream);
  EXPECT_EQ(stream.Position(), stream.Size() - 4);
  EXPECT_TRUE(back.Equals(&jpeg));

  TMemoryStream bad;
  // A length of 1 GiB with no data behind it must be refused.
  const Longint huge = 1 << 30;
  bad.WriteBuffer(&huge, 4);
  bad.SetPosition(0);
  EXPECT_THROW(back.ReadData(&bad), EInvalidGraphic);
}

TEST(JPEGImage, PictureOpensJpegFilesByExtension) {
  TPicture picture;
  picture.LoadFromFile(Fixture("quadrants.jpg"));
  ASSERT_TRUE(Is<TJPEGImage>(picture.Graphic()));
  EXPECT_EQ(picture.Graphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(picture.Width(), 32);
}

}  // namespace
