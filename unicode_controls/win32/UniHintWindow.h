// TUniCustomHintWindow: the hint window that shows the wide hint of the control under the mouse.
#pragma once

#include "toolkit/controls/HintWindow.h"

namespace tk {

// Shown for a hint record that PrepareWideHintInfo prepared: the text is the control's wide short hint
// (with the shortcut of its action when the application shows shortcuts), not the 8-bit one.
class TUniCustomHintWindow : public THintWindow {
  TK_CLASS(TUniCustomHintWindow)

  explicit TUniCustomHintWindow(TComponent* owner) : THintWindow(owner) {}

  void ActivateHintData(TRect rect, const AnsiString& hint, void* data) override;
  TRect CalcHintRect(int maxWidth, const AnsiString& hint, void* data) override;

 protected:
  void CreateWindowHandle(const TCreateParams& params) override;
};

// The wide text of a hint record that PrepareWideHintInfo prepared; the 8-bit text widened otherwise.
WideString WideHintTextOf(const AnsiString& hint, void* data);

}  // namespace tk
