// Checked and saturating arithmetic, length tests against hostile sizes, and the endian field readers.
#include "toolkit/rtl/Checked.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "tests/support/Table.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Tests the arithmetic helpers at the edges of their integer types, then the byte-order loads,
// stores and the sequential reader. Arithmetic is tried in three forms that must agree on the same
// operands: one returns whether the result fits, one throws, and one clamps to the nearest limit.
// The length tests cover sizes whose sum would itself overflow. The reader test is sequential: a
// read starts where the last one ended, and a failure affects the reads after it.
constexpr Int64 kMax = std::numeric_limits<Int64>::max();
constexpr Int64 kMin = std::numeric_limits<Int64>::min();

TEST(Checked, AddAndMultiplyOverflow) {
  struct Row {
    const char* name;
    Int64 a, b;
    bool addFits, mulFits;
    // Where the operation fits, the saturated value is the exact result.
    Int64 addSaturated, mulSaturated;
  };
  // The bottom row also overflows in multiplication: kMin times -1 is 2^63, one above kMax, so it
  // clamps to the top, while its sum clamps to the bottom.
  const Row rows[] = {
      {"small", 3, 4, true, true, 7, 12},
      {"at the top", kMax - 1, 1, true, true, kMax, kMax - 1},
      {"past the top", kMax, 1, false, true, kMax, kMax},
      {"past the bottom", kMin, -1, false, false, kMin, kMax},
      {"square of 2^32", Int64(1) << 32, Int64(1) << 32, true, false, Int64(1) << 33, kMax},
      {"negative product", Int64(1) << 40, -(Int64(1) << 40), true, false, 0, kMin},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    Int64 out;
    EXPECT_EQ(TryAdd(r.a, r.b, out), r.addFits);
    EXPECT_EQ(TryMul(r.a, r.b, out), r.mulFits);
    // The plain sum is computed only for rows that fit, since signed overflow is undefined in C++.
    if (r.addFits)
      EXPECT_EQ(CheckedAdd(r.a, r.b), r.a + r.b);
    else
      EXPECT_THROW(CheckedAdd(r.a, r.b), EIntOverflow);
    // Only the absence of an exception is checked here; the product's value is covered by
    // SaturatingMul below.
    if (r.mulFits)
      EXPECT_NO_THROW(CheckedMul(r.a, r.b));
    else
      EXPECT_THROW(CheckedMul(r.a, r.b), EIntOverflow);
    EXPECT_EQ(SaturatingAdd(r.a, r.b), r.addSaturated);
    EXPECT_EQ(SaturatingMul(r.a, r.b), r.mulSaturated);
  });
  EXPECT_THROW(CheckedSub(kMin, Int64(1)), EIntOverflow);
  EXPECT_EQ(SaturatingSub(kMin, Int64(1)), kMin);
  // Unsigned 1 - 2 must stop at 0 and not wrap to 4294967295.
  EXPECT_EQ(SaturatingSub(std::uint32_t(1), std::uint32_t(2)), 0u);
  EXPECT_THROW(CheckedAdd(std::uint32_t(0xFFFFFFFF), std::uint32_t(1)), EIntOverflow);
}

TEST(Checked, CastsRefuseValuesOutOfRange) {
  EXPECT_EQ(CheckedCast<std::int32_t>(Int64(-5)), -5);
  // 2^31 is 2147483648, one more than a signed 32-bit value can hold.
  EXPECT_THROW(CheckedCast<std::int32_t>(Int64(1) << 31), ERangeError);
  EXPECT_THROW(CheckedCast<std::uint32_t>(-1), ERangeError);
  EXPECT_THROW(CheckedCast<std::size_t>(Int64(-1)), ERangeError);
  std::uint16_t small = 7;
  // 70000 is above the 16-bit limit of 65535; a refused cast leaves the target as it was, so it is
  // still 7.
  EXPECT_FALSE(TryCast(70000, small));
  EXPECT_EQ(small, 7);
}

TEST(Checked, LengthsMustFitTheRemainingBytes) {
  struct Row {
    const char* name;
    Int64 offset, length, size;
    bool fits;
  };
  // An offset equal to the size is valid for an empty read. In the row of three kMax values,
  // adding offset and length would overflow, so the answer cannot rest on that sum.
  const Row rows[] = {
      {"whole buffer", 0, 10, 10, true},
      {"empty read at the end", 10, 0, 10, true},
      {"one byte too many", 5, 6, 10, false},
      {"offset past the end", 11, 0, 10, false},
      {"negative length", 0, -1, 10, false},
      {"negative offset", -1, 1, 10, false},
      {"sum beyond 64 bits", kMax, kMax, kMax, false},
      {"huge length", 1, kMax, 100, false},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(FitsWithin(r.offset, r.length, r.size), r.fits); });
  EXPECT_TRUE(LengthFits(std::uint32_t(4), std::size_t(4)));
  EXPECT_FALSE(LengthFits(std::uint32_t(5), std::size_t(4)));
  EXPECT_FALSE(LengthFits(-1, std::size_t(4)));
  // Read as a signed number, 2^63 would be negative and seem to fit in 100 bytes, so the
  // comparison must respect the mixed signedness.
  EXPECT_FALSE(LengthFits(std::uint64_t(1) << 63, Int64(100)));
}

TEST(Endian, FieldsReadAndWriteInBothByteOrders) {
  // The last byte has its top bit set, so the 64-bit little-endian load also covers a value above
  // the signed range.
  const Byte bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
  EXPECT_EQ(LoadU16LE(bytes), 0x0201);
  EXPECT_EQ(LoadU16BE(bytes), 0x0102);
  EXPECT_EQ(LoadU32LE(bytes), 0x04030201u);
  EXPECT_EQ(LoadU32BE(bytes), 0x01020304u);
  EXPECT_EQ(LoadU64LE(bytes), 0x8807060504030201u);
  EXPECT_EQ(LoadU64BE(bytes), 0x0102030405060788u);

  std::array<Byte, 8> out{};
  StoreU32BE(out.data(), 0xCAFEBABE);
  StoreU16LE(out.data() + 4, 0x1234);
  // The stores fill bytes 0 to 5; the last two must keep their zeros.
  EXPECT_EQ(out, (std::array<Byte, 8>{0xCA, 0xFE, 0xBA, 0xBE, 0x34, 0x12, 0, 0}));
  StoreU64LE(out.data(), 0x0102030405060708u);
  EXPECT_EQ(LoadU64LE(out.data()), 0x0102030405060708u);
}

TEST(Endian, ReaderWalksARecordAndFailsForGoodWhenShort) {
  // A little record: signature, a big-endian length, a little-endian signed value, a tail.
  const Byte record[] = {'Z', 'K', 0x00, 0x00, 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xAA};
  // The record has 11 bytes; the reads of 2, 4 and 4 bytes below leave one.
  TByteReader reader(record);
  EXPECT_EQ(reader.Bytes(2).size(), 2u);
  EXPECT_EQ(reader.U32BE(), 0x100u);
  // FE FF FF FF in little-endian order is 0xFFFFFFFE, which is -2 as a signed value.
  EXPECT_EQ(reader.I32LE(), -2);
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.Remaining(), 1u);
  EXPECT_FALSE(reader.Has(2));
  EXPECT_EQ(reader.U16LE(), 0) << "a short read gives 0";
  EXPECT_TRUE(reader.Failed());
  // One byte is still left, so this read would succeed on a fresh reader; the 0 comes from the
  // earlier failure.
  EXPECT_EQ(reader.U8(), 0) << "and the reader stays failed";
  EXPECT_EQ(reader.Position(), 10u) << "without moving";

  TByteReader seeker(record);
  seeker.Seek(10);
  EXPECT_EQ(seeker.U8(), 0xAA);
  // 12 lies past the 11 bytes, so the seek itself marks the reader as failed, before any read.
  seeker.Seek(12);
  EXPECT_TRUE(seeker.Failed());
}

}  // namespace
}  // namespace tk
