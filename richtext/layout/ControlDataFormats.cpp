// The viewer document's answers to the format readers' and writers' hooks: its control's events.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/ViewerHost.h"

namespace tk {

bool TRichPaneRPData::HasProgressHandler() { return FHost->HasOnProgress(); }

void TRichPaneRPData::DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone) {
  if (FHost->HasOnProgress()) FHost->DoProgress(operation, stage, percentDone);
}

AnsiString TRichPaneRPData::DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                                           bool inStyleSheet) {
  return FHost->DoSaveRTFExtra(area, obj, index1, index2, inStyleSheet);
}

}  // namespace tk
