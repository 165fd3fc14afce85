// Where the skinned bars of a window lie.
#include "skins/controls/win32/ScrollBarRects.h"

#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/controls/win32/WndHandlers.h"

namespace tk {

// Starts from the window rectangle, takes off the frame edges kept in the scroll handler, and cuts
// each bar's strip from the bottom or the side, leaving out the other bar's thickness so that the
// strips do not overlap. The size box is put together from the two strips, and the grip test adds
// the edges back to that box to compare it with the parent's client area. Where the handler lookup
// yields nothing, the rectangles come back empty.
TRect GetHorzBarRect(HWND wnd) {
  const TskScrollWnd* h = ScrollHandlerWithBars(wnd);
  if (!h) return {};
  const int tv = ShownThickness(h->VertBar.get());
  TRect r = GetWndGeometry(wnd).WndRect;
  r.Bottom -= h->EdgeBottom;
  r.Top = r.Bottom - ShownThickness(h->HorzBar.get());
  r.Left += h->EdgeLeft + (h->LeftScrollBar ? tv : 0);
  r.Right -= h->EdgeRight + (h->LeftScrollBar ? 0 : tv);
  return r;
}

TRect GetVertBarRect(HWND wnd) {
  const TskScrollWnd* h = ScrollHandlerWithBars(wnd);
  if (!h) return {};
  const int tv = ShownThickness(h->VertBar.get());
  TRect r = GetWndGeometry(wnd).WndRect;
  r.Top += h->EdgeTop;
  r.Bottom -= ShownThickness(h->HorzBar.get()) + h->EdgeBottom;
  if (h->LeftScrollBar) {
    r.Left += h->EdgeLeft;
    r.Right = r.Left + tv;
  } else {
    r.Right -= h->EdgeRight;
    r.Left = r.Right - tv;
  }
  return r;
}

TRect GetBarRect(int kind, HWND wnd) {
  if (kind == SB_HORZ) return GetHorzBarRect(wnd);
  if (kind == SB_VERT) return GetVertBarRect(wnd);
  return {};
}

TRect GetSizeBoxRect(HWND wnd) {
  const TskScrollWnd* h = ScrollHandlerWithBars(wnd);
  if (!h || !h->HorzBar->Shown || !h->VertBar->Shown) return {};
  const TRect horz = GetHorzBarRect(wnd);
  const TRect vert = GetVertBarRect(wnd);
  return TRect{vert.Left, horz.Top, vert.Right, horz.Bottom};
}

bool IsSizeGripCorner(HWND wnd, const TRect& boxRect) {
  const HWND parent = GetParent(wnd);
  if (!parent) return true;
  if (GetParent(parent)) return false;
  const TskScrollWnd* h = ScrollHandlerWithBars(wnd);
  if (!h) return false;
  RECT client{};
  GetClientRect(parent, &client);
  MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // Adding the edge back gives the window's own border, so a box ending at 598 with an edge of 2
  // matches a client area ending at 600.
  if (boxRect.Bottom + h->EdgeBottom != client.bottom) return false;
  if (h->LeftScrollBar) return boxRect.Left - h->EdgeLeft == client.left;
  return boxRect.Right + h->EdgeRight == client.right;
}

}  // namespace tk
