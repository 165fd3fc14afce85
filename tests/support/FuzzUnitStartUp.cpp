// Starts the system's units before a fuzz target's first input, as the program starts them: the item
// kinds, picture formats and import builders of the libraries the target links are registered then, so
// that the input meets the readers the program would hand it to.
#include "toolkit/rtl/UnitRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tk::InitializeUnits();
  return 0;
}
