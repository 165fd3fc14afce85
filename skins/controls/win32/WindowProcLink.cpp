// The WindowProc a skin handler installs on a toolkit control, and the pass-through it leaves behind.
#include "skins/controls/win32/WindowProcLink.h"

#include "skins/controls/win32/MainWnd.h"
#include "toolkit/controls/Control.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskWindowProcLink, TComponent)

TskWindowProcLink::TskWindowProcLink(TControl* control, TskMainWnd* handler)
    : TskWindowProcLink(control, TWndMethod(handler, &TskMainWnd::WndProc)) {}

TskWindowProcLink::TskWindowProcLink(TControl* control, TWndMethod target)
    : TComponent(nullptr), FControl(control), FTarget(target), FSaved(control->WindowProc) {
  control->WindowProc = Installed();
}

bool TskWindowProcLink::Unhook() {
  if (FControl->WindowProc == Installed()) {
    FControl->WindowProc = FSaved;
    Free(this);
    return true;
  }
  FTarget = nullptr;
  // The control frees its components after its window is gone, when no message reaches the link.
  FControl->InsertComponent(this);
  return false;
}

void TskWindowProcLink::LetGo() {
  if (FControl->ComponentState().Contains(csDestroying))
    Free(this);
  else
    Unhook();
}

void TskWindowProcLink::WindowProc(TMessage& message) {
  if (FTarget)
    FTarget(message);
  else
    FSaved(message);
}

}  // namespace tk
