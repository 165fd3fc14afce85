// The viewer's events for hosted controls: OnRPFControlNeeded gives the control of a record stored without
// its body, OnSaveComponentToFile saves a control as text, HTML or RTF.
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/Control.h"

namespace tk {

TComponent* TCustomRichPane::HostRPFControlNeeded(const AnsiString& name, const TRPTag& tag) {
  TControl* control = nullptr;
  if (OnRPFControlNeeded) OnRPFControlNeeded(this, name, tag, control);
  return control;
}

AnsiString TCustomRichPane::HostSaveComponentToFile(TComponent* control, TRPSaveFormat format) {
  AnsiString out;
  if (OnSaveComponentToFile) OnSaveComponentToFile(this, control, format, out);
  return out;
}

}  // namespace tk
