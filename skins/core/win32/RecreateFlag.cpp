// The Boolean whose change rebuilds a control's window.
#include "skins/core/win32/RecreateFlag.h"

#include <string>

#include "skins/core/PublishedProps.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

// Keeps one class and property name in a function-local static that the other functions read, so a
// later registration replaces the earlier one and no control has the flag until one is made.
struct TRecreateFlagClass {
  TClass Class = nullptr;
  std::string Property;
};

TRecreateFlagClass& RegisteredFlag() {
  static TRecreateFlagClass flag;
  return flag;
}

}  // namespace

void RegisterRecreateFlag(TClass cls, std::string_view property) {
  RegisteredFlag() = {cls, std::string(property)};
}

bool HasRecreateFlag(TControl* control) {
  const TRecreateFlagClass& flag = RegisteredFlag();
  return control && flag.Class && control->InheritsFrom(flag.Class) &&
         HasPublishedProperty(control, flag.Property);
}

bool GetRecreateFlag(TControl* control) {
  // The check comes first, so the property is read only from a control that publishes it.
  return HasRecreateFlag(control) && GetOrdPropByName(control, RegisteredFlag().Property) == 1;
}

void SetRecreateFlag(TControl* control, bool value) {
  if (!HasRecreateFlag(control) || GetRecreateFlag(control) == value) return;
  SetOrdPropByName(control, RegisteredFlag().Property, value ? 1 : 0);
  // A control that is not a TWinControl keeps the new value without any rebuild.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->RecreateWnd();
}

}  // namespace tk
