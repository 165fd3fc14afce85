// Rounding ties to even, truncation, MulDiv's Windows semantics, and the repeatable random generator.
#include "toolkit/rtl/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(Math, RoundTiesToEven) {
  struct Row {
    const char* name;
    double x;
    Int64 round, trunc;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while the doubles next to
  // 2.5 go to their nearest integer. Values outside Int64 are held at its limits and NaN gives 0;
  // these cases must be caught before the cast, which C++ leaves undefined for them.
  const Row rows[] = {
      {"2.5 goes down", 2.5, 2, 2},
      {"3.5 goes up", 3.5, 4, 3},
      {"-2.5 goes toward zero", -2.5, -2, -2},
      {"-3.5 goes away from zero", -3.5, -4, -3},
      {"0.5", 0.5, 0, 0},
      {"just above a half", 2.5000000000000004, 3, 2},
      {"just below a half", 2.4999999999999996, 2, 2},
      {"negative fraction", -1.75, -2, -1},
      {"NaN", std::nan(""), 0, 0},
      {"above the range", 1e19, std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::max()},
      {"below the range", -1e19, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::min()},
      {"infinity", inf, std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::max()},
      {"lowest Int64", -9223372036854775808.0, std::numeric_limits<Int64>::min(),
       std::numeric_limits<Int64>::min()},
      {"largest double below 2^63", 9223372036854774784.0, 9223372036854774784, 9223372036854774784},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(Round(r.x), r.round);
    EXPECT_EQ(Trunc(r.x), r.trunc);
  });
  EXPECT_EQ(Frac(1.25), 0.25);
  // The fraction keeps the sign of its number: -1.25 less its truncation -1 is -0.25.
  EXPECT_EQ(Frac(-1.25), -0.25);
  EXPECT_EQ(Frac(3.0), 0.0);
}

TEST(Math, MulDivWindowsSemantics) {
  struct Row {
    const char* name;
    int a, b, c, result;
  };
  // The product needs 64 bits: 2000000000 * 3 is 6000000000, yet divided by 4 it fits again.
  // Halves round away from zero, so 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. A zero divisor or a
  // result out of range gives -1, which a caller cannot tell from a true -1.
  const Row rows[] = {
      {"exact", 10, 20, 5, 40},
      {"half rounds up", 5, 1, 2, 3},
      {"negative half rounds away from zero", -5, 1, 2, -3},
      {"negative divisor", 5, 1, -2, -3},
      {"both negative", -5, -1, 2, 3},
      {"below a half rounds down", 1, 1, 3, 0},
      {"above a half rounds up", 2, 1, 3, 1},
      {"font height", 12, 96, 72, 16},
      {"negated font height", -9, 120, 72, -15},
      {"product beyond 32 bits", 2000000000, 2000000000, 1000000000, -1},
      {"product beyond 32 bits, result fits", 2000000000, 3, 4, 1500000000},
      {"divisor zero", 1, 1, 0, -1},
      {"zero times anything", 0, -7, 3, 0},
      {"result too large", 2147483647, 2, 1, -1},
      {"largest result", 2147483647, 1, 1, 2147483647},
      {"result too small", -2147483647, 2, 1, -1},
      {"smallest result", -2147483647, 1, 1, -2147483647},
      {"INT_MIN result is refused", -2147483647 - 1, 1, 1, -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.result); });
}

TEST(Math, RandomIsRepeatableFromASeed) {
  // RandSeed is state of the whole program, so the test sets it before each sequence it compares.
  RandSeed = 42;
  int first[8];
  for (int& v : first) v = Random(2147483647);
  RandSeed = 42;
  for (int v : first) EXPECT_EQ(Random(2147483647), v);
  RandSeed = 0;
  EXPECT_EQ(Random(100), 0);  // the first state after 0 is 1
  EXPECT_EQ(RandSeed.load(), 1u);
  // A range of zero or less gives 0 instead of dividing by it or going negative.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  for (int i = 0; i < 1000; ++i) {
    const int v = Random(10);
    // ASSERT ends the test at the first bad value, where EXPECT could report a thousand.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    const double d = Random();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

}  // namespace
}  // namespace tk
