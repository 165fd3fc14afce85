// TControl as a dock client: docking it, floating it, and telling its host what happens to it.
#include "toolkit/controls/Control.h"
#include "toolkit/controls/ControlRef.h"
#include "toolkit/controls/DockObject.h"
#include "toolkit/controls/FloatingDockForm.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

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
  // Refused before anything changes: a dock that failed halfway would leave the client listed by a site
  // it does not stand in.
  for (TWinControl* p = site; p; p = p->Parent())
    if (p == this) throw EInvalidOperation(SControlParentSetToSelf);
  // OnUnDock may free the client, the site or the control to dock beside: the dock ends then.
  TControlPtr<TControl> self(this);
  TControlPtr<TWinControl> target(site);
  TControlPtr<TControl> beside(dropControl);
  if (FHostDockSite && !FHostDockSite->DoUnDock(site, this)) return false;
  if (!self || !target) return false;
  TDragDockObject source(this);
  source.DropOnControl = beside.Get();
  source.DropAlign = controlSide;
  source.DragTarget = site;
  site->DockDrop(&source, 0, 0);
  return true;
}

bool TControl::ManualFloat(const TRect& screenPos) {
  TControlPtr<TControl> self(this);
  if (FHostDockSite && !FHostDockSite->DoUnDock(nullptr, this)) return false;
  if (!self) return false;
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
  // The size it takes again when it floats: the one it has before its first dock, floating or not.
  if (site && (Floating() || !FHostDockSite)) {
    FUndockWidth = FWidth;
    FUndockHeight = FHeight;
  }
  if (FHostDockSite) FHostDockSite->RemoveDockClient(this);
  auto* win = dynamic_cast<TWinControl*>(this);
  if (!site) {
    // A form floats as itself, a top-level window again at the place asked.
    SetParent(nullptr);
    // Shown again as a window of its own even when a handler of its new size raises.
    ScopeGuard show([&] {
      if (win) win->UpdateControlState();
    });
    SetBounds(screenRect.Left, screenRect.Top, RectWidth(screenRect), RectHeight(screenRect));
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
