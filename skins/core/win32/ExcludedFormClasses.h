// The window classes of forms the dialog hook never skins: the application window and popup forms.
#pragma once

#include "toolkit/rtl/Strings.h"

namespace tk {

// A sorted list made at start-up ("TApplication", "TfcPopup"); nullptr before start-up and after
// shut-down.
extern TStringList* ExcludedFormClasses;

void MakeExcludedFormClasses();
void FreeExcludedFormClasses();

}  // namespace tk
