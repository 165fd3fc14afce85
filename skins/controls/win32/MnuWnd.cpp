// The popup-menu window handler and the list of such handlers.
#include "skins/controls/win32/MnuWnd.h"

#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskMnuWnd, TskScrollWnd)

namespace {
// The popup's border, copied from the cache around the items.
constexpr int kMenuBorder = 3;
constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME;
}  // namespace

TskMnuArray& PopupMenuHandlers() {
  static TskMnuArray handlers;
  return handlers;
}

void FreePopupMenuHandlers() {
  // Taken out first: a handler freed here may be the one whose message led here.
  TskMnuArray handlers = std::exchange(PopupMenuHandlers(), {});
  for (TskMnuWnd* handler : handlers)
    if (handler) Free(handler);
}

void RegisterPopupMenuHandlers() { SkinManagerServices().FreePopupMenuHandlers = &FreePopupMenuHandlers; }

TskMnuWnd::TskMnuWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                     bool Repaint)
    : TskScrollWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint) {}

bool TskMnuWnd::KeepsVisualStyle() const { return true; }

void TskMnuWnd::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      HandleMenuDestroy(Message);
      return;
    case WM_TIMER:
      Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
      return;
  }
  if (Message.Msg == SkinCommandMessage) {
    HandleMenuCommand(Message);
    return;
  }
  if (!SkinnedPopupOpen) {
    TskScrollWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      EraseFromCache(Message);
      return;
    case WM_WINDOWPOSCHANGING:
      TskScrollWnd::WndProc(Message);
      if (Message.LParam) HideUntilPainted(*reinterpret_cast<const WINDOWPOS*>(Message.LParam));
      return;
    case WM_NCPAINT:
      PaintFrame();
      Message.Result = 0;
      return;
  }
  TskScrollWnd::WndProc(Message);
}

void TskMnuWnd::HandleMenuCommand(TMessage& Message) {
  Message.Result = 0;
  switch (HIWORD(Message.WParam)) {
    case CmdIsHandled:
      Message.Result = 1;
      break;
    case CmdSetUpdating:
      // Asked by the skinned menus: is a repaint still due?
      Message.Result = RepaintPending;
      break;
    case CmdMenuRepaint:
      if (IsWindowVisible(HandledWnd)) RepaintPending = 1;
      break;
    case CmdGetApplication:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      break;
  }
}

void TskMnuWnd::HandleMenuDestroy(TMessage& Message) {
  if (!ToolkitWindowProc && !OrigWndProc) {
    // Nothing to pass the message to; sending it to the window again would come back here.
    Message.Result = IsWindowUnicode(HandledWnd)
                         ? DefWindowProcW(HandledWnd, Message.Msg, Message.WParam, Message.LParam)
                         : DefWindowProcA(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
  TskScrollWnd* self = this;
  DetachScrollHandler(HandledWnd, /*freeIt=*/false, /*frameChanged=*/false, self);
  Detached = true;
  RepaintPending = 0;
  if (TsSkinManager* manager = SkinData->GetSkinManager()) manager->SkinableMenus()->ClearMenuBackgrounds();
  // The other open popups lay over what this one covered.
  bool othersOpen = false;
  for (TskMnuWnd* other : PopupMenuHandlers())
    if (other && other != this && !other->Detached) {
      othersOpen = true;
      RedrawWindow(other->HandledWnd, nullptr, nullptr, kRedrawAll);
    }
  if (othersOpen) return;
  SkinnedPopupOpen = false;
  // The last one: this handler goes with the list, and nothing of it is touched after.
  FreePopupMenuHandlers();
}

void TskMnuWnd::HideUntilPainted(const WINDOWPOS& pos) {
  if (FMakingLayered || (pos.flags & SWP_NOREDRAW)) return;
  if (!(pos.flags & SWP_SHOWWINDOW) || IsWindowVisible(HandledWnd)) return;
  FMakingLayered = true;
  SetWindowLongPtrW(HandledWnd, GWL_EXSTYLE, GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  CallSetLayeredWindowAttributes(HandledWnd, 0, 0, LWA_ALPHA);
  FMakingLayered = false;
}

void TskMnuWnd::EraseFromCache(TMessage& Message) {
  RenderToCache();
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetDC(HandledWnd);
  TBitmap* cache = SkinData->CacheBitmap.get();
  BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), kMenuBorder, kMenuBorder,
         SRCCOPY);
  if (!Message.WParam) ReleaseDC(HandledWnd, dc);
  RepaintPending = 0;
  Message.Result = 1;
}

void TskMnuWnd::PaintFrame() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  UpdateWndGeometry(this);
  // The background the skinned menus built for this popup, else the section's own face.
  TBitmap* source = nullptr;
  if (manager) {
    const TsMenuBackground cached = manager->SkinableMenus()->FindMenuBackground(nullptr, 0, 0, HandledWnd);
    // The strips are read at the window's edges: a background of another size has none there.
    if (cached.Bitmap && cached.Bitmap->Width() == WindowSize.X && cached.Bitmap->Height() == WindowSize.Y)
      source = cached.Bitmap;
  }
  if (!source) {
    RenderToCache();
    source = SkinData->CacheBitmap.get();
  }
  HDC dc = GetWindowDC(HandledWnd);
  CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, source->Canvas()->Handle(), 0, 0, kMenuBorder);
  ReleaseDC(HandledWnd, dc);
  const Byte alpha = manager ? manager->MenuSupport()->AlphaBlend() : Byte(255);
  const LONG_PTR exStyle = GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE);
  const bool madeOpaque = alpha == 255 && (exStyle & WS_EX_LAYERED);
  const bool shownBefore = WasShown;
  FMakingLayered = true;
  if (alpha == 255) {
    SetWindowLongPtrW(HandledWnd, GWL_EXSTYLE, exStyle & ~LONG_PTR(WS_EX_LAYERED));
  } else {
    SetWindowLongPtrW(HandledWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    CallSetLayeredWindowAttributes(HandledWnd, 0, alpha, LWA_ALPHA);
  }
  FMakingLayered = false;
  WasShown = 1;
  // The client is painted again once this frame is done: what a window drew while it was layered is gone
  // once it is not, and under composition the first frame shows the items. Not at once: the frame may be
  // painted while the system erases the window, and that erase follows; a client painted here and
  // validated would be erased and never painted again, and the items would show only under the pointer.
  if (madeOpaque || (IsDwmCompositionOn() && !shownBefore))
    RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void TskMnuWnd::RenderToCache() {
  UpdateWndGeometry(this);
  if (!SkinData->BackgroundChanged) return;
  SkinData->PrepareCacheBmp();
  TBitmap* cache = SkinData->CacheBitmap.get();
  cache->SetSize(WindowSize.X, WindowSize.Y);
  PaintSkinDataItem(SkinData, EmptyBackgroundCache, true, cache, PosInParent,
                    Rect(0, 0, WindowSize.X, WindowSize.Y), 0);
  PaintParentUnderCorners(SkinData, 0, this);
  SkinData->BackgroundChanged = false;
}

}  // namespace tk
