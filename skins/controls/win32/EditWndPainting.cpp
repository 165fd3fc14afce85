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

int ShownThickness(const TskScrollBar* bar) {
  return bar ? bar->Shown * GetScrollBarMetric(bar, 1, false) : 0;
}

}  // namespace

bool TskEditWnd::PaintsDisabledFromCache() const { return SingleLine && !IsWindowEnabled(HandledWnd); }

void TskEditWnd::PaintFrameInto(HDC dc) {
  if (SkinData->BackgroundChanged) {
    ApplySkinLookIfNeeded();
    PaintWindowToCache(SkinData, HandledWnd, InDialogMode);
  }
  PaintScrollBars(HandledWnd, dc, NoThumbOverride);
  TBitmap* cache = SkinData->CacheBitmap.get();
  // A face not painted yet (the parent updating) would copy pixels of another size.
  if (!cache || cache->Width() != WindowSize.X || cache->Height() != WindowSize.Y) return;
  CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, cache->Canvas()->Handle(), 0, 0,
                   GetClientArea().Top);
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
      if (SkinData->BackgroundChanged) {
        ApplySkinLookIfNeeded();
        PaintWindowToCache(SkinData, HandledWnd, InDialogMode);
      }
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
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
  auto dc = reinterpret_cast<HDC>(Message.WParam);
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
  // The client area from the window's own edge, whether or not its frame was computed through us.
  const int edge = GetClientArea().Left;
  TClientPrintScope client(dc, Rect(edge, edge, cache->Width() - edge - ShownThickness(VertBar.get()),
                                    cache->Height() - edge - ShownThickness(HorzBar.get())));
  SendMessageW(HandledWnd, WM_ERASEBKGND, Message.WParam, 0);
  if (!IsEmptyToolkitListBox()) SendMessageW(HandledWnd, WM_PAINT, Message.WParam, 0);
  // The disabled text came from the cache; the control's own would write over it.
  if (!PaintsDisabledFromCache())
    SendMessageW(HandledWnd, WM_PRINTCLIENT, Message.WParam, PRF_CLIENT | PRF_OWNED);
}

}  // namespace tk
