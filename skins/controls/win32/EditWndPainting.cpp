// The edit handler's painting: the frame and bars from the cache in the non-client area, the control's
// own client painting in between, and the print of the whole window.
#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

namespace {

bool ClipBoxEmpty(HDC dc) {
  RECT box{};
  return GetClipBox(dc, &box) == NULLREGION;
}

}  // namespace

bool TskEditWnd::PaintsDisabledFromCache() const { return SingleLine && !IsWindowEnabled(HandledWnd); }

void TskEditWnd::RefreshFace() {
  if (!SkinData->BackgroundChanged) return;
  ApplySkinLookIfNeeded();
  PaintWindowToCache(SkinData, HandledWnd, InDialogMode);
}

int TskEditWnd::OwnLineWidth() const {
  if (!FEditControl || GetWindowLongPtrW(HandledWnd, GWL_STYLE) & WS_BORDER ||
      GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
    return 0;
  RECT text{};
  SendMessageW(HandledWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const int margin = LOWORD(SendMessageW(HandledWnd, EM_GETMARGINS, 0, 0));
  // The edit keeps room for its line between the client area's edge and its text's margin.
  return text.left - margin > 0 ? GetSystemMetrics(SM_CXBORDER) : 0;
}

void TskEditWnd::CoverOwnLine(HDC dc, const TPoint& shift) {
  const int line = OwnLineWidth();
  if (!line) return;
  RefreshFace();
  RECT window{};
  GetWindowRect(HandledWnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache || cache->Width() != w || cache->Height() != h) return;
  // The line runs along the client area's edges; where a bar takes an edge, the edit's line is cut off.
  // A bar on the left moves the client area, and the line's left edge with it, off the window's edge,
  // where the skin's face shows instead.
  const TRect& client = GetClientArea();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.Left + shift.X, client.Top + shift.Y, client.Right + shift.X,
                    client.Bottom + shift.Y);
  HDC face = cache->Canvas()->Handle();
  CopyBorderStrips(dc, shift.X, shift.Y, w, h, face, 0, 0, line);
  BitBlt(dc, client.Left + shift.X, client.Top + shift.Y, line, RectHeight(client), face, client.Left,
         client.Top, SRCCOPY);
  RestoreDC(dc, saved);
}

void TskEditWnd::PaintFrameInto(HDC dc) {
  RefreshFace();
  PaintScrollBars(HandledWnd, dc, NoThumbOverride);
  TBitmap* cache = SkinData->CacheBitmap.get();
  // A face not painted yet (the parent updating) would copy pixels of another size.
  if (!cache || cache->Width() != WindowSize.X || cache->Height() != WindowSize.Y) return;
  CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, cache->Canvas()->Handle(), 0, 0,
                   GetClientArea().Top);
  CoverOwnLine(dc, TPoint{0, 0});
}

void TskEditWnd::PaintClient(TMessage& Message) {
  auto given = reinterpret_cast<HDC>(Message.WParam);
  if (given && given != SkinData->PrintTarget && ClipBoxEmpty(given)) {
    Message.Result = 0;
    return;
  }
  SkinData->IsUpdating = SkinData->CheckUpdating();
  const bool printing = SkinData->PrintTarget != nullptr;
  if (PaintsDisabledFromCache() || SkinData->IsUpdating || (AnimationRunning() && !printing)) {
    PAINTSTRUCT ps{};
    if (!given) BeginPaint(HandledWnd, &ps);
    if (PaintsDisabledFromCache() && !SkinData->IsUpdating) {
      // The system would grey the text in its own colours: the skin's text in the cache shows instead.
      UpdateWndGeometry(this);
      RefreshFace();
      HDC dc = given ? given : GetWindowDC(HandledWnd);
      const int shift = given ? -GetClientArea().Left : 0;  // a given DC starts at the client area
      if (TBitmap* cache = SkinData->CacheBitmap.get())
        BitBlt(dc, shift, shift, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
      if (!given) ReleaseDC(HandledWnd, dc);
    }
    if (!given) EndPaint(HandledWnd, &ps);
    Message.Result = 0;
    return;
  }
  if (!given) PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
  ApplySkinLookIfNeeded();
  TskBaseWnd::WndProc(Message);
  if (!OwnLineWidth()) return;
  // The edit has drawn its line with its text: the skin's border goes back over it. A given DC starts at
  // the client area.
  HDC dc = given ? given : GetWindowDC(HandledWnd);
  const TRect& client = GetClientArea();
  CoverOwnLine(dc, given ? TPoint{-client.Left, -client.Top} : TPoint{0, 0});
  if (!given) ReleaseDC(HandledWnd, dc);
}

void TskEditWnd::EraseBackground(TMessage& Message) {
  auto dc = reinterpret_cast<HDC>(Message.WParam);
  if (dc && ClipBoxEmpty(dc)) {
    Message.Result = 0;
    return;
  }
  if (SkinData->IsUpdating) {
    Message.Result = 0;
    return;
  }
  ApplySkinLookIfNeeded();
  const bool printing = SkinData->PrintTarget != nullptr;
  if (PaintsDisabledFromCache() || (IsWinVistaOrLater() && AnimationRunning() && !printing)) {
    Message.Result = 1;
    return;
  }
  TskBaseWnd::WndProc(Message);
}

void TskEditWnd::PaintNonClientFrame(TMessage& Message) {
  Message.Result = 0;
  if (!IsWindowVisible(HandledWnd) || IgnoreStyleChange || AnimationRunning()) return;
  UpdateWndGeometry(this);
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  HDC dc = GetWindowDC(HandledWnd);
  if (!ClipBoxEmpty(dc) || dc == SkinData->PrintTarget) PaintFrameInto(dc);
  ReleaseDC(HandledWnd, dc);
}

void TskEditWnd::PrintWindow(TMessage& Message) {
  auto dc = reinterpret_cast<HDC>(Message.WParam);
  // The system's print of an edit leaves the DC clipped to the client area, where the frame and the bars
  // printed next would not show.
  const int saved = dc ? SaveDC(dc) : 0;
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
  if (saved) RestoreDC(dc, saved);
  if (Message.Result == 2 || !dc) return;
  UpdateWndGeometry(this);
  SkinData->IsUpdating = false;
  SkinData->BackgroundChanged = true;
  ApplySkinLookIfNeeded();
  PaintWindowToCache(SkinData, HandledWnd, InDialogMode);
  if (!InDialogMode) PaintParentUnderCorners(SkinData, 0, this);
  PaintFrameInto(dc);
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  // The client area from the window's own edge, whether or not its frame was computed through us: the
  // frame is as wide on every side (no bar stands at the top), and the vertical bar beside it at the right
  // or, for a window that asks for it, at the left.
  const int edge = GetClientArea().Top;
  const int vertBar = ShownThickness(VertBar.get());
  const bool barLeft = GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR;
  const TRect client =
      Rect(edge + (barLeft ? vertBar : 0), edge, cache->Width() - edge - (barLeft ? 0 : vertBar),
           cache->Height() - edge - ShownThickness(HorzBar.get()));
  // Each message in a DC state of its own: the control's painting may leave the clipping changed.
  const auto printClient = [&](UINT msg, LPARAM flags) {
    TClientPrintScope scope(dc, client);
    SendMessageW(HandledWnd, msg, Message.WParam, flags);
  };
  printClient(WM_ERASEBKGND, 0);
  if (!IsEmptyToolkitListBox()) printClient(WM_PAINT, 0);
  // The disabled text came from the cache; the control's own would write over it.
  if (!PaintsDisabledFromCache()) printClient(WM_PRINTCLIENT, PRF_CLIENT | PRF_OWNED);
  CoverOwnLine(dc, TPoint{0, 0});
}

}  // namespace tk
