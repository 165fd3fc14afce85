// Following the mouse with a dock outline, finding the site under it, docking or floating at the end.
#include "toolkit/controls/DockDrag.h"

#include "toolkit/controls/DockTree.h"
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

}  // namespace

TDockDrag::TDockDrag(TControl* client) {
  TDragObject* given = nullptr;
  client->DoStartDock(given);
  FObject.reset(dynamic_cast<TDragDockObject*>(given));
  if (!FObject) FObject = std::make_unique<TDragDockObject>();
  FObject->SetControl(client);
  FObject->DockRect = ScreenRectOf(client);
  POINT p;
  GetCursorPos(&p);
  FGrabOffset = {p.x - FObject->DockRect.Left, p.y - FObject->DockRect.Top};
}

TDockDrag::~TDockDrag() {
  if (FOutlineShown) DrawOutline();
}

TWinControl* TDockDrag::FindSite(TPoint screen) {
  TControl* client = FObject->Control();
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
      c->GetSiteInfo(client, influence, screen, canDock);
      if (canDock && PtInRect(influence, screen)) return c;
    }
    return nullptr;
  }
  return nullptr;
}

void TDockDrag::Move(TPoint screen) {
  FObject->DragPos = screen;
  TWinControl* site = FindSite(screen);
  if (FSite && site != FSite) {
    const TPoint local = FSite->ScreenToClient(screen);
    bool ignored = false;
    FSite->DockOver(FObject.get(), local.X, local.Y, dsDragLeave, ignored);
  }
  const TDragState state = site == FSite ? dsDragMove : dsDragEnter;
  TControl* client = FObject->Control();
  TRect rect{screen.X - FGrabOffset.X, screen.Y - FGrabOffset.Y, 0, 0};
  rect.Right = rect.Left + client->UndockWidth();
  rect.Bottom = rect.Top + client->UndockHeight();
  FSite = nullptr;
  if (site) {
    // By default the outline is the site's client area; OnDockOver may change it or refuse.
    TRect area = site->ClientRect();
    MapWindowPoints(site->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    const TRect floating = rect;
    FObject->DockRect = area;
    FObject->DragTarget = site;
    const TPoint local = site->ScreenToClient(screen);
    bool accept = true;
    site->DockOver(FObject.get(), local.X, local.Y, state, accept);
    if (accept) {
      FSite = site;
      rect = FObject->DockRect;
    } else {
      rect = floating;
    }
  }
  if (!FSite) FObject->DragTarget = nullptr;
  if (FOutlineShown) DrawOutline();
  FObject->DockRect = rect;
  DrawOutline();
}

void TDockDrag::DrawOutline() {
  HDC dc = GetDCEx(nullptr, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (!dc) dc = GetDC(nullptr);
  const TRect& r = FObject->DockRect;
  const int w = FObject->FrameWidth;
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  const HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, r.Left, r.Top, RectWidth(r), w, PATINVERT);
  PatBlt(dc, r.Left, r.Bottom - w, RectWidth(r), w, PATINVERT);
  PatBlt(dc, r.Left, r.Top + w, w, RectHeight(r) - 2 * w, PATINVERT);
  PatBlt(dc, r.Right - w, r.Top + w, w, RectHeight(r) - 2 * w, PATINVERT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  FOutlineShown = !FOutlineShown;
}

void TDockDrag::Finish(bool drop) {
  if (FOutlineShown) DrawOutline();
  TControl* client = FObject->Control();
  TWinControl* site = FSite;
  FSite = nullptr;
  const TPoint at = FObject->DragPos;
  if (site) {
    const TPoint local = site->ScreenToClient(at);
    bool ignored = false;
    site->DockOver(FObject.get(), local.X, local.Y, dsDragLeave, ignored);
  }
  if (!drop) {
    FObject->Cancelling = true;
    client->DoEndDock(nullptr, 0, 0);
    return;
  }
  if (site) {
    TControl* beside = nullptr;
    TAlign side = alNone;
    if (TDockTree* manager = site->DockManager()) {
      const TPoint local = site->ScreenToClient(at);
      for (int i = 0; i < site->DockClientCount() && !beside; ++i) {
        TControl* other = site->DockClients(i);
        const TRect zone = manager->ZoneRect(other);
        if (other == client || !PtInRect(zone, local)) continue;
        beside = other;
        side = local.X < (zone.Left + zone.Right) / 2 ? alLeft : alRight;
      }
    }
    if (client->HostDockSite() != site) client->ManualDock(site, beside, side);
    const TPoint local = site->ScreenToClient(at);
    client->DoEndDock(site, local.X, local.Y);
    return;
  }
  client->ManualFloat(FObject->DockRect);
  client->DoEndDock(nullptr, at.X, at.Y);
}

}  // namespace tk
