// What the editing document asks of the editor control that owns it, beyond what a viewer answers: the
// Modified flag, the change notification, the current styles (whose setters fire the control's events),
// clearing undo and live spelling.
#pragma once

#include "richtext/layout/ViewerHost.h"

namespace tk {

class IRPEditorHost : public IRPViewerHost {
 public:
  virtual void SetModified(bool value) = 0;
  // After every edit; clearRedo drops the redo list (a new action, not an undo or redo).
  virtual void NotifyChanged(bool clearRedo) = 0;
  virtual void SetCurTextStyleNo(Longint value) = 0;
  virtual void SetCurParaStyleNo(Longint value) = 0;
  virtual void ClearUndo() = 0;
  // Live spelling checks the document again from (itemNo, offs) of rpData.
  virtual void LiveSpellingRecheckFrom(TCustomRPData* rpData, int itemNo, Longint offs) = 0;
};

}  // namespace tk
