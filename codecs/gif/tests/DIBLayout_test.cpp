// Row sizes of DIBs from widths that come from files, and palette entries turned into colour-table
// entries.
#include "codecs/gif/DIBLayout.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/rtl/Exceptions.h"

using namespace tk;

// Pins the row size as the pixel bits rounded up to the alignment and given in bytes: 5 pixels of
// 24 bits are 120 bits, rounded to 128, so 16 bytes. The other tests cover refused arguments and
// the in-place palette conversion.
TEST(RowBytes, PadsRowsToTheAlignment) {
  struct Case {
    const char* name;
    Int64 width;
    int bits, align, bytes;
  } cases[] = {
      {"24 bits, 5 pixels", 5, 24, 32, 16}, {"1 bit, 9 pixels", 9, 1, 32, 4},
      {"8 bits, 3 pixels", 3, 8, 32, 4},    {"8 bits, 4 pixels", 4, 8, 32, 4},
      {"4 bits, 9 pixels", 9, 4, 32, 8},    {"mask rows, 17 pixels", 17, 1, 16, 4},
      {"no pixels", 0, 24, 32, 0},          {"widest 8-bit row an int holds", 0x7FFFFFFC, 8, 32, 0x7FFFFFFC},
  };
  for (const Case& c : cases) EXPECT_EQ(RowBytes(c.width, c.bits, c.align), c.bytes) << c.name;
}

TEST(RowBytes, RefusesWidthsWhoseRowsCannotBeAddressed) {
  EXPECT_THROW(RowBytes(-1, 8, 32), ERangeError);
  // The bit count still fits 64 bits here and only the resulting row is too large for an int; on
  // the next line the multiplication itself overflows, hence the other exception.
  EXPECT_THROW(RowBytes(INT32_MAX, 24, 32), ERangeError);  // 6 GB a row
  EXPECT_THROW(RowBytes(INT64_MAX / 8, 32, 32), EIntOverflow);
  EXPECT_THROW(RowBytes(4, 8, 12), ERangeError);  // not a power of two
}

TEST(PaletteToDIBColors, SwapsRedAndBlueAndClearsTheFlags) {
  Byte entries[] = {0x11, 0x22, 0x33, 0x01, 0xFF, 0x00, 0x80, 0x04, 9, 9, 9, 9};
  // The array holds three entries but the count is 2, so the last four bytes must stay untouched.
  PaletteToDIBColors(entries, 2);
  const Byte expected[] = {0x33, 0x22, 0x11, 0, 0x80, 0x00, 0xFF, 0, 9, 9, 9, 9};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(entries[i], expected[i]) << "byte " << i;
}
