// Following the mouse with a dock outline, finding the site under it, docking or floating at the end.
// Every handler may free the client or the site: each is asked again after every call out.
#include "toolkit/controls/DockDrag.h"

#include "toolkit/controls/DockZoneRow.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

TRect ScreenRectOf(TControl* control) {
  TRect r = control->BoundsRect();
  if (control->Parent())
    MapWindowPoints(control->Parent()->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The toolkit control of `wnd` or of its nearest parent window that has one.
TWinControl* ControlOfWindow(HWND wnd) {
  for (; wnd; wnd = GetParent(wnd))
    if (TWinControl* c = FindControl(wnd)) return c;
  return nullptr;
}

// Inverts a frame `width` wide along the inside of `r` on the screen; twice leaves it as it was.
void InvertFrame(const TRect& r, int width) {
  HDC dc = GetDCEx(nullptr, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (!dc) dc = GetDC(nullptr);
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  const HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, r.Left, r.Top, RectWidth(r), width, PATINVERT);
  PatBlt(dc, r.Left, r.Bottom - width, RectWidth(r), width, PATINVERT);
  PatBlt(dc, r.Left, r.Top + width, width, RectHeight(r) - 2 * width, PATINVERT);
  PatBlt(dc, r.Right - width, r.Top + width, width, RectHeight(r) - 2 * width, PATINVERT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

}  // namespace

TDockDrag::TDockDrag(TControl* client, TPoint pressed) : FClient(client) {
  TDragObject* given = nullptr;
  client->DoStartDock(given);
  FObject.reset(dynamic_cast<TDragDockObject*>(given));
  if (!FObject) FObject = std::make_unique<TDragDockObject>();
  if (!FClient) return;
  FObject->SetControl(client);
  FObject->DockRect = ScreenRectOf(client);
  FGrabOffset = {pressed.X - FObject->DockRect.Left, pressed.Y - FObject->DockRect.Top};
}

TDockDrag::~TDockDrag() { HideOutline(); }

TWinControl* TDockDrag::FindSite(TPoint screen) {
  TControl* client = FClient.Get();
  auto* clientWin = dynamic_cast<TWinControl*>(client);
  const POINT p{screen.X, screen.Y};
  // The topmost window under the mouse decides; the client's own floating window is looked through.
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    RECT r;
    if (!IsWindowVisible(top) || !GetWindowRect(top, &r) || !PtInRect(&r, p)) continue;
    TWinControl* topControl = FindControl(top);
    if (topControl && (topControl == client || (clientWin && clientWin->ContainsControl(topControl)) ||
                       (client->Floating() && topControl == client->HostDockSite())))
      continue;
    HWND deepest = top;
    for (;;) {
      POINT local = p;
      ScreenToClient(deepest, &local);
      HWND child = ChildWindowFromPointEx(deepest, local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
      if (!child || child == deepest) break;
      deepest = child;
    }
    for (TWinControl* c = ControlOfWindow(deepest); c; c = c->Parent()) {
      if (c == client || (clientWin && clientWin->ContainsControl(c)) || !c->DockSite()) continue;
      TRect influence;
      bool canDock = true;
      TControlPtr<TWinControl> asked(c);
      c->GetSiteInfo(client, influence, screen, canDock);
      if (!asked || !FClient) return nullptr;
      if (canDock && PtInRect(influence, screen)) return c;
    }
    return nullptr;
  }
  return nullptr;
}

void TDockDrag::LeaveSite(TPoint screen) {
  TWinControl* site = FSite.Get();
  FSite.Reset();
  if (!site) return;
  const TPoint local = site->ScreenToClient(screen);
  bool ignored = false;
  site->DockOver(FObject.get(), local.X, local.Y, dsDragLeave, ignored);
}

void TDockDrag::Move(TPoint screen) {
  // No outline stands while handlers run: one that moves or paints a window would tear the inverted
  // frame, and one that raises would leave it behind.
  HideOutline();
  if (!FClient) return;
  FObject->DragPos = screen;
  TControlPtr<TWinControl> site(FindSite(screen));
  if (!FClient) return;
  const bool same = site && site.Get() == FSite.Get();
  if (!same) LeaveSite(screen);
  if (!FClient) return;
  FSite.Reset();
  TControl* client = FClient.Get();
  TRect rect{screen.X - FGrabOffset.X, screen.Y - FGrabOffset.Y, 0, 0};
  rect.Right = rect.Left + client->UndockWidth();
  rect.Bottom = rect.Top + client->UndockHeight();
  FObject->DragTarget = nullptr;
  if (site) {
    // By default the outline is the site's client area; OnDockOver may change it or refuse.
    TRect area = site->ClientRect();
    MapWindowPoints(site->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    FObject->DockRect = area;
    FObject->DragTarget = site.Get();
    const TPoint local = site->ScreenToClient(screen);
    bool accept = true;
    site->DockOver(FObject.get(), local.X, local.Y, same ? dsDragMove : dsDragEnter, accept);
    if (!FClient) return;
    if (site && accept) {
      FSite.Reset(site.Get());
      rect = FObject->DockRect;
    } else {
      FObject->DragTarget = nullptr;
    }
  }
  FObject->DockRect = rect;
  ShowOutline(rect);
}

void TDockDrag::ShowOutline(const TRect& rect) {
  HideOutline();
  FOutline = rect;
  FOutlineWidth = FObject->FrameWidth;
  InvertFrame(FOutline, FOutlineWidth);
  FOutlineShown = true;
}

void TDockDrag::HideOutline() {
  if (!FOutlineShown) return;
  InvertFrame(FOutline, FOutlineWidth);
  FOutlineShown = false;
}

void TDockDrag::Finish(bool drop) {
  HideOutline();
  if (!FClient) return;
  const TPoint at = FObject->DragPos;
  TControlPtr<TWinControl> site(FSite.Get());
  LeaveSite(at);
  if (!FClient) return;
  if (!drop) {
    FObject->Cancelling = true;
    FClient->DoEndDock(nullptr, 0, 0);
    return;
  }
  if (site) {
    DockInto(site.Get(), at);
    return;
  }
  FClient->ManualFloat(FObject->DockRect);
  if (FClient) FClient->DoEndDock(nullptr, at.X, at.Y);
}

void TDockDrag::DockInto(TWinControl* target, TPoint screen) {
  TControlPtr<TWinControl> site(target);
  TControl* client = FClient.Get();
  // Dropped on another client's zone, the client goes beside it, on the half of the zone it was let go on.
  TControl* beside = nullptr;
  TAlign side = alNone;
  TDockZoneRow* manager = site->DockManager();
  if (manager) {
    const TPoint local = site->ScreenToClient(screen);
    for (int i = 0; i < site->DockClientCount() && !beside; ++i) {
      TControl* other = site->DockClients(i);
      const TRect zone = manager->ZoneRect(other);
      if (other == client || !PtInRect(zone, local)) continue;
      beside = other;
      side = local.X < (zone.Left + zone.Right) / 2 ? alLeft : alRight;
    }
  }
  if (client->HostDockSite() != site.Get())
    client->ManualDock(site.Get(), beside, side);
  else if (manager && beside)
    manager->InsertControl(client, side, beside);
  if (!FClient) return;
  if (!site || FClient->HostDockSite() != site.Get()) {
    FClient->DoEndDock(nullptr, 0, 0);
    return;
  }
  const TPoint local = site->ScreenToClient(screen);
  FClient->DoEndDock(site.Get(), local.X, local.Y);
}

}  // namespace tk
