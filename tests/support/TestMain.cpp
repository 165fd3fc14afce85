// Entry point of every test program: GoogleTest, with the toolkit's units started around the run.
#include <gtest/gtest.h>

#include "toolkit/rtl/UnitRegistry.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tk::TUnitScope units;
  return RUN_ALL_TESTS();
}
