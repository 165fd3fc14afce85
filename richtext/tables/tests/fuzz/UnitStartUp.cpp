// Starts the system's units before a fuzz target's first input, so that the tables' unit registers the
// table item kind and the RTF import's table builder as the program has them.
#include "toolkit/rtl/UnitRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tk::InitializeUnits();
  return 0;
}
