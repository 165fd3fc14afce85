// TBitmap under Wine: ImageMagick's BMP files load pixel-exact, hostile files are refused, pixel formats
// convert without losing colours, scan lines run top row first, and transparency keeps the background.
#include "toolkit/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/graphics/Palette.h"
#include "toolkit/imaging/DibFormat.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ResourceModule.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;
using namespace graphicstest;

// A file that cannot be opened gives an empty vector and no error. Callers that go on to read
// header fields need the fixture to be there.
std::vector<Byte> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writing leaves the position at the end, so the stream is rewound before the bitmap reads it.
// What the loader throws passes through to the caller, on which the test of refused files relies.
void LoadBytes(TBitmap& bitmap, const std::vector<Byte>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  stream.SetPosition(0);
  bitmap.LoadFromStream(&stream);
}

// Copies the value in the machine's byte order, which on Windows is the little-endian order of BMP
// files. The copy also works at unaligned offsets such as 10 or 18. The vector must already reach
// at least four bytes past `at`.
void Put32(std::vector<Byte>& bytes, size_t at, Cardinal value) { std::memcpy(&bytes[at], &value, 4); }

// `colors` picks the variant of the pattern and must match the file that was loaded. The first
// wrong pixel ends the comparison, but a failed ASSERT leaves only this helper; the calling test
// goes on.
void ExpectPattern(TBitmap& bitmap, int colors) {
  ASSERT_EQ(bitmap.Width(), kPatternWidth);
  ASSERT_EQ(bitmap.Height(), kPatternHeight);
  for (int y = 0; y < kPatternHeight; ++y) {
    for (int x = 0; x < kPatternWidth; ++x) {
      ASSERT_EQ(bitmap.Canvas()->Pixel(x, y), PatternPixel(colors, x, y)) << "pixel " << x << "," << y;
    }
  }
}

struct FixtureRow {
  const char* name;
  const char* file;
  // Passed to PatternPixel, so it has to be the number of colours the fixture was drawn with, not
  // what its format could hold.
  int colors;
  TPixelFormat format;
};

const FixtureRow kFixtures[] = {
    {"1 bit", "pattern1.bmp", 2, pf1bit},     {"4 bits", "pattern4.bmp", 8, pf4bit},
    {"8 bits", "pattern8.bmp", 24, pf8bit},   {"8 bits run-length encoded", "pattern8rle.bmp", 24, pf8bit},
    {"24 bits", "pattern24.bmp", 8, pf24bit}, {"32 bits with alpha", "pattern32.bmp", 8, pf32bit},
};

TEST(Bitmap, ImageMagickFixturesLoadPixelExact) {
  testsupport::ForEachRow(kFixtures, [](const FixtureRow& row) {
    TBitmap bitmap;
    bitmap.LoadFromFile(Fixture(row.file));
    EXPECT_EQ(bitmap.PixelFormat(), row.format);
    // A loaded file has to stay a device-independent bitmap; as a device bitmap it would take on
    // the screen's format.
    EXPECT_EQ(bitmap.HandleType(), bmDIB);
    ExpectPattern(bitmap, row.colors);
  });
}

TEST(Bitmap, AlphaOfA32BitFileSurvivesLoading) {
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern32.bmp"));
  // Canvas pixels carry no alpha, so the bytes are read from the scan line. A pixel is stored as
  // blue, green, red, alpha, which puts the first alpha at index 3 and the second at 7.
  const auto* top = static_cast<const Byte*>(bitmap.ScanLine(0));
  EXPECT_EQ(top[3], 128);      // the top-left pixel is half transparent
  EXPECT_EQ(top[4 + 3], 255);  // its neighbour opaque
}

// A fixture turned into a top-down file: negative height, rows reversed.
std::vector<Byte> TopDownFixture(const char* file, int bitsPerPixel) {
  // In the file, the offset of the pixel data is at byte 10 and the height at byte 22. The fixture
  // must be a bottom-up file with a positive height, because that height also counts the rows
  // below.
  std::vector<Byte> bytes = ReadFile(Fixture(file));
  Longint height;
  std::memcpy(&height, &bytes[22], 4);
  const Longint negative = -height;
  std::memcpy(&bytes[22], &negative, 4);
  Cardinal offset;
  std::memcpy(&offset, &bytes[10], 4);
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) &
  // ~3 is 16. The division by 8 fits depths of whole bytes, such as the 8 and 24 used here.
  const size_t stride = (kPatternWidth * bitsPerPixel / 8 + 3) & ~3;
  // The rows are copied out first, because reversing them in place would overwrite rows that are
  // still to be read. With a height of 3, row 0 takes old row 2, row 1 stays and row 2 takes old
  // row 0.
  std::vector<Byte> rows(bytes.begin() + offset, bytes.end());
  for (int y = 0; y < height; ++y)
    std::memcpy(&bytes[offset + y * stride], &rows[(height - 1 - y) * stride], stride);
  return bytes;
}

TEST(Bitmap, TopDownFileLoadsTheRightWayUp) {
  TBitmap bitmap;
  LoadBytes(bitmap, TopDownFixture("pattern24.bmp", 24));
  ExpectPattern(bitmap, 8);
}

// A 4 x 2 RLE4 file, bottom row first: a run of four pixels alternating 1 and 2; then an absolute run 3,
// 4, 5 and a delta that leaves the last pixel at 0.
std::vector<Byte> FourBitRunLengthFile() {
  // Read in pairs: 4, 0x12 is the run 1 2 1 2, and 0, 0 ends the row. Then 0, 3 announces three
  // literal pixels, packed as 0x34, 0x50 with the last half byte unused. The closing 0, 1 ends the
  // bitmap with the fourth pixel never written.
  const Byte rle[] = {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
  // File header, info header and 16 colour entries come to 118 bytes. The vector starts zeroed, so
  // the header fields not set below are 0.
  std::vector<Byte> file(14 + 40 + 16 * 4);
  file[0] = 'B', file[1] = 'M';
  // The offset of the pixel data is the present size, 118. This has to be written before the
  // run-length bytes are appended at the end.
  Put32(file, 10, static_cast<Cardinal>(file.size()));
  Put32(file, 14, 40);
  Put32(file, 18, 4);
  Put32(file, 22, 2);
  // One plane and four bits per pixel. Both are two-byte fields whose upper byte is already 0.
  file[26] = 1, file[28] = 4;
  Put32(file, 30, BI_RLE4);
  Put32(file, 34, sizeof(rle));
  for (int i = 0; i < 16; ++i) {
    // An entry is stored as blue, green, red and an unused byte. The eight pattern colours are
    // repeated to fill 16 entries, so entries 8 to 15 equal 0 to 7.
    const TColor c = PatternColor(i % 8);
    file[54 + 4 * i] = ColorBlue(c), file[55 + 4 * i] = ColorGreen(c), file[56 + 4 * i] = ColorRed(c);
  }
  file.insert(file.end(), std::begin(rle), std::end(rle));
  return file;
}

TEST(Bitmap, FourBitRunLengthEncodingDecodes) {
  for (bool as32 : {false, true}) {
    SCOPED_TRACE(as32 ? "into 32 bits" : "as stored");
    TBitmap bitmap;
    TMemoryStream stream;
    const std::vector<Byte> file = FourBitRunLengthFile();
    stream.WriteBuffer(file.data(), static_cast<Longint>(file.size()));
    stream.SetPosition(0);
    // LoadFromStream32 returns the format the file was stored in, not the format of the resulting
    // bitmap.
    if (as32)
      EXPECT_EQ(bitmap.LoadFromStream32(&stream), pf4bit);
    else
      bitmap.LoadFromStream(&stream);
    // The file's first row is the bottom one, so the run 1 2 1 2 is expected at y = 1 and the
    // literal row at y = 0.
    const int bottom[] = {1, 2, 1, 2}, top[] = {3, 4, 5, 0};
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(bitmap.Canvas()->Pixel(x, 1), PatternColor(bottom[x])) << x;
      EXPECT_EQ(bitmap.Canvas()->Pixel(x, 0), PatternColor(top[x])) << x;
    }
  }
}

// Read into 32 bits, each file shows the pixels it shows as stored, its paletted or run-length rows going
// through the colour table straight into the 32-bit image; the fourth byte is a 32-bit file's own alpha and
// 0 in any other, as a conversion leaves it.
TEST(Bitmap, EveryFileLoadedInto32BitsShowsItsPixels) {
  struct Row {
    const char* name;
    std::vector<Byte> file;
    int colors;
    TPixelFormat stored;
  };
  std::vector<Row> rows;
  for (const FixtureRow& f : kFixtures)
    rows.push_back({f.name, ReadFile(Fixture(f.file)), f.colors, f.format});
  // The fixtures are joined by a file whose rows are stored top first, which has to come out the
  // same way up as the others.
  rows.push_back({"8 bits top-down", TopDownFixture("pattern8.bmp", 8), 24, pf8bit});
  testsupport::ForEachRow(rows, [](const Row& row) {
    TMemoryStream stream;
    stream.WriteBuffer(row.file.data(), static_cast<Longint>(row.file.size()));
    stream.SetPosition(0);
    TBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromStream32(&stream), row.stored);
    // The file is the whole stream here, so the reader must end exactly at its end, for run-length
    // data as well as for plain rows.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    ExpectPattern(bitmap, row.colors);
    const auto* top = static_cast<const Byte*>(bitmap.ScanLine(0));
    EXPECT_EQ(top[3], row.stored == pf32bit ? 128 : 0);
  });
}

TEST(Bitmap, SavedFileLoadsBackEqual) {
  testsupport::ForEachRow(kFixtures, [](const FixtureRow& row) {
    TBitmap original, copy;
    original.LoadFromFile(Fixture(row.file));
    TMemoryStream stream;
    original.SaveToStream(&stream);
    stream.SetPosition(0);
    copy.LoadFromStream(&stream);
    EXPECT_EQ(copy.PixelFormat(), row.format);
    ExpectPattern(copy, row.colors);
    // The pattern check covers the visible colours; Equals then compares the two bitmaps with each
    // other.
    EXPECT_TRUE(copy.Equals(&original));
  });
}

TEST(Bitmap, LoadingReadsOnlyItsOwnBytesFromAStream) {
  const std::vector<Byte> bytes = ReadFile(Fixture("pattern1.bmp"));
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  // The array has five bytes with its terminating zero, but only the four letters are written
  // behind the bitmap.
  const char trailer[] = "next";
  stream.WriteBuffer(trailer, 4);
  stream.SetPosition(0);
  TBitmap bitmap;
  bitmap.LoadFromStream(&stream);
  // The position has to stop at the first byte of the trailer, so that whatever follows a bitmap
  // in a stream can be read next.
  EXPECT_EQ(stream.Position(), static_cast<Int64>(bytes.size()));
}

struct HostileRow {
  const char* name;
  // Changes a good file in one respect. It is a plain function pointer, so the lambdas in the
  // table cannot capture anything.
  void (*mutate)(std::vector<Byte>&);
};

TEST(Bitmap, HostileFilesAreRefused) {
  static const HostileRow rows[] = {
      {"truncated pixel data", [](std::vector<Byte>& b) { b.resize(150); }},
      {"truncated header", [](std::vector<Byte>& b) { b.resize(30); }},
      {"huge width", [](std::vector<Byte>& b) { Put32(b, 18, 100000); }},
      {"huge height", [](std::vector<Byte>& b) { Put32(b, 22, 100000); }},
      {"within the side limit, beyond the pixel limit",
       [](std::vector<Byte>& b) {
         // 16000 by 16000 is 256 million pixels. Neither side is refused on its own, so this row
         // reaches the check on their product.
         Put32(b, 18, 16000);
         Put32(b, 22, 16000);
       }},
      {"zero width", [](std::vector<Byte>& b) { Put32(b, 18, 0); }},
      {"zero height", [](std::vector<Byte>& b) { Put32(b, 22, 0); }},
      {"bad header size", [](std::vector<Byte>& b) { Put32(b, 14, 1000); }},
      {"two planes", [](std::vector<Byte>& b) { b[26] = 2; }},
      {"bit count 7", [](std::vector<Byte>& b) { b[28] = 7; }},
      {"run-length compression", [](std::vector<Byte>& b) { Put32(b, 30, BI_RLE8); }},
      {"colour table beyond 256 entries", [](std::vector<Byte>& b) { Put32(b, 46, 300); }},
      {"pixels beyond the end", [](std::vector<Byte>& b) { Put32(b, 10, 0x7FFFFFF0); }},
      {"not a bitmap", [](std::vector<Byte>& b) { b[0] = 'X'; }},
  };
  const std::vector<Byte> good = ReadFile(Fixture("pattern24.bmp"));
  testsupport::ForEachRow(rows, [&](const HostileRow& row) {
    // A fresh copy for each row keeps one row's damage out of the next, so a refusal can be put
    // down to the one change made here.
    std::vector<Byte> bytes = good;
    row.mutate(bytes);
    TBitmap bitmap;
    EXPECT_THROW(LoadBytes(bitmap, bytes), EInvalidGraphic);
    // A refused file must not leave a half-loaded image behind in the bitmap.
    EXPECT_TRUE(bitmap.Empty());
  });
}

TEST(Bitmap, OversizedRequestsRaiseTheGraphicError) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  // One pixel over the side limit with a height of 1: the image would be small in memory, so it is
  // the side that is refused.
  EXPECT_THROW(bitmap.SetSize(MaxImageSide + 1, 1), EInvalidGraphic);
  // Here both sides are within the limit, but 100 million pixels are too many together.
  EXPECT_THROW(bitmap.SetSize(10000, 10000), EInvalidGraphic);
  EXPECT_TRUE(bitmap.Empty());
}

struct ConversionRow {
  const char* name;
  const char* file;
  int colors;
  // The format converted to, which the bitmap must also report afterwards.
  TPixelFormat via;
};

TEST(Bitmap, PixelFormatConversionsKeepColours) {
  // The conversions to fewer bits use images whose colours fit the new colour table: 8 colours
  // into the 16 entries of 4 bits, 2 into the 2 entries of 1 bit. No colour has to be
  // approximated, so exact pixels can be asked for.
  const ConversionRow rows[] = {
      {"8 to 24", "pattern8.bmp", 24, pf24bit},      {"8 to 32", "pattern8.bmp", 24, pf32bit},
      {"24 to 8", "pattern24.bmp", 8, pf8bit},       {"24 to 4", "pattern24.bmp", 8, pf4bit},
      {"24 to 32", "pattern24.bmp", 8, pf32bit},     {"32 to 24", "pattern32.bmp", 8, pf24bit},
      {"32 to 8", "pattern32.bmp", 8, pf8bit},       {"4 to 24", "pattern4.bmp", 8, pf24bit},
      {"1 to 8", "pattern1.bmp", 2, pf8bit},         {"24 to 1 with two colours", "pattern1.bmp", 2, pf1bit},
      {"8 to device", "pattern8.bmp", 24, pfDevice},
  };
  testsupport::ForEachRow(rows, [](const ConversionRow& row) {
    TBitmap bitmap;
    bitmap.LoadFromFile(Fixture(row.file));
    bitmap.SetPixelFormat(row.via);
    EXPECT_EQ(bitmap.PixelFormat(), row.via);
    ExpectPattern(bitmap, row.colors);
    // And back to a DIB of plenty of bits.
    bitmap.SetPixelFormat(pf24bit);
    // Going back from the converted image shows that the colours were stored exactly and not
    // merely displayed alike.
    ExpectPattern(bitmap, row.colors);
  });
}

TEST(Bitmap, TwentyFourToThirtyTwoLeavesAlphaZero) {
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern24.bmp"));
  bitmap.SetPixelFormat(pf32bit);
  for (int y = 0; y < bitmap.Height(); ++y) {
    // The fourth byte of a pixel is read from the memory, as the canvas would not show it.
    const auto* row = static_cast<const Byte*>(bitmap.ScanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) ASSERT_EQ(row[4 * x + 3], 0) << x << "," << y;
  }
}

// A bitmap that keeps no memory leaves no handle behind; one that does keeps a few of them alive.
TEST(Bitmap, OnlyABitmapThatKeepsMemoryLeavesItsHandleAlive) {
  for (const bool keeps : {false, true}) {
    HBITMAP handle = nullptr;
    {
      TBitmap bitmap;
      bitmap.SetKeepsMemory(keeps);
      bitmap.SetPixelFormat(pf32bit);
      bitmap.SetSize(3, 3);
      // The handle is noted while the bitmap lives and examined after the destructor has run at
      // the end of this block.
      handle = bitmap.Handle();
    }
    // GetObjectType gives OBJ_BITMAP for a handle that still exists and 0 for a deleted one, so
    // the comparison must come out equal to `keeps`.
    EXPECT_EQ(GetObjectType(handle) == OBJ_BITMAP, keeps) << keeps;
  }
}

// The bytes of a new 24- or 32-bit image, bottom row first, padding included.
std::vector<Byte> ImageBytes(TBitmap& bitmap) {
  // The bitmap must be 24 or 32 bits deep, as any other depth would be measured as 24. A row of 7
  // pixels at 24 bits has 21 bytes and takes 24 with its padding.
  const int stride = BytesPerScanline(bitmap.Width(), bitmap.PixelFormat() == pf32bit ? 32 : 24, 32);
  // The image is stored bottom-up, so its last scan line has the lowest address and the block runs
  // upwards from there.
  const auto* bottom = static_cast<const Byte*>(bitmap.ScanLine(bitmap.Height() - 1));
  return {bottom, bottom + size_t(stride) * bitmap.Height()};
}

// A new image is white as GDI's white brush leaves a new DIB section, padding and alpha byte included,
// also where it reuses the memory a freed image of its size kept, whatever that image held; and it is
// drawn on as any image.
TEST(Bitmap, ANewImageIsWhiteThoughItsMemoryHeldAFreedOne) {
  // A width of 7 gives the 24-bit rows three bytes of padding, 21 filled up to 24, so the padding
  // is compared too. The 32-bit rows have 28 bytes and need none.
  constexpr int kWidth = 7, kHeight = 5;
  for (const auto& [format, bits] : {std::pair{pf24bit, 24}, std::pair{pf32bit, 32}}) {
    SCOPED_TRACE(bits);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bits);
    void* gdiBits = nullptr;
    // The reference image is painted by GDI itself, so the expected bytes, the fourth byte of
    // 32-bit pixels included, are what GDI really writes and not an assumption.
    HBITMAP gdi = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &gdiBits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, gdi);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // GDI may hold drawing back in a batch, so it is flushed before the memory is read directly.
    GdiFlush();
    const size_t size = size_t(BytesPerScanline(kWidth, bits, 32)) * kHeight;
    // The memory belongs to the DIB section, so its bytes are copied before the handle is deleted
    // below.
    const std::vector<Byte> white(static_cast<Byte*>(gdiBits), static_cast<Byte*>(gdiBits) + size);
    // The bitmap has to be selected out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(gdi);

    // The first round may get new memory; the later ones can be given what the round before left
    // behind, filled with 0x5A.
    for (int round = 0; round < 3; ++round) {
      TBitmap bitmap;
      bitmap.SetKeepsMemory(true);
      bitmap.SetPixelFormat(format);
      bitmap.SetSize(kWidth, kHeight);
      EXPECT_EQ(ImageBytes(bitmap), white) << round;
      // Filling and reading back the far corner shows that the canvas draws into the very memory
      // that was handed out.
      bitmap.Canvas()->Brush()->SetColor(clRed);
      bitmap.Canvas()->FillRect(Rect(0, 0, kWidth, kHeight));
      EXPECT_EQ(bitmap.Canvas()->Pixel(kWidth - 1, kHeight - 1), clRed);
      // What the next image must not show: every byte set, the padding's too.
      GdiFlush();
      // The memory is filled from the bottom row, its lowest address; starting at the top row
      // would run past the end of the block.
      auto* bottom = static_cast<Byte*>(bitmap.ScanLine(kHeight - 1));
      std::memset(bottom, 0x5A, size);
    }
  }
}

TEST(Bitmap, ScanLineZeroIsTheTopRowAndRowsStepBackwards) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(5, 4);
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, 5, 4));
  bitmap.Canvas()->SetPixel(0, 0, clRed);
  const auto* top = static_cast<const Byte*>(bitmap.ScanLine(0));
  EXPECT_EQ(top[0], 0);    // blue
  EXPECT_EQ(top[2], 255);  // red
  const auto* second = static_cast<const Byte*>(bitmap.ScanLine(1));
  const std::ptrdiff_t step = second - top;
  EXPECT_EQ(step, -16);  // 5 pixels of 3 bytes padded to 16, bottom-up

  // Writing through the scan line shows on the canvas.
  auto* last = static_cast<Byte*>(bitmap.ScanLine(3));
  // Bytes are in the order blue, green, red, so 255, 0, 0 is blue. This is the bottom row, which
  // the canvas calls y = 3.
  last[0] = 255, last[1] = 0, last[2] = 0;
  EXPECT_EQ(bitmap.Canvas()->Pixel(0, 3), clBlue);
}

TEST(Bitmap, ScanLineOutOfRangeRaises) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(3, 3);
  // With a height of 3 the valid rows are 0 to 2, so -1 and 3 are the nearest values outside on
  // either side.
  for (int row : {-1, 3, 1000}) {
    try {
      bitmap.ScanLine(row);
      ADD_FAILURE() << "row " << row;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_STREQ(e.what(), "Scan line index out of range");
    }
  }
}

TEST(Bitmap, DeviceBitmapBecomesADibForScanLines) {
  TBitmap bitmap;
  // No pixel format has been set, so the size alone gives a device bitmap.
  bitmap.SetSize(4, 2);
  EXPECT_EQ(bitmap.HandleType(), bmDDB);
  bitmap.Canvas()->Brush()->SetColor(clLime);
  bitmap.Canvas()->FillRect(Rect(0, 0, 4, 2));
  // Asking for a scan line turns the bitmap into a DIB, since a device bitmap has no memory to
  // point at. What was drawn before must survive the change.
  ASSERT_NE(bitmap.ScanLine(0), nullptr);
  EXPECT_EQ(bitmap.HandleType(), bmDIB);
  EXPECT_EQ(bitmap.Canvas()->Pixel(3, 1), clLime);
}

TEST(Bitmap, ResizingKeepsTheOverlapAndWhitensTheRest) {
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern8.bmp"));
  // One step widens the image and cuts its height. The three rows left keep the pattern, and
  // column 8, beyond the pattern, is new and must be white.
  bitmap.SetSize(9, 3);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < kPatternWidth; ++x) ASSERT_EQ(bitmap.Canvas()->Pixel(x, y), PatternPixel(24, x, y));
  EXPECT_EQ(bitmap.Canvas()->Pixel(8, 0), clWhite);
}

// What a reader of the bitmap sees: every pixel, the canvas's clip (also after a painter drops its own),
// the scan lines' bytes, the saved file and a copy's.
struct TReadings {
  std::vector<TColor> Pixels;
  TRect Clip, ClipWithoutOwn;
  std::vector<Byte> Rows, Saved, CopySaved;
};

std::vector<Byte> SavedBytes(TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  // The stream owns this memory, so the bytes are copied into the result before the stream is
  // destroyed.
  const auto* bytes = static_cast<const Byte*>(stream.Memory());
  return {bytes, bytes + stream.Size()};
}

std::vector<TColor> PixelsOf(TBitmap& bitmap) {
  std::vector<TColor> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas()->Pixel(x, y));
  return pixels;
}

TReadings ReadingsOf(TBitmap& bitmap) {
  TReadings r;
  r.Pixels = PixelsOf(bitmap);
  r.Clip = bitmap.Canvas()->ClipRect();
  // A bitmap with a size step may have more memory than image. Dropping the canvas's own clip
  // region must not open up that extra part, so the clip is read again afterwards.
  SelectClipRgn(bitmap.Canvas()->Handle(), nullptr);
  r.ClipWithoutOwn = bitmap.Canvas()->ClipRect();
  r.Saved = SavedBytes(bitmap);
  TBitmap copy;
  copy.Assign(&bitmap);
  r.CopySaved = SavedBytes(copy);
  // ScanLine would turn a device bitmap into a DIB and so alter what is being read; such a bitmap
  // therefore has no rows here.
  if (bitmap.HandleType() == bmDIB) {
    const int bits = bitmap.PixelFormat() == pf32bit ? 32 : bitmap.PixelFormat() == pf24bit ? 24 : 8;
    // Only the pixels' own bytes are taken. Two equal images can have rows of different length in
    // memory: 14 pixels of 24 bits are 42 bytes, whatever follows them.
    const size_t bytes = size_t(bitmap.Width()) * bits / 8;
    for (int y = 0; y < bitmap.Height(); ++y) {
      const auto* row = static_cast<const Byte*>(bitmap.ScanLine(y));
      r.Rows.insert(r.Rows.end(), row, row + bytes);
    }
  }
  return r;
}

// The size of the bitmap whose handle `bitmap` gives away.
TSize ReleasedSize(TBitmap& bitmap) {
  // The released handle now belongs to this function, which measures and then deletes it.
  HBITMAP handle = bitmap.ReleaseHandle();
  BITMAP released{};
  GetObjectW(handle, sizeof released, &released);
  DeleteObject(handle);
  return {released.bmWidth, released.bmHeight};
}

// Growing, shrinking and growing again, as a window's picture does while its frame is dragged, with
// painting between the steps; the last size leaves colours outside the image that it does not hold.
struct TDrag {
  std::vector<TColor> Regrown;  // the pixels after growing again
  bool Kept = false;            // whether the bitmap kept its first memory throughout
};

TDrag DragSteps(TBitmap& bitmap, TPixelFormat format) {
  TDrag drag;
  bitmap.SetPixelFormat(format);
  bitmap.SetSize(20, 12);
  // Noted so that the last step can tell whether the resizing replaced the bitmap behind the
  // image.
  HBITMAP first = bitmap.Handle();
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 20, 12));
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(Rect(2, 2, 6, 6));
  bitmap.SetSize(14, 10);
  bitmap.SetSize(24, 14);  // the red cut off by the last size comes back white
  drag.Regrown = PixelsOf(bitmap);
  bitmap.Canvas()->Brush()->SetColor(clFuchsia);
  // The rectangle goes far beyond the 24 by 14 image. It must be clipped to the image, even where
  // the memory is larger.
  bitmap.Canvas()->FillRect(Rect(14, 0, 100, 100));
  // Columns 14 and up, now fuchsia, are cut off. With a size step they remain in the memory
  // outside the image, where no reader may find them.
  bitmap.SetSize(14, 10);  // red and blue alone
  drag.Kept = bitmap.Handle() == first;
  return drag;
}

// With a size step, the drag above keeps the first memory, and a reader sees what it sees without one,
// in every format; so does a conversion to two colours afterwards, which finds the image's two colours.
TEST(Bitmap, ASizeStepKeepsTheMemoryAndReadsAsTheExactImage) {
  struct Row {
    const char* name;
    TPixelFormat format;
  };
  const Row rows[] = {{"32 bits", pf32bit}, {"24 bits", pf24bit}, {"8 bits", pf8bit}, {"device", pfDevice}};
  testsupport::ForEachRow(rows, [](const Row& row) {
    TBitmap exact, stepped;
    // A step of 16 rounds 20 by 12 up to 32 by 16, or 512 pixels. The drag's largest size, 24 by
    // 14, fits into that, and its smallest, 14 by 10, has 140 pixels and stays above a quarter,
    // 128.
    stepped.SetSizeStep(16);
    const TDrag want = DragSteps(exact, row.format), seen = DragSteps(stepped, row.format);
    EXPECT_FALSE(want.Kept);
    EXPECT_TRUE(seen.Kept);
    EXPECT_EQ(stepped.Capacity(), (TSize{32, 16}));
    EXPECT_EQ(seen.Regrown, want.Regrown);

    // Both bitmaps go through the same readings in the same order, so effects of the reading
    // itself, such as the dropped clip region, are alike on both sides.
    const TReadings wanted = ReadingsOf(exact), read = ReadingsOf(stepped);
    EXPECT_EQ(read.Pixels, wanted.Pixels);
    EXPECT_EQ(read.Clip, wanted.Clip);
    EXPECT_EQ(read.ClipWithoutOwn, wanted.ClipWithoutOwn);
    EXPECT_EQ(read.Rows, wanted.Rows);
    EXPECT_EQ(read.Saved, wanted.Saved);
    EXPECT_EQ(read.CopySaved, wanted.CopySaved);
    // The automatic key is the bottom-left pixel of the image, at y = 9, and not that of the
    // larger memory.
    EXPECT_EQ(stepped.TransparentColor(), clRed);

    // The image holds just red and blue, which fit two colours. If the fuchsia left outside it
    // were counted, there would be three and one would be lost.
    exact.SetPixelFormat(pf1bit);
    stepped.SetPixelFormat(pf1bit);
    EXPECT_EQ(stepped.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(stepped.Canvas()->Pixel(3, 3), clBlue);
    EXPECT_EQ(SavedBytes(stepped), SavedBytes(exact));
    // The bitmap given away has the size of the image, 14 by 10, and not that of the 32 by 16
    // memory.
    EXPECT_EQ(ReleasedSize(stepped), (TSize{14, 10}));
  });
}

// When the memory is kept, and how large a new one is: sides rounded up to the step, a fresh memory for a
// size that does not fit or would use less than a quarter of it, none for an empty size.
TEST(Bitmap, ASizeStepRoundsTheMemoryUpAndKeepsItWhileTheImageFits) {
  struct Row {
    const char* name;
    int step;
    TSize to;
    bool kept;
    TSize capacity;
  };
  // The rows start from 20 by 12, which takes 32 by 16 with a step of 16. 17 by 9 is 153 pixels,
  // above the quarter of 128, so the memory stays; 9 by 5 is only 45, so a new one of 16 by 16 is
  // made. A width of 33 no longer fits and is rounded up to 48.
  const Row rows[] = {
      {"growing within the rounded memory", 16, {30, 16}, true, {32, 16}},
      {"shrinking within it", 16, {17, 9}, true, {32, 16}},
      {"growing past it", 16, {33, 16}, false, {48, 16}},
      {"shrinking below a quarter of it", 16, {9, 5}, false, {16, 16}},
      {"emptied", 16, {0, 12}, false, {0, 0}},
      {"without a step", 0, {17, 9}, false, {17, 9}},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TBitmap bitmap;
    bitmap.SetSizeStep(row.step);
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(20, 12);
    HBITMAP before = bitmap.Handle();
    bitmap.SetSize(row.to.cx, row.to.cy);
    EXPECT_EQ(bitmap.Handle() == before, row.kept);
    EXPECT_EQ(bitmap.Capacity(), row.capacity);
    EXPECT_EQ(bitmap.Width(), row.to.cx);
    EXPECT_EQ(bitmap.Height(), row.to.cy);
  });
}

TEST(Bitmap, OneCanvasOperationFiresOneChange) {
  struct Row {
    const char* name;
    void (*draw)(TCanvas*, TBitmap*);
  };
  // Some of these take several GDI calls inside, yet the owner of the bitmap must be told just
  // once, or it would repaint more than once for a single operation.
  static const Row rows[] = {
      {"FillRect", [](TCanvas* c, TBitmap*) { c->FillRect(Rect(0, 0, 4, 4)); }},
      {"Rectangle", [](TCanvas* c, TBitmap*) { c->Rectangle(1, 1, 5, 5); }},
      {"LineTo", [](TCanvas* c, TBitmap*) { c->LineTo(6, 6); }},
      {"TextOut", [](TCanvas* c, TBitmap*) { c->TextOut(0, 0, AnsiString("Ab")); }},
      {"wide TextOut", [](TCanvas* c, TBitmap*) { c->TextOut(0, 0, WideString(u"\u0416")); }},
      {"SetPixel", [](TCanvas* c, TBitmap*) { c->SetPixel(1, 1, clRed); }},
      {"Polygon",
       [](TCanvas* c, TBitmap*) {
         const TPoint p[] = {{0, 0}, {5, 0}, {0, 5}};
         c->Polygon(p);
       }},
      {"Draw of another bitmap",
       [](TCanvas* c, TBitmap*) {
         TBitmap other;
         other.SetSize(2, 2);
         c->Draw(1, 1, &other);
       }},
      {"CopyRect",
       [](TCanvas* c, TBitmap*) {
         TBitmap other;
         other.SetSize(2, 2);
         c->CopyRect(Rect(0, 0, 2, 2), other.Canvas(), Rect(0, 0, 2, 2));
       }},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    // The canvas gets its handle before the counter is attached, so that anything this first
    // access sets off is not counted.
    bitmap.Canvas()->Handle();
    EventCounter counter;
    bitmap.OnChange = TNotifyEvent(&counter, &EventCounter::Notify);
    row.draw(bitmap.Canvas(), &bitmap);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(counter.LastSender, &bitmap);
  });
}

// A 4 x 4 bitmap: fuchsia (the key) everywhere except a red 2 x 2 square at the top left.
void MakeKeyedBitmap(TBitmap& bitmap) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(4, 4);
  bitmap.Canvas()->Brush()->SetColor(clFuchsia);
  bitmap.Canvas()->FillRect(Rect(0, 0, 4, 4));
  // The red square stays clear of the bottom row, so the bottom-left pixel, which the automatic
  // key is taken from, is fuchsia.
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 2, 2));
}

TEST(Bitmap, TransparentBitmapKeepsTheBackgroundUnderTheKeyColour) {
  struct Row {
    const char* name;
    bool fixed;
  };
  const Row rows[] = {{"automatic key (bottom-left pixel)", false}, {"fixed key", true}};
  testsupport::ForEachRow(rows, [](const Row& row) {
    TBitmap sprite;
    MakeKeyedBitmap(sprite);
    // Setting a colour also switches the mode to tmFixed; without this call the bitmap stays in
    // tmAuto and finds its key by itself.
    if (row.fixed) sprite.SetTransparentColor(clFuchsia);
    EXPECT_EQ(sprite.TransparentMode(), row.fixed ? tmFixed : tmAuto);
    EXPECT_EQ(sprite.TransparentColor(), clFuchsia);
    sprite.SetTransparent(true);

    TBitmap background;
    background.SetPixelFormat(pf24bit);
    background.SetSize(8, 8);
    background.Canvas()->Brush()->SetColor(clGreen);
    background.Canvas()->FillRect(Rect(0, 0, 8, 8));
    // Drawn at 2,2, the sprite covers 2 to 5 in both directions, with its red square at 2 and 3.
    // Background pixel 4,4 lies under sprite pixel 2,2, which has the key colour.
    background.Canvas()->Draw(2, 2, &sprite);

    EXPECT_EQ(background.Canvas()->Pixel(2, 2), clRed);
    EXPECT_EQ(background.Canvas()->Pixel(3, 3), clRed);
    EXPECT_EQ(background.Canvas()->Pixel(4, 4), clGreen);  // under the key colour
    EXPECT_EQ(background.Canvas()->Pixel(5, 2), clGreen);
    EXPECT_EQ(background.Canvas()->Pixel(0, 0), clGreen);  // outside
  });
}

TEST(Bitmap, OpaqueDrawCopiesTheKeyColourToo) {
  TBitmap sprite, background;
  MakeKeyedBitmap(sprite);
  background.SetPixelFormat(pf24bit);
  background.SetSize(8, 8);
  // Transparent was not set on the sprite, so its key colour is copied like any other.
  background.Canvas()->Draw(2, 2, &sprite);
  EXPECT_EQ(background.Canvas()->Pixel(4, 4), clFuchsia);
}

TEST(Bitmap, MaskIsWhiteWhereTheKeyColourIs) {
  TBitmap sprite;
  MakeKeyedBitmap(sprite);
  TBitmap mask;
  // The mask handle remains the sprite's. SetHandle is given a copy, so that two bitmaps do not
  // end up holding the same handle.
  mask.SetHandle(static_cast<HBITMAP>(CopyImage(sprite.MaskHandle(), IMAGE_BITMAP, 0, 0, 0)));
  EXPECT_EQ(mask.Canvas()->Pixel(0, 0), clBlack);
  EXPECT_EQ(mask.Canvas()->Pixel(3, 3), clWhite);
}

TEST(Bitmap, AssignMakesAnIndependentCopy) {
  TBitmap original;
  original.LoadFromFile(Fixture("pattern8.bmp"));
  original.SetTransparentColor(clRed);
  original.SetTransparent(true);
  TBitmap copy;
  copy.Assign(&original);
  EXPECT_NE(copy.Handle(), original.Handle());
  EXPECT_EQ(copy.PixelFormat(), pf8bit);
  EXPECT_TRUE(copy.Transparent());
  EXPECT_EQ(copy.TransparentColor(), clRed);
  EXPECT_NE(copy.Palette(), nullptr);
  // The copy needs a palette of its own as well; with a shared one, releasing either bitmap would
  // take it from the other.
  EXPECT_NE(copy.Palette(), original.Palette());
  ExpectPattern(copy, 24);
  // Drawing on the original afterwards must not show in the copy, even if the two shared memory up
  // to this point.
  original.Canvas()->SetPixel(0, 0, clWhite);
  EXPECT_EQ(copy.Canvas()->Pixel(0, 0), PatternPixel(24, 0, 0));

  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, GreyPaletteBecomesTheColourTable) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(4, 1);
  bitmap.SetPalette(CreateGreyPalette());
  auto* row = static_cast<Byte*>(bitmap.ScanLine(0));
  // The bytes of an 8-bit row are indices into the colour table. With the grey palette entry 100
  // is the grey of 100, 100, 100.
  row[0] = 0, row[1] = 100, row[2] = 255;
  EXPECT_EQ(bitmap.Canvas()->Pixel(0, 0), RGBToColor(0, 0, 0));
  EXPECT_EQ(bitmap.Canvas()->Pixel(1, 0), RGBToColor(100, 100, 100));
  EXPECT_EQ(bitmap.Canvas()->Pixel(2, 0), RGBToColor(255, 255, 255));
}

TEST(Bitmap, HandleAndPaletteCanBeTakenOutAndPutBack) {
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern4.bmp"));
  // Once released, both handles are the test's own and the bitmap no longer refers to them.
  // Putting both back has to restore the picture without loss.
  HPALETTE palette = bitmap.ReleasePalette();
  HBITMAP handle = bitmap.ReleaseHandle();
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Palette(), nullptr);
  bitmap.SetPalette(palette);
  bitmap.SetHandle(handle);
  ExpectPattern(bitmap, 8);
}

TEST(Bitmap, ClipboardRoundTrip) {
  TBitmap original;
  original.LoadFromFile(Fixture("pattern8.bmp"));
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  original.SaveToClipboardFormat(format, data, palette);
  ASSERT_EQ(format, CF_BITMAP);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The clipboard takes ownership of what it is given, so neither the bitmap nor the palette is
  // deleted here.
  SetClipboardData(CF_BITMAP, data);
  if (palette) SetClipboardData(CF_PALETTE, palette);
  CloseClipboard();

  ASSERT_TRUE(OpenClipboard(nullptr));
  TBitmap pasted;
  // The handles from GetClipboardData belong to the clipboard, so the bitmap is loaded before the
  // clipboard is closed.
  pasted.LoadFromClipboardFormat(CF_BITMAP, GetClipboardData(CF_BITMAP),
                                 static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
  CloseClipboard();
  ExpectPattern(pasted, 24);
}

TEST(Bitmap, PackedDibFromTheClipboardIsChecked) {
  const std::vector<Byte> file = ReadFile(Fixture("pattern24.bmp"));
  auto put = [](const std::vector<Byte>& dib) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    // Memory of the moveable kind has no fixed address; it must be locked to be written to and
    // unlocked afterwards.
    std::memcpy(GlobalLock(memory), dib.data(), dib.size());
    GlobalUnlock(memory);
    return memory;
  };
  // A packed DIB is the BMP file without its 14-byte file header: the info header, then the
  // pixels.
  std::vector<Byte> dib(file.begin() + 14, file.end());
  HGLOBAL good = put(dib);
  TBitmap bitmap;
  bitmap.LoadFromClipboardFormat(CF_DIB, good, nullptr);
  ExpectPattern(bitmap, 8);
  GlobalFree(good);

  // The header still announces the full image, but the last ten bytes of its pixels are gone, so
  // the loader has to compare the two sizes.
  dib.resize(dib.size() - 10);
  HGLOBAL shortened = put(dib);
  EXPECT_THROW(bitmap.LoadFromClipboardFormat(CF_DIB, shortened, nullptr), EInvalidGraphic);
  GlobalFree(shortened);
}

TEST(Bitmap, LoadsBitmapResources) {
  TBitmap byName, byId;
  byName.LoadFromResourceName(HInstance(), "ZELMOPATTERN");
  ExpectPattern(byName, 24);
  byId.LoadFromResourceID(HInstance(), 202);
  ExpectPattern(byId, 8);
  // A missing resource is reported as EResNotFound and not as the graphic error a damaged picture
  // gives.
  EXPECT_THROW(byId.LoadFromResourceName(HInstance(), "NOSUCHBITMAP"), EResNotFound);
}

TEST(Bitmap, NoGdiObjectsLeak) {
  const DWORD before = GdiObjectCount();
  for (int i = 0; i < 20; ++i) {
    // Both bitmaps are destroyed at the end of each round. The steps in between give them a font,
    // a converted image, a mask and a resized copy to clean up.
    TBitmap bitmap, copy;
    bitmap.LoadFromFile(Fixture("pattern8.bmp"));
    bitmap.Canvas()->Font()->SetSize(12);
    bitmap.Canvas()->TextOut(0, 0, AnsiString("x"));
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetTransparent(true);
    bitmap.MaskHandle();
    copy.Assign(&bitmap);
    copy.SetSize(20, 20);
  }
  // Two objects of slack allow for those created once and kept. A leak of even one per round would
  // add 20.
  EXPECT_LE(GdiObjectCount(), before + 2);
}

}  // namespace
