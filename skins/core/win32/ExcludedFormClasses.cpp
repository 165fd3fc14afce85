// The window classes of forms the dialog hook never skins.
#include "skins/core/win32/ExcludedFormClasses.h"

#include "toolkit/rtl/Owned.h"

namespace tk {

TStringList* ExcludedFormClasses = nullptr;

void MakeExcludedFormClasses() {
  auto classes = Own(Create<TStringList>());
  classes->SetSorted(true);
  classes->Add("TApplication");
  classes->Add("TfcPopup");
  ExcludedFormClasses = classes.release();
}

void FreeExcludedFormClasses() {
  Free(ExcludedFormClasses);
  ExcludedFormClasses = nullptr;
}

}  // namespace tk
