// The Unicode panel, image and bevel, and the hint action that carries a wide hint to status bars.
#pragma once

#include "toolkit/controls/Action.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

// The hint action the Unicode application object runs for a wide application hint: status bars that know
// it take its wide Hint.
class TUniHintAction : public THintAction {
  TK_CLASS(TUniHintAction)
  TK_PUBLISHED_PROPERTIES

  explicit TUniHintAction(TComponent* owner) : THintAction(owner) {}

  // Wide beside the 8-bit hint of the action, which follows it.
  WideString Hint();
  void SetHint(const WideString& value);
  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler* filer) override;

 private:
  WideString FWideHint;
};

}  // namespace tk
