// The viewer document's hosted controls that the program gives (a control record stored without its body)
// and saves (a control as text, HTML or RTF), answered by the control's events.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/ViewerHost.h"

namespace tk {

TComponent* TRichPaneRPData::DoRPFControlNeeded(const AnsiString& name, const TRPTag& tag) {
  return FHost->HostRPFControlNeeded(name, tag);
}

AnsiString TRichPaneRPData::DoSaveComponentToFile(TComponent* control, TRPSaveFormat format) {
  return FHost->HostSaveComponentToFile(control, format);
}

}  // namespace tk
