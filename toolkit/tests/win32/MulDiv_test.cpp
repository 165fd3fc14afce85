// Our MulDiv against the system's on a grid of values around the rounding and overflow edges.
#include <gtest/gtest.h>

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Math.h"

namespace tk {
namespace {

TEST(MulDivWin32, MatchesTheSystem) {
  const int values[] = {0,          1,           -1,         2,           -2,         3,          7,
                        -7,         72,          96,         -96,         65535,      46341,      -46341,
                        1000000000, -1000000000, 2147483647, -2147483647, 1073741824, -1073741824};
  for (int a : values)
    for (int b : values)
      for (int c : values) EXPECT_EQ(MulDiv(a, b, c), ::MulDiv(a, b, c)) << a << " * " << b << " / " << c;
}

}  // namespace
}  // namespace tk
