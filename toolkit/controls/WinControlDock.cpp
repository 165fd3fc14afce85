// TWinControl as a dock site: its clients, its docking manager, and the messages that dock and undock.
#include <algorithm>

#include "toolkit/controls/DockObject.h"
#include "toolkit/controls/DockZoneRow.h"
#include "toolkit/controls/FloatingDockForm.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// The docking manager exists only while both FDockSite and FUseDockManager are set, so this setter
// and SetUseDockManager both leave its creation and removal to UpdateDockManager.
void TWinControl::SetDockSite(bool value) {
  if (value == FDockSite) return;
  FDockSite = value;
  UpdateDockManager();
}

void TWinControl::SetUseDockManager(bool value) {
  if (value == FUseDockManager) return;
  FUseDockManager = value;
  UpdateDockManager();
}

void TWinControl::UpdateDockManager() {
  // While the component is loading, the flags are stored but no manager is made or dropped.
  if (ComponentState().Contains(csLoading)) return;
  if (!(FDockSite && FUseDockManager)) {
    if (!FDockManager) return;
    FDockManager.reset();
    Realign();
    if (FHandle) Invalidate();
    return;
  }
  // A manager that is already there is kept, and with it the layout it holds.
  if (FDockManager) return;
  FDockManager = CreateDockManager();
  if (FDockManager) Realign();
}

std::unique_ptr<TDockZoneRow> TWinControl::CreateDockManager() {
  if (FDockManager || !FDockSite || !FUseDockManager) return nullptr;
  return std::make_unique<TDockZoneRow>(this);
}

// Valid indexes run from 0 to DockClientCount() - 1: with two clients, 0 and 1 return a control
// and 2 throws EListError.
TControl* TWinControl::DockClients(int index) const {
  if (index < 0 || index >= DockClientCount()) throw EListError(SListIndexError, {index});
  return FDockClients[static_cast<size_t>(index)];
}

// Adding a client twice does nothing. The list entry and the client's FHostDockSite are set
// together, before DoAddDockClient, so that code run by the reparenting already finds the client
// docked here.
void TWinControl::AddDockClient(TControl* client, const TRect& screenRect) {
  if (std::find(FDockClients.begin(), FDockClients.end(), client) != FDockClients.end()) return;
  FDockClients.push_back(client);
  client->FHostDockSite = this;
  DoAddDockClient(client, screenRect);
}

// The entry and the back pointer go first, so the manager and DoRemoveDockClient see a client that
// is no longer docked. Its parent is not changed here.
void TWinControl::RemoveDockClient(TControl* client) {
  auto it = std::find(FDockClients.begin(), FDockClients.end(), client);
  if (it == FDockClients.end()) return;
  FDockClients.erase(it);
  client->FHostDockSite = nullptr;
  if (FDockManager) FDockManager->RemoveControl(client);
  DoRemoveDockClient(client);
}

// Clears only the links between site and clients: neither the manager nor DoRemoveDockClient is
// told.
void TWinControl::ForgetDockClients() {
  for (TControl* client : FDockClients) client->FHostDockSite = nullptr;
  FDockClients.clear();
}

void TWinControl::DoAddDockClient(TControl* client, const TRect& screenRect) {
  client->SetParent(this);
  // The bounds are relative to the new parent, so the screen position is converted. With the
  // client area's origin at screen (250, 150), a rectangle from (300, 200) to (400, 260) gives
  // left 50, top 50, width 100, height 60.
  const TPoint topLeft = ScreenToClient({screenRect.Left, screenRect.Top});
  client->SetBounds(topLeft.X, topLeft.Y, RectWidth(screenRect), RectHeight(screenRect));
}

void TWinControl::DoRemoveDockClient(TControl*) {}

void TWinControl::GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) {
  GetWindowRect(Handle(), AsRECT(influenceRect));
  if (OnGetSiteInfo) OnGetSiteInfo(this, client, influenceRect, mousePos, canDock);
}

void TWinControl::DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) {
  accept = true;
  if (OnDockOver) OnDockOver(this, source, x, y, state, accept);
}

void TWinControl::DockDrop(TDragDockObject* source, int x, int y) {
  // The message docks the client before OnDockDrop runs, so the handler sees the finished result.
  Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(source), PointToLParam({x, y}));
  if (OnDockDrop) OnDockDrop(this, source, x, y);
}

bool TWinControl::DoUnDock(TWinControl* newTarget, TControl* client) {
  bool allow = true;
  if (OnUnDock) {
    // The handler may free this site, the client or the new target: then nothing undocks.
    TControlPtr<TWinControl> self(this);
    TControlPtr<TControl> leaving(client);
    TControlPtr<TWinControl> target(newTarget);
    OnUnDock(this, client, newTarget, allow);
    // A null newTarget is a valid request, so only a target that was given and has since gone
    // stops the undocking.
    if (!self || !leaving || (newTarget && !target)) return false;
  }
  if (allow) Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(newTarget), reinterpret_cast<LPARAM>(client));
  return allow;
}

void TWinControl::CMDockClient(TMessage& message) {
  auto* source = reinterpret_cast<TDragDockObject*>(message.WParam);
  TControl* client = source->Control();
  TRect rect = source->DockRect;
  // Docked beside others, the docking manager places the client; alone, it fills the site.
  if (!FDockManager && IsRectEmpty(rect)) {
    rect = ClientRect();
    // A count of 2 converts the rectangle as its two corner points, giving screen coordinates like
    // those of a DockRect.
    MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
  }
  // Recorded before Dock, which changes the parent and bounds that UndoDock needs to restore.
  TDockOrigin origin(client);
  // Runs if Dock or InsertControl throws. It is declared after origin, so it is destroyed first
  // and can still read it.
  ScopeGuard failed([&] { UndoDock(origin); });
  client->Dock(this, rect);
  if (FDockManager) FDockManager->InsertControl(client, source->DropAlign, source->DropOnControl);
  failed.Dismiss();
  message.Result = 0;
}

// Puts the client back by the first case that fits: floating, docked in another site, without a
// parent, or a child of its former parent. A client that is gone needs nothing.
void TWinControl::UndoDock(const TDockOrigin& origin) {
  TControl* client = origin.Client.Get();
  if (!client) return;
  if (client->HostDockSite() == this) RemoveDockClient(client);
  // A floating host frees itself once its client has left: the client floats on a new one there.
  TWinControl* host = origin.Host.Get();
  TWinControl* parent = origin.Parent.Get();
  if (dynamic_cast<TFloatingDockForm*>(parent)) {
    client->ManualFloat(origin.ScreenRect);
    return;
  }
  if (host && host != this) {
    client->ManualDock(host);
    return;
  }
  if (!parent) {
    client->Dock(nullptr, origin.Bounds);
    return;
  }
  // The parent comes first because the saved bounds are relative to it.
  client->SetParent(parent);
  client->SetBounds(origin.Bounds.Left, origin.Bounds.Top, RectWidth(origin.Bounds),
                    RectHeight(origin.Bounds));
}

void TWinControl::CMDockNotification(TMessage& message) {
  const auto* notify = reinterpret_cast<const TDockNotifyRec*>(message.LParam);
  // Showing or hiding a docked client changes the room its neighbours get, so the manager is asked
  // for a new layout.
  if (FDockManager && notify && notify->ClientMsg == CM_VISIBLECHANGED) FDockManager->RequestLayout();
  // The grabber shows the client's text.
  if (FDockManager && notify && notify->ClientMsg == WM_SETTEXT && FHandle) Invalidate();
}

}  // namespace tk
