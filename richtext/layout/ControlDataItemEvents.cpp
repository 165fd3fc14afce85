// The viewer document's item events: hosted-control and item actions, the pictures and image lists that
// RPF data stored without them asks for, and items that the program saves itself, answered by the control.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/ViewerHost.h"

namespace tk {

void TRichPaneRPData::DoControlAction(TRPControlAction action, int itemNo, TObject* control) {
  FHost->HostControlAction(action, itemNo, control);
}

void TRichPaneRPData::DoItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                                   TCustomRPData* rpData) {
  FHost->HostItemAction(action, item, text, rpData);
}

TGraphic* TRichPaneRPData::DoRPFPictureNeeded(const AnsiString& name, const TRPTag& tag) {
  return FHost->HostRPFPictureNeeded(name, tag);
}

TCustomImageList* TRichPaneRPData::DoRPFImageListNeeded(Longint tag) {
  return FHost->HostRPFImageListNeeded(tag);
}

bool TRichPaneRPData::DoSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo,
                                       AnsiString& text, bool unicode, TRPSaveFormat format) {
  return FHost->HostSaveItemToFile(path, rpData, itemNo, text, unicode, format);
}

}  // namespace tk
