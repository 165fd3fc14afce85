// Entry point of every test program: GoogleTest, with the toolkit's units started around the run, in a
// temporary folder of the program's own.
#include <gtest/gtest.h>

#include "tests/support/PrivateTempDir.h"
#include "toolkit/rtl/UnitRegistry.h"

int main(int argc, char** argv) {
  testsupport::TPrivateTempDir tempDir;
  testing::InitGoogleTest(&argc, argv);
  tk::TUnitScope units;
  return RUN_ALL_TESTS();
}
