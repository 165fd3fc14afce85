// TControl as a dock client: docking it, floating it, and telling its host what happens to it.
#include "toolkit/controls/Control.h"
#include "toolkit/controls/DockObject.h"
#include "toolkit/controls/FloatingDockForm.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

bool TControl::Floating() const {
  if (!FHostDockSite) return !FParent && dynamic_cast<const TCustomForm*>(this);
  return dynamic_cast<TFloatingDockForm*>(FHostDockSite) != nullptr;
}

bool TControl::ManualDock(TWinControl* site, TControl* dropControl, TAlign controlSide) {
  if (!site) {
    TRect r = BoundsRect();
    if (FParent) MapWindowPoints(FParent->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return ManualFloat(r);
  }
  if (site == FHostDockSite) return true;
  if (FHostDockSite && !FHostDockSite->DoUnDock(site, this)) return false;
  TDragDockObject source(this);
  source.DropOnControl = dropControl;
  source.DropAlign = controlSide;
  source.DragTarget = site;
  site->DockDrop(&source, 0, 0);
  return true;
}

bool TControl::ManualFloat(const TRect& screenPos) {
  if (FHostDockSite && !FHostDockSite->DoUnDock(nullptr, this)) return false;
  TDragDockObject source(this);
  source.DockRect = screenPos;
  Perform(CM_FLOAT, 0, reinterpret_cast<LPARAM>(&source));
  return true;
}

void TControl::CMFloat(TMessage& message) {
  const auto* source = reinterpret_cast<const TDragDockObject*>(message.LParam);
  const TRect r = source->DockRect;
  if (dynamic_cast<TCustomForm*>(this)) {
    Dock(nullptr, r);
    return;
  }
  if (auto* host = dynamic_cast<TFloatingDockForm*>(FHostDockSite); host && host->DockClientCount() == 1) {
    // Alone on its host already: the host moves.
    host->PlaceClientArea(r);
    return;
  }
  TFloatingDockForm* host = TFloatingDockForm::CreateFor(this, r);
  Dock(host, r);
  host->Show();
}

void TControl::Dock(TWinControl* site, const TRect& screenRect) {
  if (site == FHostDockSite && site) return;
  if (site && Floating()) {
    FUndockWidth = FWidth;
    FUndockHeight = FHeight;
  }
  if (FHostDockSite) FHostDockSite->RemoveDockClient(this);
  auto* win = dynamic_cast<TWinControl*>(this);
  if (!site) {
    // A form floats as itself, a top-level window again at the place asked.
    SetParent(nullptr);
    SetBounds(screenRect.Left, screenRect.Top, RectWidth(screenRect), RectHeight(screenRect));
    if (win) win->UpdateControlState();
    return;
  }
  // A top-level window becomes a child window: it is made again under its new parent.
  if (win && !FParent && win->HandleAllocated()) win->DestroyHandle();
  site->AddDockClient(this, screenRect);
}

void TControl::SendDockNotification(const TMessage& message) {
  switch (message.Msg) {
    case WM_SETTEXT:
    case CM_VISIBLECHANGED:
    case WM_DESTROY: {
      TDockNotifyRec notify{message.Msg, message.WParam, message.LParam};
      FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this),
                             reinterpret_cast<LPARAM>(&notify));
      break;
    }
    default:
      break;
  }
}

void TControl::DoStartDock(TDragObject*& dragObject) {
  if (!OnStartDock) return;
  TDragDockObject* dock = nullptr;
  OnStartDock(this, dock);
  if (dock) dragObject = dock;
}

void TControl::DoEndDock(TObject* target, int x, int y) {
  if (OnEndDock) OnEndDock(this, target, x, y);
}

}  // namespace tk
