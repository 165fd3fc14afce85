// TUniHintAction.
#include "unicode_controls/win32/UniExtCtrls.h"

#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/WideStreamProps.h"

namespace tk {

namespace {
const TUnitRegistration kUniExtCtrlsUnit({TUnitId::UniControls,
                                          [] { RegisterClass(&TUniHintAction::ClassInfo); },
                                          [] { UnregisterClass(&TUniHintAction::ClassInfo); }});
}  // namespace

// ---- TUniHintAction

TK_IMPLEMENT_CLASS(TUniHintAction, THintAction)
TK_PROPERTIES(TUniHintAction, TK_PROPERTY(Hint, Hint, SetHint))

WideString TUniHintAction::Hint() { return GetSyncedWideString(FWideHint, THintAction::Hint()); }

void TUniHintAction::SetHint(const WideString& value) {
  SetSyncedWideString(value, FWideHint, THintAction::Hint(),
                      [this](const AnsiString& hint) { THintAction::SetHint(hint); });
}

void TUniHintAction::Assign(TPersistent* source) {
  THintAction::Assign(source);
  if (auto* wide = dynamic_cast<TUniHintAction*>(source)) SetHint(wide->Hint());
}

void TUniHintAction::DefineProperties(TFiler* filer) {
  THintAction::DefineProperties(filer);
  DefineWideStreamProperties(filer, this);
}

}  // namespace tk
