// A skinned form's painting messages: the frame from the cache (WM_NCPAINT), the client background
// (WM_PAINT, WM_ERASEBKGND), and the whole window printed into a DC (WM_PRINT).
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Decides for each paint message whether the skin draws or the message goes on through PassOn.
// WMNCPaint also completes a start that is still pending, so it may set up the skin before it
// draws. A plain background is filled while erasing, whereas any other is painted by WMPaint and
// copied from the cached window image by WMEraseBkgnd. BackgroundChanged marks that image as
// stale, and the erase code copies it only while the mark is clear. WMPrint sends its
// background-only requests through WMEraseBkgnd.
bool MaximizedChildShows(TCustomForm* form) {
  TCustomForm* child = form->FormStyle() == fsMDIForm ? form->ActiveMDIChild() : nullptr;
  return child && child->WindowState() == wsMaximized;
}

}  // namespace

void TsSkinProvider::WMNCPaint(TMessage& Message) {
  TsCommonData& data = *SkinData();
  if (!SysMenu) PrepareSkinning();
  if (DrawNonClientArea()) {
    auto* menu = dynamic_cast<TMenu*>(OwnerForm->Menu());
    const bool menuLinePending = HasOwnMenuLine() && menu && !menu->HandleAllocated();
    // Nothing is drawn or passed on during an update, while the hide picture is in use, or before
    // the menu has its handle.
    if ((data.StateFlags & (kStateInUpdate | kStateFormProvider)) || menuLinePending ||
        HasFormState(HideImage))
      return;
  }
  if (InitPending) {
    // The flag is cleared first because InitRuntime calls PrepareSkinning, which returns at once
    // while InitPending is set and would leave SysMenu unmade.
    InitPending = false;
    InitRuntime();
  }
  if (OwnerForm->Parent()) {
    data.IsUpdating = data.CheckUpdating();
    if (data.IsUpdating) return;
  }
  if (!DrawNonClientArea() || (AnimationRunning() && OwnerForm->FormStyle() == fsMDIChild)) {
    PassOn(Message);
    return;
  }
  if (FormIconic()) data.BackgroundChanged = true;
  // SysMenu is still null here if PrepareSkinning gave up early, for example without an active
  // skin manager, so there is nothing to paint with yet.
  if (AnimBusy || !FormShowing() || ComponentState().Contains(csLoading) ||
      OwnerForm->ControlState().Contains(csDestroyingHandle) || !SysMenu)
    return;
  if (!CtrlAdapter) AttachControlHandlers();
  if (!data.CacheBitmap && Manager()) UpdateExtBorder(Manager()->ExtendedBorders());
  PaintNonClient();
  Message.Result = 0;
}

void TsSkinProvider::WMPaint(TMessage& Message) {
  if (!DrawClientArea()) {
    PassOn(Message);
    return;
  }
  if (OwnerForm->ControlState().Contains(csPaintCopy)) return;
  HWND wnd = FormWnd();
  if (!PlainBackground()) {
    if (!FormShowing()) {
      PassOn(Message);
    } else {
      PaintClient(Message);
      MdiChildMaxPending = false;
      if (OwnerForm->FormStyle() == fsMDIForm) {
        // A DC that came with the message belongs to the sender and is not released; only one
        // taken with GetDC is.
        HDC dc = Message.WParam ? HDC(Message.WParam) : GetDC(wnd);
        ScopeGuard release([&] {
          if (!Message.WParam) ReleaseDC(wnd, dc);
        });
        PaintGraphicControls(dc, OwnerForm, true, TPoint{0, 0});
      }
      Message.Result = 0;
    }
  } else if (FormShowing()) {
    // The plain colour comes from WM_ERASEBKGND, which BeginPaint sends for the whole client area.
    if (!ComponentState().Contains(csDestroying)) InvalidateRect(wnd, nullptr, TRUE);
    // The empty BeginPaint and EndPaint pair validates the window. Without it Windows would keep
    // sending WM_PAINT.
    PAINTSTRUCT ps{};
    BeginPaint(wnd, &ps);
    EndPaint(wnd, &ps);
    Message.Result = 0;
  } else {
    PassOn(Message);
  }
  if (!DrawNonClientArea() && OwnerForm->Menu() && wnd) SendMessageW(wnd, WM_NCPAINT, 0, 0);
}

void TsSkinProvider::WMEraseBkgnd(TMessage& Message) {
  TsCommonData& data = *SkinData();
  if (!FormShowing() || !DrawClientArea()) {
    PassOn(Message);
    return;
  }
  if (data.IsUpdating || (data.StateFlags & kStateInUpdate)) return;
  HDC dc = HDC(Message.WParam);
  const TRect client = ClientRectOf(FormWnd());
  // The cache holds the whole window, so the client area starts at an offset in it: with offsets 8
  // and 30, a 300 by 200 client is read from 8,30 to 308,230.
  const TRect cacheClient = Bounds(ClientOffsetX(), ClientOffsetY(), RectWidth(client), RectHeight(client));
  // Equal parameters mark a request from WMPrint, which sends the DC in both. The background is
  // then copied whole, with no children cut out.
  if (OwnerForm->ControlState().Contains(csPaintCopy) || Message.WParam == WPARAM(Message.LParam)) {
    if (dc && !data.BackgroundChanged) {
      if (PlainBackground())
        FillRectSolid(dc, client, GetFormColor());
      else if (data.CacheBitmap)
        BitBlt(dc, 0, 0, RectWidth(client), RectHeight(client), data.CacheBitmap->Canvas()->Handle(),
               cacheClient.Left, cacheClient.Top, SRCCOPY);
    }
    Message.Result = 1;
    return;
  }
  if (!PlainBackground() && !MaximizedChildShows(OwnerForm)) {
    // With a stale cache nothing is copied, yet the answer is still 1, so the old image does not
    // flash up before WMPaint draws the new one.
    if (data.CacheBitmap && !data.BackgroundChanged) {
      data.CopyCacheExcludingChildren(OwnerForm, cacheClient, 0, 0, false, dc, client);
      RepaintChildrenAfterUpdate(OwnerForm);
    }
    Message.Result = 1;
    return;
  }
  EraseClientBackground(dc);
  if (MdiChildMaxPending) {
    MdiChildMaxPending = false;
    if (OwnerForm->FormStyle() == fsMDIChild) MaxMdiChildProvider = this;
  }
  Message.Result = 1;
}

void TsSkinProvider::WMPrint(TMessage& Message) {
  TsCommonData& data = *SkinData();
  if (ComponentState().Contains(csLoading) || OwnerForm->ControlState().Contains(csCreating) ||
      FormBeingDestroyed())
    return;
  if (OwnerForm->FormStyle() == fsMDIChild && MdiParentProvider && MdiParentProvider->OwnerForm) {
    TCustomForm* active = MdiParentProvider->OwnerForm->ActiveMDIChild();
    // A child behind a maximized sibling is covered by it and prints nothing.
    if (active != OwnerForm && MaximizedChildShows(MdiParentProvider->OwnerForm)) return;
  }
  if (!MenusReady) PrepareMenus();
  HDC dc = HDC(Message.WParam);
  // A request for the background alone; one that also asks for the client or the frame gets them.
  if ((Message.LParam & PRF_ERASEBKGND) && !(Message.LParam & (PRF_CLIENT | PRF_NONCLIENT))) {
    SendToSelf(WM_ERASEBKGND, WPARAM(dc), LPARAM(dc));
    return;
  }
  // Set only while the skin's own parts print. It is cleared before OnPaint runs, and the guard
  // clears it if something throws earlier.
  data.PrintTarget = dc;
  data.IsUpdating = false;
  ScopeGuard printed([&] { data.PrintTarget = nullptr; });
  if (DrawNonClientArea()) {
    if (HasBorder()) CopyCacheToWindow(dc);
    // The DC holds the whole window: the client area is painted at its place in it.
    POINT origin{};
    OffsetViewportOrgEx(dc, ClientOffsetX(), ClientOffsetY(), &origin);
    ScopeGuard placed([&] { SetViewportOrgEx(dc, origin.x, origin.y, nullptr); });
    if (PlainBackground()) {
      // Visible controls without a window are clipped out of the plain fill. The saved DC state
      // drops that clip again before PaintGraphicControls draws into those places.
      const int saved = SaveDC(dc);
      ScopeGuard restore([&] { RestoreDC(dc, saved); });
      for (int i = 0; i < OwnerForm->ControlCount(); ++i) {
        TControl* child = OwnerForm->Controls(i);
        if (dynamic_cast<TWinControl*>(child) || !child->Visible()) continue;
        ExcludeClipRect(dc, child->Left(), child->Top(), child->Left() + child->Width(),
                        child->Top() + child->Height());
      }
      PaintClientArea(dc, false);
    } else {
      PaintClientArea(dc, false);
    }
    if (PlainBackground() && OwnerForm->FormStyle() != fsMDIForm)
      PaintGraphicControls(dc, OwnerForm, !HasFormState(HideImage), TPoint{0, 0});
  }
  if (OwnerForm->FormStyle() == fsMDIForm && OwnerForm->ClientHandle())
    SendMessageW(OwnerForm->ClientHandle(), WM_PRINT, WPARAM(dc), Message.LParam);
  data.PrintTarget = nullptr;
  if (OwnerForm->OnPaint) {
    // The handler paints in client coordinates; the DC's origin is the window's.
    TCanvas* canvas = OwnerForm->Canvas();
    POINT origin{};
    SetViewportOrgEx(dc, ClientOffsetX(), ClientOffsetY(), &origin);
    canvas->SetHandle(dc);
    // The canvas only borrows the DC, so it lets go of the handle and the old origin is put back
    // even if the handler throws.
    ScopeGuard unbind([&] {
      canvas->SetHandle(nullptr);
      SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    });
    OwnerForm->OnPaint(OwnerForm);
  }
}

}  // namespace tk
