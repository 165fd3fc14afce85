// Replacing the contents of a string list inside one update, also when filling it raises.
#pragma once

#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Empties `strings` and lets `fill` add the new contents; observers see one change.
template <class Fill>
void RefillStrings(TStrings* strings, Fill fill) {
  strings->BeginUpdate();
  ScopeGuard end([&] { strings->EndUpdate(); });
  strings->Clear();
  fill();
}

}  // namespace tk
