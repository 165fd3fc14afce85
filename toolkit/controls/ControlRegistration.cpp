// The control classes definitions may name.
#include "toolkit/controls/ControlRegistration.h"

#include "toolkit/controls/Form.h"

namespace tk {

void RegisterStandardControls() {
  for (TClass cls : {static_cast<TClass>(&TForm::ClassInfo)}) RegisterClass(cls);
}

}  // namespace tk
