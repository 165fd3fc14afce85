// TWinControl's bevels of kind bkTile, bkSoft or bkFlat: room taken from the window's client area in
// WM_NCCALCSIZE, drawn with DrawEdge in WM_NCPAINT (which a window without a frame skips).
#include <utility>

#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

constexpr UINT kInnerEdges[] = {0, BDR_SUNKENINNER, BDR_RAISEDINNER, 0};  // bvNone .. bvSpace
constexpr UINT kOuterEdges[] = {0, BDR_SUNKENOUTER, BDR_RAISEDOUTER, 0};
constexpr UINT kKindFlags[] = {0, 0, BF_SOFT, BF_FLAT};  // bkNone .. bkFlat

// The sides of `r` that `edges` name pushed in by `size`.
void Shrink(RECT& r, TBevelEdges edges, int size) {
  if (edges.Contains(beLeft)) r.left += size;
  if (edges.Contains(beTop)) r.top += size;
  if (edges.Contains(beRight)) r.right -= size;
  if (edges.Contains(beBottom)) r.bottom -= size;
}

}  // namespace

int TWinControl::BevelEdgeSize() const {
  if (FBevelKind == bkNone) return 0;
  return (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
}

void TWinControl::BevelChanged() {
  if (FHandle && FBevelKind != bkNone)
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
  Invalidate();
}

void TWinControl::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  BevelChanged();
}

void TWinControl::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  BevelChanged();
}

void TWinControl::SetBevelKind(TBevelKind value) {
  if (value == FBevelKind) return;
  const bool hadBevel = FBevelKind != bkNone;
  FBevelKind = value;
  // Taking the bevel away gives its room back to the client area, too.
  if (hadBevel && value == bkNone && FHandle)
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  BevelChanged();
}

void TWinControl::SetBevelWidth(int value) {
  if (value == FBevelWidth || value < 1) return;
  FBevelWidth = value;
  BevelChanged();
}

void TWinControl::SetBevelEdges(TBevelEdges value) {
  if (value == FBevelEdges) return;
  FBevelEdges = value;
  BevelChanged();
}

void TWinControl::WMNCCalcSize(TMessage& message) {
  // The system's frame (border, client edge, scroll bars) first; the bevel sits inside it.
  Inherited(&ClassInfo, message);
  const int size = BevelEdgeSize();
  if (size == 0) return;
  // Both forms of the message start with the proposed client rectangle.
  auto* r = reinterpret_cast<RECT*>(message.LParam);
  Shrink(*r, FBevelEdges, size);
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

void TWinControl::WMNCPaint(TMessage& message) {
  RECT window, client;
  GetWindowRect(FHandle, &window);
  ::GetClientRect(FHandle, &client);
  // A window that is all client area has no frame to paint. The system would still fetch and release a
  // window DC for it, which under Wine costs about half a millisecond: for each of a form's panels when
  // it first shows.
  if (client.right == window.right - window.left && client.bottom == window.bottom - window.top) return;
  Inherited(&ClassInfo, message);
  const int size = BevelEdgeSize();
  if (size == 0) return;
  // Window coordinates: the client area, with the scroll bars beside it, is what the bevel surrounds.
  MapWindowPoints(FHandle, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE));
  if (style & WS_VSCROLL) {
    if (UseRightToLeftScrollBar())
      client.left -= GetSystemMetrics(SM_CXVSCROLL);
    else
      client.right += GetSystemMetrics(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
  RECT bevel = client;
  Shrink(bevel, FBevelEdges, -size);

  HDC dc = GetWindowDC(FHandle);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  FillRect(dc, &bevel, FBrush->Handle());
  // One ring of DrawEdge per pixel of BevelWidth, the outer bevel's rings first.
  UINT flags = static_cast<UINT>(FBevelEdges.Bits()) | kKindFlags[FBevelKind] | BF_ADJUST;
  if (!FCtl3D) flags |= BF_MONO;
  for (const auto& [cut, edges] : {std::pair{FBevelOuter, kOuterEdges}, std::pair{FBevelInner, kInnerEdges}})
    for (int i = 0; cut != bvNone && i < FBevelWidth; ++i) {
      if (edges[cut] != 0)
        DrawEdge(dc, &bevel, edges[cut], flags);
      else
        Shrink(bevel, FBevelEdges, 1);  // a space
    }
  ReleaseDC(FHandle, dc);
}

}  // namespace tk
