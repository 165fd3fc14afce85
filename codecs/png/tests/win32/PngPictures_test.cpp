// The PNG picture classes under Windows: drawing with alpha and key colours against the blend formula,
// conversion from bitmaps, the picture registry's choice for the png extension, the second reader's pixel
// formats and alpha drawing, and a stored picture of the chunk codec.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "codecs/png/PngErrors.h"
#include "codecs/png/tests/PngFixtures.h"
#include "codecs/png/win32/PNGGraphic.h"
#include "codecs/png/win32/PNGObject.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

using png_test::Crafted;

// Runs fixture and hand-made images through both picture classes, draws them on plain bitmaps and
// compares the pixels read back with values computed from the fixture samples or written out here.
// LoadPicture turns PNG bytes into a picture, Background supplies the canvas, and Entry finds the
// reference samples by fixture name or throws. Entry returns a reference into the vector it is
// given, so the matrix has to outlive the entry. Tests that need fixtures begin with the skip
// macro; the bitmap conversion and icon tests build their input themselves and run without them.
const png_test::MatrixEntry& Entry(const std::vector<png_test::MatrixEntry>& matrix,
                                   const std::string& name) {
  for (const auto& e : matrix)
    if (e.Name == name) return e;
  throw std::runtime_error("no fixture " + name);
}

// Decoding ends inside LoadFromStream, so the local stream may go when the function returns.
// Exceptions of the decoder pass through to the caller; the bad signature test relies on that.
template <class T>
TOwned<T> LoadPicture(const std::vector<Byte>& bytes) {
  auto picture = Own(Create<T>());
  TMemoryStream stream;
  png_test::FillStream(stream, bytes);
  picture->LoadFromStream(&stream);
  return picture;
}

// A 24-bit bitmap of one colour to draw on.
TOwned<TBitmap> Background(int width, int height, TColor color) {
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush()->SetColor(color);
  bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
  return bitmap;
}

// A TColor keeps red in its low byte and blue in the third, the reverse of the byte order in a 24-
// or 32-bit scan line.
int Red(TColor c) { return int(c & 255); }
int Green(TColor c) { return int(c >> 8 & 255); }
int Blue(TColor c) { return int(c >> 16 & 255); }

// The three channels differ, so reading or blending red and blue the wrong way round makes a
// comparison fail.
constexpr TColor kBack = 0x5AC80A;  // red 10, green 200, blue 90

TEST(PNGObjectDraw, AlphaImagesBlendOverTheCanvasAndScaleByWholePixels) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();
  for (const char* name : {"ct6_d8_i0_13x11", "ct6_d16_i1_13x11", "ct4_d8_i0_13x11"}) {
    SCOPED_TRACE(name);
    const auto& e = Entry(matrix, name);
    auto png = LoadPicture<TPNGObject>(e.Png);
    EXPECT_TRUE(png->Transparent());
    for (int scale : {1, 2}) {
      auto canvas = Background(e.Width * scale, e.Height * scale, kBack);
      canvas->Canvas()->StretchDraw(TRect{0, 0, e.Width * scale, e.Height * scale}, png.get());
      // Same rounding as in TPNGObject::DrawWithAlpha. Adding 255 before the shift makes alpha 255
      // give the source exactly: s = 100 becomes (25500 + 255) >> 8 = 100.
      auto blend = [](int a, int s, int d) { return (a * s + (255 - a) * d + 255) >> 8; };
      for (int y = 0; y < e.Height * scale; ++y)
        for (int x = 0; x < e.Width * scale; ++x) {
          // Dividing by the scale leads each destination pixel back to its source pixel: at scale
          // 2, x = 4 and x = 5 both compare with source column 2. The fixture samples are 16 bits
          // wide, so the high byte is the 8-bit level.
          const int sx = x / scale, sy = y / scale, a = int(e.Sample(sx, sy, 3) >> 8);
          const TColor c = canvas->Canvas()->Pixel(x, y);
          const int expected[3] = {a ? blend(a, int(e.Sample(sx, sy, 0) >> 8), Red(kBack)) : Red(kBack),
                                   a ? blend(a, int(e.Sample(sx, sy, 1) >> 8), Green(kBack)) : Green(kBack),
                                   a ? blend(a, int(e.Sample(sx, sy, 2) >> 8), Blue(kBack)) : Blue(kBack)};
          ASSERT_EQ(Red(c), expected[0]) << x << "," << y << " x" << scale;
          ASSERT_EQ(Green(c), expected[1]) << x << "," << y;
          ASSERT_EQ(Blue(c), expected[2]) << x << "," << y;
        }
    }
  }
}

TEST(PNGObjectDraw, KeyColourShowsTheCanvasAndOpaqueImagesCoverIt) {
  SKIP_WITHOUT_PNG_FIXTURES();
  auto keyed = LoadPicture<TPNGObject>(Crafted("rgb_key"));
  auto canvas = Background(4, 2, kBack);
  canvas->Canvas()->Draw(0, 0, keyed.get());
  EXPECT_EQ(canvas->Canvas()->Pixel(0, 0), kBack);            // the key colour
  EXPECT_EQ(canvas->Canvas()->Pixel(1, 0), TColor(19));       // red 19
  EXPECT_EQ(canvas->Canvas()->Pixel(0, 1), TColor(23 << 8));  // green 23
  const auto matrix = png_test::LoadMatrix();                 // the entries refer into it
  auto plain = LoadPicture<TPNGObject>(Entry(matrix, "ct2_d8_i0_13x11").Png);
  EXPECT_FALSE(plain->Transparent());
  auto covered = Background(13, 11, kBack);
  covered->Canvas()->Draw(0, 0, plain.get());
  // Opaque pictures take the StretchDIBits way in Draw, so the canvas must show the decoded pixel
  // unchanged.
  EXPECT_EQ(covered->Canvas()->Pixel(5, 5), TColor(plain->GetPixelColor(5, 5)));
}

TEST(PNGObjectDraw, PaletteTransparencyIsAKeyOrAnAlphaByItsValues) {
  SKIP_WITHOUT_PNG_FIXTURES();
  auto keyed = LoadPicture<TPNGObject>(Crafted("palette_key"));
  EXPECT_EQ(keyed->TransparencyKind(), TPNGTransparencyMode::KeyColorTransparency);
  auto canvas = Background(6, 1, kBack);
  canvas->Canvas()->Draw(0, 0, keyed.get());
  EXPECT_EQ(canvas->Canvas()->Pixel(0, 0), TColor(200));
  // Pixel 1 has the key colour, so DrawKeyedBitmap leaves the canvas there; its neighbours are
  // copied without blending.
  EXPECT_EQ(canvas->Canvas()->Pixel(1, 0), kBack);
  EXPECT_EQ(canvas->Canvas()->Pixel(2, 0), TColor(200 << 16));
  auto blended = LoadPicture<TPNGObject>(Crafted("palette_alpha"));
  EXPECT_EQ(blended->TransparencyKind(), TPNGTransparencyMode::AlphaTransparency);
  auto other = Background(6, 1, kBack);
  other->Canvas()->Draw(0, 0, blended.get());
  // The palette entry of this pixel has alpha 0, which DrawWithAlpha skips.
  EXPECT_EQ(other->Canvas()->Pixel(1, 0), kBack);
  const TColor half = other->Canvas()->Pixel(2, 0);
  // Alpha 128 over blue 90: (25600 + 11430 + 255) >> 8 = 145. Red has no source part, so (1270 +
  // 255) >> 8 = 5 remains of the canvas's 10.
  EXPECT_EQ(Blue(half), (128 * 200 + 127 * Blue(kBack) + 255) >> 8);
  EXPECT_EQ(Red(half), (127 * Red(kBack) + 255) >> 8);
}

TEST(PNGObjectDraw, AlphaRectanglesAreNormalisedAndEmptyOnesDrawNothing) {
  SKIP_WITHOUT_PNG_FIXTURES();
  auto png = LoadPicture<TPNGObject>(Crafted("palette_alpha"));
  auto forwards = Background(6, 1, kBack), backwards = Background(6, 1, kBack),
       empty = Background(6, 1, kBack);
  forwards->Canvas()->StretchDraw(TRect{0, 0, 6, 1}, png.get());
  // Both pairs of edges run backwards. DrawWithAlpha takes the smaller and the larger of each
  // pair, so this is the rectangle {0, 0, 6, 1} again and the picture is not mirrored.
  backwards->Canvas()->StretchDraw(TRect{6, 1, 0, 0}, png.get());
  // Left equals Right, so DrawWithAlpha returns before it asks Windows for a section of width 0,
  // which would fail and raise.
  empty->Canvas()->StretchDraw(TRect{3, 0, 3, 1}, png.get());
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(backwards->Canvas()->Pixel(x, 0), forwards->Canvas()->Pixel(x, 0)) << x;
    EXPECT_EQ(empty->Canvas()->Pixel(x, 0), kBack) << x;
  }
}

TEST(PNGObjectConversion, BitmapsBecomeRgbOrPaletteImagesWithTheirKey) {
  auto rgb = Background(6, 3, kBack);
  rgb->Canvas()->SetPixel(2, 1, 0x123456);
  auto png = Own(Create<TPNGObject>());
  png->Assign(rgb.get());
  // A 24-bit source needs no palette chunk, and its Transparent is off, so no tRNS is added: only
  // header, data and end remain.
  ASSERT_EQ(png->ChunkList.Count(), 3);
  EXPECT_TRUE(png->ChunkList.ItemAt(0)->TypeIs("IHDR"));
  EXPECT_TRUE(png->ChunkList.ItemAt(1)->TypeIs("IDAT"));
  EXPECT_TRUE(png->ChunkList.ItemAt(2)->TypeIs("IEND"));
  EXPECT_EQ(png->HeaderChunk()->ColorType, 2);
  EXPECT_EQ(png->GetPixelColor(2, 1), 0x123456u);
  EXPECT_EQ(png->GetPixelColor(0, 0), Cardinal(kBack));

  auto indexed = Background(6, 3, kBack);
  // At 8 bits per pixel the conversion takes the palette route, since AdoptBitmapHandle adds a
  // PLTE chunk below 16 bits.
  indexed->SetPixelFormat(pf8bit);
  indexed->SetTransparentColor(kBack);
  indexed->SetTransparent(true);
  auto keyed = Own(Create<TPNGObject>());
  keyed->Assign(indexed.get());
  ASSERT_EQ(keyed->ChunkList.Count(), 5);
  // The list order is the order in which AdoptBitmapHandle adds the chunks. PNG wants PLTE before
  // tRNS and both before IDAT.
  const char* types[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(keyed->ChunkList.ItemAt(i)->TypeIs(types[i])) << i;
  // The entry count follows from the depth, 1 << 8 = 256, not from the number of colours the
  // picture uses.
  EXPECT_EQ(keyed->ChunkList.FirstOf<TChunkPLTE>()->EntryCount, 256u);
  EXPECT_EQ(keyed->TransparencyKind(), TPNGTransparencyMode::KeyColorTransparency);
  EXPECT_EQ(keyed->KeyColor(), Cardinal(kBack));
  // Saved and read again, the image is the same.
  TMemoryStream stream;
  keyed->SaveToStream(&stream);
  // Writing leaves the position behind the last byte, and loading starts at the current position.
  stream.SetPosition(0);
  auto again = Own(Create<TPNGObject>());
  again->LoadFromStream(&stream);
  EXPECT_EQ(again->GetPixelColor(3, 2), Cardinal(kBack));
  // A loaded picture refuses a new size: DoSetWidth raises whatever the value is.
  EXPECT_THROW(again->SetWidth(3), EPngError);
}

// The clipboard form is a bitmap of the drawn picture; taken back it is an RGB image of the same pixels.
TEST(PNGObjectConversion, ClipboardFormRoundTrip) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();  // the entries refer into it
  // An RGB image without alpha is needed here. The clipboard bitmap is made by drawing, so a
  // blended picture would come back mixed with the bitmap's background.
  auto png = LoadPicture<TPNGObject>(Entry(matrix, "ct2_d8_i1_13x11").Png);
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  png->SaveToClipboardFormat(format, data, palette);
  ASSERT_EQ(format, CF_BITMAP);
  auto back = Own(Create<TPNGObject>());
  back->LoadFromClipboardFormat(format, data, palette);
  // The handles were never put on the clipboard, so they still belong to this test. The loaded
  // picture has its own copy of the pixels.
  DeleteObject(data);
  if (palette) DeleteObject(palette);
  ASSERT_EQ(back->Width(), 13);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 13; ++x)
      ASSERT_EQ(back->GetPixelColor(x, y), png->GetPixelColor(x, y)) << x << "," << y;
}

TEST(PngRegistry, FilesWithThePngExtensionOpenInTheSecondReader) {
  SKIP_WITHOUT_PNG_FIXTURES();
  // Both classes register for png, and the lookup by extension gives the second reader. The chunk
  // codec stays reachable by its class name, which stored pictures depend on.
  EXPECT_EQ(FindGraphicClassByExtension("png"), &TPNGGraphic::ClassInfo);
  EXPECT_EQ(FindGraphicClassByName("TPNGObject"), &TPNGObject::ClassInfo);
  const auto matrix = png_test::LoadMatrix();  // the entries refer into it
  const auto& e = Entry(matrix, "ct6_d8_i1_13x11");
  const std::string folder = png_test::FixtureFolder() + "/registry";
  std::filesystem::create_directories(folder);
  // The upper-case name checks that the extension is matched without regard to case.
  for (const char* name : {"a.PNG", "b.png"}) {
    const std::string path = folder + "/" + name;
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before LoadFromFile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(e.Png.data()), std::streamsize(e.Png.size()));
    auto picture = Own(Create<TPicture>());
    picture->LoadFromFile(AnsiString(path));
    ASSERT_NE(picture->Graphic(), nullptr);
    EXPECT_EQ(picture->Graphic()->ClassType(), &TPNGGraphic::ClassInfo) << name;
    EXPECT_EQ(picture->Width(), 13);
  }
}

// A picture stored in a window definition names its class: the chunk codec reads it.
TEST(PngRegistry, StoredPicturesOfTheChunkCodecLoad) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();  // the entries refer into it
  const auto& e = Entry(matrix, "ct3_d4_i0_13x11");
  TMemoryStream stored;
  const std::string name = "TPNGObject";
  // The stored form is one length byte, the class name without a terminator, then the PNG itself.
  // For TPNGObject the length byte is 10.
  const Byte length = Byte(name.size());
  stored.Write(&length, 1);
  stored.Write(name.data(), Longint(name.size()));
  stored.Write(e.Png.data(), Longint(e.Png.size()));
  stored.SetPosition(0);
  auto picture = Own(Create<TPicture>());
  picture->ReadData(&stored);
  ASSERT_NE(picture->Graphic(), nullptr);
  EXPECT_EQ(picture->Graphic()->ClassType(), &TPNGObject::ClassInfo);
  EXPECT_EQ(picture->Width(), 13);
}

TEST(PNGGraphic, LoadsEveryColourTypeInItsPixelFormat) {
  SKIP_WITHOUT_PNG_FIXTURES();
  // The range-based loop keeps the returned matrix alive until it ends, so no named variable is
  // needed here.
  for (const auto& e : png_test::LoadMatrix()) {
    SCOPED_TRACE(e.Name);
    auto png = LoadPicture<TPNGGraphic>(e.Png);
    // Indexed by the PNG colour type, 0 to 6. Types 1 and 5 do not exist; for 0 and 3 pfDevice
    // means that the depth decides below. A palette image of depth 2 is expected as pf4bit, grey
    // with alpha (type 4) as pf32bit.
    const TPixelFormat formats[] = {pfDevice, pfDevice, pf24bit, pfDevice, pf32bit, pfDevice, pf32bit};
    const TPixelFormat expected = formats[e.ColorType] != pfDevice ? formats[e.ColorType]
                                  : e.Depth == 1                   ? pf1bit
                                  : e.Depth <= 4                   ? pf4bit
                                                                   : pf8bit;
    ASSERT_EQ(png->PixelFormat(), expected);
    // Files of 16 bits per sample are scaled, not cut, and the two differ: sample 256 gives 256 *
    // 255 / 65535 = 0, while 256 >> 8 would be 1. For lower depths the high byte already is the
    // level.
    auto level = [&](unsigned sample) { return int(e.Depth == 16 ? sample * 255 / 65535 : sample >> 8); };
    for (int y = 0; y < e.Height; ++y)
      for (int x = 0; x < e.Width; ++x) {
        const TColor c = png->Canvas()->Pixel(x, y);
        ASSERT_EQ(Red(c), level(e.Sample(x, y, 0))) << x << "," << y;
        ASSERT_EQ(Blue(c), level(e.Sample(x, y, 2))) << x << "," << y;
        if (expected == pf32bit) {
          // The canvas returns colours without alpha, so alpha is read from the scan line, where
          // it is the fourth byte of each pixel.
          ASSERT_EQ(static_cast<const Byte*>(png->ScanLine(y))[x * 4 + 3], level(e.Sample(x, y, 3)));
        }
      }
  }
}

TEST(PNGGraphic, ThirtyTwoBitPicturesBlendOverTheCanvas) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();  // the entries refer into it
  const auto& e = Entry(matrix, "ct6_d8_i0_13x11");
  auto png = LoadPicture<TPNGGraphic>(e.Png);
  // The two scales take the two branches of TPNGGraphic::Draw: at 1 the picture itself is
  // composited, at 2 a stretched copy of it.
  for (int scale : {1, 2}) {
    auto canvas = Background(13 * scale, 11 * scale, kBack);
    canvas->Canvas()->StretchDraw(TRect{0, 0, 13 * scale, 11 * scale}, png.get());
    for (int y = 0; y < 11 * scale; y += 3)
      for (int x = 0; x < 13 * scale; x += 2) {
        const int sx = x / scale, sy = y / scale, a = int(e.Sample(sx, sy, 3) >> 8);
        // Not the formula of the chunk codec: here alpha 255 can miss the source by one. With s =
        // 255 and d = 0 the result is 65025 >> 8 = 254, where TPNGObject gives 255.
        auto blend = [a](int s, int d) { return ((s - d) * a + d * 256) >> 8; };
        const TColor c = canvas->Canvas()->Pixel(x, y);
        ASSERT_EQ(Red(c), blend(int(e.Sample(sx, sy, 0) >> 8), Red(kBack))) << x << "," << y << " x" << scale;
        ASSERT_EQ(Green(c), blend(int(e.Sample(sx, sy, 1) >> 8), Green(kBack))) << x << "," << y;
      }
  }
}

TEST(PNGGraphic, AssignCopiesTheImageFactsAndReflectionDrawsBelow) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();  // the entries refer into it
  auto png = LoadPicture<TPNGGraphic>(Entry(matrix, "ct6_d16_i1_13x11").Png);
  EXPECT_TRUE(png->ImageInfo().Interlaced);
  EXPECT_EQ(png->ImageInfo().BitsPerSample, 16);
  auto copy = Own(Create<TPNGGraphic>());
  copy->Assign(png.get());
  EXPECT_TRUE(copy->ImageInfo().Interlaced);
  EXPECT_EQ(copy->ImageInfo().Width, 13u);
  EXPECT_EQ(copy->PixelFormat(), pf32bit);
  // Assign copies the image facts and the bitmap but not this switch, so the copy keeps its
  // default.
  EXPECT_FALSE(copy->DrawReflection);
  // Opaque white over black: the mirror image below fades.
  auto white = Own(Create<TPNGGraphic>());
  white->SetPixelFormat(pf32bit);
  white->SetSize(4, 4);
  for (int y = 0; y < 4; ++y) std::fill_n(static_cast<Cardinal*>(white->ScanLine(y)), 4, 0xFFFFFFFFu);
  white->DrawReflection = true;
  // Twice the height of the picture, to leave room for the mirror image below it.
  auto canvas = Background(4, 8, clBlack);
  canvas->Canvas()->Draw(0, 0, white.get());
  EXPECT_EQ(canvas->Canvas()->Pixel(1, 3), TColor(0xFEFEFE));  // (s - d) x 255 + d x 256 >> 8
  // Draw works on 4 + 4 / 2 = 6 rows, so row 5 is the last one of the mirror image and row 6 is
  // still black canvas.
  const int first = Red(canvas->Canvas()->Pixel(1, 5)), second = Red(canvas->Canvas()->Pixel(1, 6));
  EXPECT_GT(first, 0);
  EXPECT_LT(second, first);
}

TEST(PNGGraphic, KeyColourOfRgbImagesBecomesTheBitmapsTransparentColour) {
  SKIP_WITHOUT_PNG_FIXTURES();
  auto png = LoadPicture<TPNGGraphic>(Crafted("rgb_key"));
  EXPECT_TRUE(png->Transparent());
  // The reader passes the key to SetTargetTransparentColor, which sets the colour and switches
  // Transparent on. Black is the key of this fixture.
  EXPECT_EQ(png->TransparentColor(), TColor(0));
  auto canvas = Background(4, 2, kBack);
  // The picture is not 32-bit, so Draw leaves the work to TBitmap, which honours the transparent
  // colour.
  canvas->Canvas()->Draw(0, 0, png.get());
  EXPECT_EQ(canvas->Canvas()->Pixel(0, 0), kBack);
  EXPECT_EQ(canvas->Canvas()->Pixel(1, 0), TColor(19));
  EXPECT_THROW(LoadPicture<TPNGGraphic>(Crafted("bad_signature")), EInvalidGraphic);
}

// The mask bit of an icon at (x, y): set where the icon is transparent.
bool MaskBit(HICON icon, int x, int y) {
  ICONINFO info{};
  // GetIconInfo creates new bitmaps for mask and colour that the caller must free. The mask is
  // handed to a TBitmap, the colour bitmap is deleted here.
  EXPECT_TRUE(GetIconInfo(icon, &info));
  auto mask = Own(Create<TBitmap>());
  mask->SetHandle(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return mask->Canvas()->Pixel(x, y) == clWhite;
}

TEST(PngIcons, MasksFollowTheKeyPixelOrTheAlpha) {
  auto keyed = Background(4, 2, kBack);
  keyed->Canvas()->SetPixel(1, 1, clRed);
  HICON masked = MakeMaskedIconFromBitmap(keyed.get());
  ASSERT_NE(masked, nullptr);
  // The conversion to 32 bits happens in the caller's bitmap, not in a copy.
  EXPECT_EQ(keyed->PixelFormat(), pf32bit);
  EXPECT_TRUE(MaskBit(masked, 3, 0));
  EXPECT_FALSE(MaskBit(masked, 1, 1));
  DestroyIcon(masked);

  auto fuchsia = Background(4, 2, kBack);
  fuchsia->Canvas()->SetPixel(2, 0, clFuchsia);
  HICON alpha = MakeAlphaIconFromBitmap(fuchsia.get(), clBtnFace);
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(MaskBit(alpha, 2, 0));
  EXPECT_FALSE(MaskBit(alpha, 0, 0));
  // Byte 11 of the row is the alpha of pixel 2. The function writes the alpha it derives into the
  // caller's bitmap as well.
  EXPECT_EQ(static_cast<const Byte*>(fuchsia->ScanLine(0))[2 * 4 + 3], 0);
  EXPECT_EQ(static_cast<const Byte*>(fuchsia->ScanLine(0))[3], 255);
  DestroyIcon(alpha);
}

TEST(PngIcons, TransparentWhitePixelsBecomeZero) {
  auto bmp = Own(Create<TBitmap>());
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(2, 1);
  auto* row = static_cast<Cardinal*>(bmp->ScanLine(0));
  row[0] = 0x00FFFFFFu, row[1] = 0xFFFFFFFFu;
  ClearTransparentWhitePixels(bmp.get());
  // The pointer taken before the call is still good, because the function changes pixels in place
  // and leaves format and size alone.
  EXPECT_EQ(row[0], 0u);
  EXPECT_EQ(row[1], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tk
