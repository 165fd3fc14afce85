// Starts the system's units before a fuzz target's first input, so that the tables' unit registers the
// table item kind and the RTF import's table builder as the program has them.
#include <cstdlib>

#include "richtext/formats/RTFTableImport.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/rtl/UnitRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The target uses nothing of the tables itself: naming the table class links the unit that registers them.
  static const void* volatile tableClass = &tk::TRPTableItemInfo::ClassInfo;
  (void)tableClass;
  tk::InitializeUnits();
  if (!tk::RegisteredRTFTableBuilder()) std::abort();
  return 0;
}
