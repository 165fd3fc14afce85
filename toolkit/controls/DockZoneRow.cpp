// The docking manager's one row of zones, its grabbers and their mouse.
#include "toolkit/controls/DockZoneRow.h"

#include <algorithm>

#include "toolkit/controls/DockObject.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Keeps a site's clients in one ordered list of zones and turns that list into positions.
// Inserting, removing or a new area only marks a layout as due and posts CM_DOCKLAYOUT to a hidden
// window; WndProc then runs LayOut, which splits the area into equal columns and moves the
// clients. Painting and the mouse read the rectangles the last layout stored. The window is made
// before the clients already docked are inserted, because inserting posts to it.
TDockZoneRow::TDockZoneRow(TWinControl* site) : FSite(site) {
  FWindow = AllocateHWnd(TWndMethod(this, &TDockZoneRow::WndProc));
  for (int i = 0; i < site->DockClientCount(); ++i) InsertControl(site->DockClients(i), alNone, nullptr);
}

TDockZoneRow::~TDockZoneRow() {
  ForgetPrivatePosts(FWindow);
  DeallocateHWnd(FWindow);
}

void TDockZoneRow::WndProc(TMessage& message) {
  if (message.Msg == CM_DOCKLAYOUT) {
    // Cleared before laying out, so that a change made while the clients are being placed can post
    // a message of its own.
    FLayoutPosted = false;
    LayOut();
    return;
  }
  message.Result = DefWindowProcW(FWindow, message.Msg, message.WParam, message.LParam);
}

void TDockZoneRow::RequestLayout() {
  // Two flags, because a post that fails leaves the layout due but not posted, and the next
  // request then tries again.
  FLayoutDue = true;
  if (!FLayoutPosted) FLayoutPosted = PostPrivateMessage(FWindow, CM_DOCKLAYOUT, 0);
}

TRect TDockZoneRow::ClientPlace(const TRect& zone) {
  // The bottom never rises above the top: a zone from 0 to 10 gives a client from 18 to 18, of
  // height 0 rather than -8.
  return {zone.Left, zone.Top + kGrabberSize, zone.Right, std::max(zone.Top + kGrabberSize, zone.Bottom)};
}

const TDockZoneRow::TZone* TDockZoneRow::ZoneOf(TControl* client) const {
  auto it = std::find_if(FZones.begin(), FZones.end(), [&](const TZone& z) { return z.Client == client; });
  return it == FZones.end() ? nullptr : &*it;
}

void TDockZoneRow::InsertControl(TControl* client, TAlign insertAt, TControl* dropControl) {
  if (client == dropControl) return;
  // The old zone goes before the neighbour is looked up, since erasing would invalidate the
  // iterator found.
  std::erase_if(FZones, [&](const TZone& z) { return z.Client == client; });
  auto at =
      std::find_if(FZones.begin(), FZones.end(), [&](const TZone& z) { return z.Client == dropControl; });
  const bool before = insertAt == alLeft || insertAt == alTop;
  // With zones A and B, placing C beside A gives C, A, B for alLeft and A, C, B for alRight. A
  // neighbour without a zone counts as nil.
  if (at == FZones.end())
    at = before ? FZones.begin() : FZones.end();
  else if (!before)
    ++at;
  FZones.insert(at, TZone{client, {}});
  RequestLayout();
}

void TDockZoneRow::RemoveControl(TControl* client) {
  std::erase_if(FZones, [&](const TZone& z) { return z.Client == client; });
  // The zone is gone even here, as its pointer is borrowed; only the layout is spared.
  if (FSite->ComponentState().Contains(csDestroying)) return;
  RequestLayout();
}

void TDockZoneRow::ResetBounds(const TRect& area) {
  // A client moved by other code goes back to its zone, as a change of the area moves them all.
  const bool inPlace = std::all_of(FZones.begin(), FZones.end(), [](const TZone& z) {
    return !z.Client->Visible() || z.Client->BoundsRect() == ClientPlace(z.Rect);
  });
  if (area == FArea && inPlace && !FLayoutDue) return;
  FArea = area;
  RequestLayout();
}

void TDockZoneRow::LayOut() {
  // Without a window the layout stays due, so a later ResetBounds with the same area still
  // requests it.
  if (FLayingOut || !FLayoutDue || !FSite->HandleAllocated()) return;
  FLayingOut = true;
  FLayoutDue = false;
  // Each client placed would have the site align all its controls again: it aligns once, after them all.
  FSite->DisableAlign();
  ScopeGuard done([&] {
    FLayingOut = false;
    FSite->EnableAlign();
  });
  const TRect area = FArea;
  int shown = 0;
  for (const TZone& z : FZones) shown += z.Client->Visible() ? 1 : 0;
  const int width = RectWidth(area);
  int i = 0;
  for (TZone& z : FZones) {
    if (!z.Client->Visible()) {
      // The empty rectangle leaves a hidden client without a grabber to paint or press.
      z.Rect = {};
      continue;
    }
    // Multiplying before dividing spreads the remainder: a width of 100 for three clients gives 0
    // to 33, 33 to 66 and 66 to 100, with no gap between them.
    const int left = area.Left + width * i / shown;
    const int right = area.Left + width * (i + 1) / shown;
    ++i;
    z.Rect = {left, area.Top, right, area.Bottom};
    const TRect place = ClientPlace(z.Rect);
    z.Client->SetBounds(place.Left, place.Top, RectWidth(place), RectHeight(place));
  }
  if (FSite->HandleAllocated()) FSite->Invalidate();
}

TRect TDockZoneRow::ZoneRect(TControl* client) const {
  const TZone* z = ZoneOf(client);
  return z ? z->Rect : TRect{};
}

TRect TDockZoneRow::GrabberRect(TControl* client) const {
  const TRect r = ZoneRect(client);
  if (IsRectEmpty(r)) return {};
  return {r.Left, r.Top, r.Right, r.Top + kGrabberSize};
}

TRect TDockZoneRow::CloseButtonRect(TControl* client) const {
  const TRect g = GrabberRect(client);
  if (IsRectEmpty(g)) return {};
  // For a grabber from 100 to 200 with its top at 0, the button runs from 184 to 198 and from 2 to
  // 16.
  return {g.Right - kGrabberSize + 2, g.Top + 2, g.Right - 2, g.Bottom - 2};
}

TControl* TDockZoneRow::GrabberAt(const TPoint& pos) const {
  for (const TZone& z : FZones)
    if (PtInRect(GrabberRect(z.Client), pos)) return z.Client;
  return nullptr;
}

void TDockZoneRow::PaintSite(HDC dc) {
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const HGDIOBJ oldFont = SelectObject(dc, font);
  ScopeGuard restore([&] { SelectObject(dc, oldFont); });
  for (const TZone& z : FZones) {
    TRect g = GrabberRect(z.Client);
    if (IsRectEmpty(g)) continue;
    FillRect(dc, AsRECT(g), GetSysColorBrush(COLOR_ACTIVECAPTION));
    DrawEdge(dc, AsRECT(g), BDR_RAISEDINNER, BF_RECT);
    TRect text{g.Left + 4, g.Top, g.Right - kGrabberSize, g.Bottom};
    const WideString caption = DockCaption(z.Client->Caption());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(caption.c_str()), static_cast<int>(caption.size()), AsRECT(text),
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    TRect close = CloseButtonRect(z.Client);
    DrawFrameControl(dc, AsRECT(close), DFC_CAPTION, DFCS_CAPTIONCLOSE);
  }
}

bool TDockZoneRow::MouseMessage(TMessage& message) {
  // The second press of two quick ones arrives as a double click, so it counts as a press too.
  if (message.Msg != WM_LBUTTONDOWN && message.Msg != WM_LBUTTONDBLCLK) return false;
  const TPoint pos = SmallPointToPoint(message.LParam);
  TControl* client = GrabberAt(pos);
  if (!client) return false;
  if (PtInRect(CloseButtonRect(client), pos)) {
    if (auto* form = dynamic_cast<TCustomForm*>(client))
      form->Close();
    else
      client->Hide();
    return true;
  }
  // The press alone undocks nothing: the drag waits until the mouse has moved the system's
  // distance.
  DragManager::BeginDock(client, /*immediate=*/false, -1);
  return true;
}

}  // namespace tk
