// Row access to toolkit bitmaps under the real Win32: pixels set with SetPixel are read back through a
// reader's rows as GetDIBits sees them, rows written through readers and writers come out of GetPixel,
// and the writer's layout and failures.
#include "codecs/gif/win32/DIB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codecs/gif/DIBLayout.h"
#include "codecs/gif/GIFTypes.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/Exceptions.h"

using namespace tk;

namespace {

// Formats without a case of their own count as 24 bits. The tests pass only entries of Formats,
// where pf24bit is the one that gets there.
int Bits(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    default:
      return 24;
  }
}

// The image as GetDIBits gives it at `bits` per pixel, top row first, with its colour table.
struct Probe {
  std::vector<Byte> pixels;
  RGBQUAD colors[256]{};
  int stride = 0;

  // The bitmap must already be in the format under test: GetDIBits then returns its own indices
  // and colour table, so `colors` can also decode a reader's rows.
  Probe(TBitmap* bitmap, int bits) {
    bitmap->Dormant();  // GetDIBits wants the bitmap out of every DC
    // GetDIBits writes the colour table straight behind the header, and BITMAPINFO declares room
    // for one entry only. This layout leaves room for the 256 of an 8-bit image.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = bitmap->Width();
    // A negative height asks for the top row first, so row y starts at y * stride.
    info.header.biHeight = -bitmap->Height();
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    // GetDIBits pads each row to 32 bits: 11 pixels at 24 bits are 33 bytes, stored as 36.
    stride = RowBytes(bitmap->Width(), bits, 32);
    pixels.resize(static_cast<size_t>(stride) * bitmap->Height());
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap->Handle(), 0, bitmap->Height(), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // ASSERT_EQ returns from the function and so can't be used in a constructor; a failed read is
    // recorded here and the test goes on.
    EXPECT_EQ(rows, bitmap->Height());
    std::memcpy(colors, info.colors, sizeof colors);
  }
};

// The colour of pixel x of a row at `bits` per pixel, through `table` below 24 bits.
COLORREF PixelOf(const Byte* row, int x, int bits, const RGBQUAD* table) {
  // 24-bit pixels are stored blue, green, red.
  if (bits == 24) return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
  const int bit = x * bits;
  // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 gives bit 12: byte
  // 1, shift 8 - 4 - 4 = 0, the low half.
  const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
  return RGB(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
}

// The write that matches PixelOf below 24 bits: it clears the pixel's bits, then sets them,
// leaving the neighbours in the byte alone. `index` must be below 2^bits, since it isn't masked
// and would spill into other pixels.
void SetIndex(Byte* row, int x, int bits, int index) {
  const int bit = x * bits, shift = 8 - bits - bit % 8;
  row[bit / 8] = static_cast<Byte>((row[bit / 8] & ~(((1 << bits) - 1) << shift)) | (index << shift));
}

// Colours every table of 1, 4 and 8 bits holds: black and white, and red and blue from 4 bits up.
std::vector<COLORREF> ColorsFor(TPixelFormat format) {
  if (format == pf1bit) return {RGB(0, 0, 0), RGB(255, 255, 255)};
  return {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)};
}

const TPixelFormat Formats[] = {pf1bit, pf4bit, pf8bit, pf24bit};

// Makes `bitmap` a 24-bit image of w x h and returns its canvas's DC, for SetPixel.
HDC Blank24(TBitmap& bitmap, int w, int h) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(w, h);
  return bitmap.Canvas()->Handle();
}

}  // namespace

TEST(DIBReader, RowsHoldThePixelsSetWithSetPixelInTheWantedFormat) {
  // Eleven pixels end inside a byte at 1 bit (11 bits) and at 4 bits (44 bits), so partly used
  // bytes are read too.
  for (TPixelFormat format : Formats) {
    SCOPED_TRACE(Bits(format));
    TBitmap bitmap;
    HDC dc = Blank24(bitmap, 11, 3);
    const auto colors = ColorsFor(format);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 11; ++x) SetPixel(dc, x, y, colors[(x + y) % colors.size()]);

    // The reader converts the bitmap itself, so the probe has to come after it to see the
    // converted pixels and table.
    TDIBReader reader(&bitmap, format);
    ASSERT_EQ(GetBitmapFormat(&bitmap), format);
    const int bits = Bits(format);
    const Probe probe(&bitmap, bits);
    for (int y = 0; y < 3; ++y) {
      const auto* row = static_cast<const Byte*>(reader.RowPointer(y));
      const Byte* expected = probe.pixels.data() + y * probe.stride;
      for (int x = 0; x < 11; ++x) {
        // The pattern shifts by one colour per row. With four colours row 0 starts black and row 2
        // red, so rows in the wrong order would show.
        EXPECT_EQ(PixelOf(row, x, bits, probe.colors), colors[(x + y) % colors.size()]) << x << "," << y;
        EXPECT_EQ(PixelOf(row, x, bits, probe.colors), PixelOf(expected, x, bits, probe.colors))
            << x << "," << y;
      }
    }
  }
}

TEST(DIBReader, RowsWrittenThroughItShowInGetPixel) {
  for (TPixelFormat format : Formats) {
    SCOPED_TRACE(Bits(format));
    TBitmap bitmap;
    HDC dc = Blank24(bitmap, 9, 2);
    const auto colors = ColorsFor(format);
    // One pixel per colour at the start of row 0; the loop below reads their stored form back from
    // there.
    for (size_t i = 0; i < colors.size(); ++i) SetPixel(dc, static_cast<int>(i), 0, colors[i]);

    TDIBReader reader(&bitmap, format);
    const int bits = Bits(format);
    const Probe probe(&bitmap, bits);
    // Each colour's index as the converted bitmap's own first row holds it.
    auto* top = static_cast<Byte*>(reader.RowPointer(0));
    std::vector<Byte> sample(top, top + probe.stride);
    auto* bottom = static_cast<Byte*>(reader.RowPointer(1));
    for (int x = 0; x < 9; ++x) {
      // Steps of 3 give the second row another order than the first: with four colours 0, 3, 2, 1,
      // with two 0, 1, 0, 1.
      const int from = (x * 3) % static_cast<int>(colors.size());
      if (bits == 24)
        std::memcpy(bottom + x * 3, sample.data() + from * 3, 3);
      else
        SetIndex(bottom, x, bits,
                 (sample[from * bits / 8] >> (8 - bits - from * bits % 8)) & ((1 << bits) - 1));
    }
    // GDI may hold drawing calls back in a batch, so they are flushed where direct writes to the
    // pixel memory meet GDI calls.
    GdiFlush();
    // The DC is asked for again because the conversion and the probe's Dormant came after the
    // first one.
    dc = bitmap.Canvas()->Handle();
    for (int x = 0; x < 9; ++x) EXPECT_EQ(GetPixel(dc, x, 1), colors[(x * 3) % colors.size()]) << x;
  }
}

TEST(DIBReader, ConvertsA32BitBitmapItselfTo24Bits) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(2, 2);
  SetPixel(bitmap.Canvas()->Handle(), 1, 0, RGB(10, 20, 30));
  TDIBReader reader(&bitmap, pf24bit);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  const auto* row = static_cast<const Byte*>(reader.RowPointer(0));
  // Pixel 1 starts at byte 3, with blue first and red last.
  EXPECT_EQ(RGB(row[5], row[4], row[3]), RGB(10, 20, 30));
}

TEST(DIBWriter, EightBitRowsTakeThePalettesColoursBottomUp) {
  // Laid out as a LOGPALETTE with room for 16 entries, where the Windows type declares one.
  struct {
    WORD version = 0x300, count = 16;
    PALETTEENTRY entries[16];
  } logical;
  for (int i = 0; i < 16; ++i)
    logical.entries[i] = {Byte(i * 16), Byte(255 - i * 16), Byte(i * 5), PC_NOCOLLAPSE};
  HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  ASSERT_NE(palette, nullptr);
  TBitmap bitmap;
  {
    // Height comes before width: 2 rows of 3 pixels. The inner scope ends the writer before the
    // bitmap is examined.
    TDIBWriter writer(&bitmap, palette, 2, 3, pf8bit);
    auto* row0 = static_cast<Byte*>(writer.RowPointer(0));
    auto* row1 = static_cast<Byte*>(writer.RowPointer(1));
    EXPECT_EQ(row0 - row1, 4);  // rows of 4 bytes, the top row stored last
    // Index 200 lies past the palette's 16 entries and has to come out black.
    const Byte top[] = {1, 2, 15}, below[] = {0, 7, 200};
    std::memcpy(row0, top, 3);
    std::memcpy(row1, below, 3);
  }
  DeleteObject(palette);
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  const Probe probe(&bitmap, 8);
  for (int i = 16; i < 256; ++i)
    EXPECT_EQ(RGB(probe.colors[i].rgbRed, probe.colors[i].rgbGreen, probe.colors[i].rgbBlue), 0u) << i;
  HDC dc = bitmap.Canvas()->Handle();
  const int indices[2][3] = {{1, 2, 15}, {0, 7, 200}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const int i = indices[y][x];
      // Index 2, for example, is RGB(32, 223, 10), by the same formulas that filled the palette.
      const COLORREF want = i < 16 ? RGB(i * 16, 255 - i * 16, i * 5) : RGB(0, 0, 0);
      EXPECT_EQ(GetPixel(dc, x, y), want) << x << "," << y;
    }
}

TEST(DIBWriter, TwentyFourBitRowsOfATopDownDIB) {
  TBitmap bitmap;
  {
    // A negative height asks for the top row first in memory. Row 1 then follows row 0 by 16
    // bytes: 5 pixels of 3 bytes are 15, padded to a multiple of 4. The bitmap's height is still
    // 2.
    TDIBWriter writer(&bitmap, nullptr, -2, 5, pf24bit);
    auto* row0 = static_cast<Byte*>(writer.RowPointer(0));
    auto* row1 = static_cast<Byte*>(writer.RowPointer(1));
    EXPECT_EQ(row1 - row0, RowBytes(5, 24, 32));
    for (int x = 0; x < 5; ++x) {
      row0[x * 3] = Byte(x * 40), row0[x * 3 + 1] = 7, row0[x * 3 + 2] = 200;  // blue, green, red
      row1[x * 3] = 1, row1[x * 3 + 1] = Byte(x * 50), row1[x * 3 + 2] = 3;
    }
  }
  ASSERT_EQ(bitmap.Width(), 5);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  HDC dc = bitmap.Canvas()->Handle();
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(GetPixel(dc, x, 0), RGB(200, 7, x * 40)) << x;
    EXPECT_EQ(GetPixel(dc, x, 1), RGB(3, x * 50, 1)) << x;
  }
}

TEST(DIBWriter, HandsNothingOverWhenNoRowWasAskedFor) {
  TBitmap bitmap;
  // The size differs from the writer's 2 x 2, so a handed-over image would show.
  bitmap.SetSize(4, 4);
  { TDIBWriter writer(&bitmap, nullptr, 2, 2, pf8bit); }
  EXPECT_EQ(bitmap.Width(), 4);
  EXPECT_EQ(bitmap.Height(), 4);
}

TEST(DIBWriter, RefusesBadFormatsDimensionsAndRows) {
  TBitmap bitmap;
  // Each case has a single fault, so the message tells which check refused it. INT32_MIN is
  // refused although negative heights are allowed, because its magnitude, 2^31, doesn't fit a
  // 32-bit signed integer.
  struct Case {
    const char* name;
    Longint height, width;
    TPixelFormat format;
    const char* message;
  } cases[] = {
      {"4 bits", 2, 2, pf4bit, "Unsupported PixelFormat"},
      {"32 bits", 2, 2, pf32bit, "Unsupported PixelFormat"},
      {"no width", 2, 0, pf8bit, "Invalid image dimensions"},
      {"no height", 0, 2, pf24bit, "Invalid image dimensions"},
      {"negative width", 2, -3, pf8bit, "Invalid image dimensions"},
      {"height without magnitude", INT32_MIN, 2, pf8bit, "Invalid image dimensions"},
  };
  for (const Case& c : cases) {
    try {
      TDIBWriter writer(&bitmap, nullptr, c.height, c.width, c.format);
      ADD_FAILURE() << c.name;
    } catch (GIFException& e) {
      EXPECT_EQ(e.Message, c.message) << c.name;
    }
  }

  TDIBWriter writer(&bitmap, nullptr, 3, 2, pf8bit);
  // Three rows make 0 to 2 valid; these are the nearest indices outside.
  for (int row : {-1, 3}) {
    try {
      writer.RowPointer(row);
      ADD_FAILURE() << row;
    } catch (EInvalidGraphicOperation& e) {
      EXPECT_EQ(e.Message, "Scan line index out of range");
    }
  }
}

TEST(DIBWriter, SizesNoMemoryCanHoldFailCleanly) {
  // Widths and heights from a file whose pixel memory overflows a size or a BMP file's 32-bit length.
  const struct {
    Longint height, width;
    // The last case needs 70000 rows of 210000 bytes, about 14.7 billion, well past the 4.29
    // billion a 32-bit length can hold.
    TPixelFormat format;
  } cases[] = {{INT32_MAX, INT32_MAX, pf24bit}, {-INT32_MAX, INT32_MAX, pf8bit}, {70000, 70000, pf24bit}};
  for (const auto& c : cases) {
    TBitmap bitmap;
    // The constructor stands outside the try because it accepts these sizes; the failure is
    // expected from the first request for a row.
    TDIBWriter writer(&bitmap, nullptr, c.height, c.width, c.format);
    try {
      writer.RowPointer(0);
      ADD_FAILURE() << c.width << " x " << c.height;
    } catch (EOutOfMemory& e) {
      EXPECT_EQ(e.Message, "Failed to allocate memory for GIF DIB");
    }
  }
}

TEST(CheckGraphicsCall, PassesValuesAndReportsFailuresWithTheSystemsText) {
  EXPECT_EQ(CheckGraphicsCall(42), 42);
  // With no error code set, a failed call is reported with the general message instead of a system
  // text.
  platform::SetLastError(0);
  try {
    CheckGraphicsCall(0);
    ADD_FAILURE();
  } catch (EOutOfResources& e) {
    EXPECT_EQ(e.Message, "Out of system resources");
  }
  platform::SetLastError(ERROR_INVALID_HANDLE);
  // The system's text depends on its language, so the expected message is fetched rather than
  // written out.
  const AnsiString text = platform::SysErrorMessage(ERROR_INVALID_HANDLE);
  ASSERT_FALSE(text.empty());
  try {
    // A null handle counts as failure just as the integer 0 does.
    CheckGraphicsCall(HBITMAP{});
    ADD_FAILURE();
  } catch (EOutOfResources& e) {
    EXPECT_EQ(e.Message, text);
  }
}
