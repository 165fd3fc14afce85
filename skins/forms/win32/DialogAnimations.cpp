// The show and hide animations of skinned system dialogs: the dialog's picture (its cache with its
// children printed over the client part) fades in over the dialog, or its cache fades out on the hide
// timer while the dialog goes at once.
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/HideTimer.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Moves of the animation window that leave focus, owner order and the screen's pixels alone.
constexpr UINT kDialogAnimPlaceFlags =
    SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
// With desktop composition the dialog's first frame reaches the screen this long after it was drawn.
constexpr DWORD kDialogCompositionDelay = 48;

}  // namespace

void PaintDialogToBitmap(TskDialogWnd* dialog, TBitmap* bitmap, bool fromScreen) {
  const HWND wnd = dialog->HandledWnd;
  const int x = dialog->ClientOffsetX(), y = dialog->ClientOffsetY();
  const TSize client = ClientSizeOf(wnd);
  const TRect clientRect{x, y, x + client.cx, y + client.cy};
  if (fromScreen) {
    HDC dc = GetWindowDC(wnd);
    RECT window{}, inner{};
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &inner);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&inner), 2);
    BitBlt(bitmap->Canvas()->Handle(), x, y, client.cx, client.cy, dc, inner.left - window.left,
           inner.top - window.top, SRCCOPY);
    ReleaseDC(wnd, dc);
    const TRect cut{clientRect.Left, clientRect.Top, std::min(clientRect.Right, bitmap->Width()),
                    std::min(clientRect.Bottom, bitmap->Height())};
    SetRectAlpha(bitmap, cut, 255, clNone);
    return;
  }
  bitmap->Canvas()->Lock();
  ScopeGuard unlock([&] { bitmap->Canvas()->Unlock(); });
  HDC dc = bitmap->Canvas()->Handle();
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, x, y, nullptr);
  IntersectClipRect(dc, 0, 0, client.cx, client.cy);
  dialog->PrintChildren(dc, PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  RestoreDC(dc, saved);
  GdiFlush();
  SetRectAlpha(bitmap, dialog->BorderWindow ? clientRect : TRect{0, 0, bitmap->Width(), bitmap->Height()},
               255, clNone);
}

void AnimShowDialog(TskDialogWnd* dialog, Word time, Byte maxAlpha, TskAnimType mode) {
  if (!dialog || !dialog->SkinData) return;
  SetAnimationRunning(true);
  ScopeGuard running([] { SetAnimationRunning(false); });
  const HWND wnd = dialog->HandledWnd;
  dialog->SkinData->BackgroundChanged = true;
  dialog->PaintAll();
  TBitmap* cache = dialog->SkinData->CacheBitmap.get();
  if (!cache || cache->Width() <= 0 || cache->Height() <= 0) return;
  TOwned<TBitmap> picture = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(picture->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  PaintDialogToBitmap(dialog, picture.get(), false);
  const int steps = AnimationSteps(time);
  // A border window shows the frames itself, placed as it shows the dialog; else a window of our own.
  TskBorderForm* border =
      dialog->BorderWindow && dialog->BorderWindow->BorderWnd ? dialog->BorderWindow.get() : nullptr;
  const TPoint offset = border ? border->OwnerOffset() : TPoint{};
  RECT r{};
  GetWindowRect(wnd, &r);
  const RECT bounds{r.left - offset.X, r.top - offset.Y, r.left - offset.X + picture->Width(),
                    r.top - offset.Y + picture->Height()};
  TOwned<TForm> window = border ? nullptr : Own(MakeAnimationWindow(bounds, IsTopmostWindow(wnd)));
  const HWND animWnd = border ? border->BorderWnd->Handle() : window->Handle();
  AddWindowExStyle(animWnd, WS_EX_NOACTIVATE | WS_EX_LAYERED);
  UpdateLayeredFromBitmap(animWnd, picture.get(), steps < 1 ? maxAlpha : 0, nullptr);
  ShowWindow(animWnd, SW_SHOWNOACTIVATE);
  SetWindowPos(animWnd, PlaceAboveWindow(wnd), bounds.left, bounds.top, picture->Width(), picture->Height(),
               kDialogAnimPlaceFlags);
  if (steps > 0) RunFadeInFrames(animWnd, picture.get(), steps, maxAlpha, mode, /*dialog=*/true);
  SetWindowRgn(animWnd, nullptr, FALSE);
  UpdateLayeredFromBitmap(animWnd, picture.get(), maxAlpha, nullptr);
  SendMessageW(wnd, WM_NCPAINT, 1, 0);
  SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
  SetAnimationRunning(false);
  if (IsDwmCompositionOn()) AnimationSleep()(kDialogCompositionDelay);
  if (border) {
    // The border window keeps the picture while the dialog paints itself, then takes its frame again.
    border->Frozen = true;
    RedrawWindow(wnd, nullptr, nullptr, kRedrawAllNow);
    border->Frozen = false;
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
    border->UpdatePosition(true, 255);
  } else {
    RedrawWindow(wnd, nullptr, nullptr, kRedrawAllNow);
  }
  SetWindowPos(animWnd, wnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void AnimHideDialog(TskDialogWnd* dialog) {
  TsSkinManager* manager = dialog ? dialog->SkinData->GetSkinManager() : nullptr;
  TBitmap* cache = dialog ? dialog->SkinData->CacheBitmap.get() : nullptr;
  if (!manager || !cache) return;
  SetAnimationRunning(true);
  ScopeGuard running([] { SetAnimationRunning(false); });
  FreeAllGlowEffects(false);
  TForm* window = dialog->CoverWindow.release();
  if (!window) window = MakeCoverWindow(dialog->HandledWnd);
  TOwned<TBitmap> picture = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(picture->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  const TskFormHide* hide = manager->AnimEffects()->DialogHide();
  StartHideAnimation(window, picture.release(), hide->Time, 255, hide->Mode, nullptr);
}

}  // namespace tk
