// The show and hide animations of skinned forms, without a border window: the border window's own
// picture joins them once it exists.
#include "skins/forms/win32/FormAnimations.h"

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/HideTimer.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinChangeAnimation.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Moves of the animation window that leave focus, owner order and the screen's pixels alone.
constexpr UINT kAnimPlaceFlags =
    SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
// The form put under the animation window that stands in for it.
constexpr UINT kFormBelowFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
constexpr UINT kShownFormRedraw =
    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW;
// With desktop composition the form's first frame reaches the screen this long after it was drawn.
constexpr DWORD kCompositionDelay = 48;

}  // namespace

bool IsTopmostWindow(HWND wnd) { return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

TBitmap* RepaintProviderCache(TsSkinProvider* provider) {
  TsCommonData* data = provider->SkinData();
  data->BackgroundChanged = true;
  provider->PaintFormCache();
  TBitmap* cache = data->CacheBitmap.get();
  return cache && cache->Width() > 0 && cache->Height() > 0 ? cache : nullptr;
}

TOwned<TBitmap> OpaqueFormPicture(TsSkinProvider* provider, TBitmap* cache) {
  TOwned<TBitmap> picture = CreateBmp32(cache->Width(), cache->Height());
  picture->Canvas()->Lock();
  ScopeGuard unlock([&] { picture->Canvas()->Unlock(); });
  PaintControlToBitmap(picture.get(), provider->OwnerForm, 0, 0, provider);
  SetRectAlpha(picture.get(), TRect{0, 0, picture->Width(), picture->Height()}, 255, clNone);
  return picture;
}

void RunFadeInFrames(HWND wnd, TBitmap* picture, int steps, Byte maxAlpha, TskAnimType mode, bool dialog) {
  TAnimFrameStepper stepper(mode, picture->Width(), picture->Height(), steps, maxAlpha, dialog);
  TOwned<TBitmap> frame = MakeFrameBitmap(picture);
  for (int i = 0; i <= steps; ++i) {
    UpdateLayeredFromBitmap(wnd, frame.get(), stepper.NextFrame(picture, frame.get()), nullptr);
    AnimationSleep()(kAnimationFrameDelay);
  }
}

namespace {

void FireShown(TsSkinProvider* provider) {
  if (provider->OnAfterAnimation) provider->OnAfterAnimation(aeShowing);
}

}  // namespace

HWND PlaceAboveWindow(HWND wnd) {
  if (IsTopmostWindow(wnd)) return HWND_TOPMOST;
  HWND prev = GetWindow(wnd, GW_HWNDPREV);
  return prev ? prev : HWND_TOP;
}

void AnimShowForm(TsSkinProvider* provider, Word time, Byte maxAlpha, TskAnimType mode) {
  if (!provider || !provider->SkinData() || !provider->OwnerForm) return;
  SetAnimationRunning(true);
  ScopeGuard running([] { SetAnimationRunning(false); });
  TForm* form = provider->OwnerForm;
  HWND formWnd = form->Handle();
  TBitmap* cache = RepaintProviderCache(provider);
  if (!cache) return;
  TOwned<TBitmap> picture = OpaqueFormPicture(provider, cache);
  const int steps = AnimationSteps(time);
  RECT r{};
  GetWindowRect(formWnd, &r);
  const RECT bounds{r.left, r.top, r.left + picture->Width(), r.top + picture->Height()};
  TOwned<TForm> window = Own(MakeAnimationWindow(bounds, IsTopmostWindow(formWnd)));
  HWND wnd = window->Handle();
  AddWindowExStyle(wnd, WS_EX_NOACTIVATE | WS_EX_LAYERED);
  UpdateLayeredFromBitmap(wnd, picture.get(), steps < 1 ? maxAlpha : 0, nullptr);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  SetWindowPos(wnd, PlaceAboveWindow(formWnd), bounds.left, bounds.top, picture->Width(), picture->Height(),
               kAnimPlaceFlags);
  if (steps > 0) RunFadeInFrames(wnd, picture.get(), steps, maxAlpha, mode);
  SetWindowPos(wnd, nullptr, bounds.left, bounds.top, 0, 0, kAnimPlaceFlags | SWP_NOZORDER | SWP_NOSIZE);
  UpdateLayeredFromBitmap(wnd, picture.get(), maxAlpha, nullptr);
  provider->ShowAnimRunning = false;
  if (form->AlphaBlend()) form->SetAlphaBlendValue(maxAlpha);
  SetWindowPos(formWnd, wnd, 0, 0, 0, 0, kFormBelowFlags);
  SendMessageW(formWnd, WM_SETREDRAW, TRUE, 0);
  SetAnimationRunning(false);
  RedrawWindow(formWnd, nullptr, nullptr, kShownFormRedraw);
  picture.reset();
  if (IsDwmCompositionOn()) AnimationSleep()(kCompositionDelay);
  SetWindowPos(wnd, formWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  window.reset();
  FireShown(provider);
}

void AnimHideForm(TsSkinProvider* provider) {
  if (auto freeGlows = SkinManagerServices().FreeAllGlowEffects) freeGlows(false);
  if (!provider || !provider->OwnerForm || provider->OwnerForm->FormStyle() == fsMDIChild) return;
  TsCommonData* data = provider->SkinData();
  TsSkinManager* manager = provider->Manager();
  if (!data || !data->CacheBitmap || !manager) return;
  TForm* form = provider->OwnerForm;
  HWND formWnd = form->Handle();
  const Byte formAlpha = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
  SetAnimationRunning(true);
  ScopeGuard running([] { SetAnimationRunning(false); });
  TBitmap* cache = provider->HasFormState(TsSkinProvider::HideImage) ? data->CacheBitmap.get()
                                                                     : RepaintProviderCache(provider);
  if (!cache) return;
  TForm* window = std::exchange(provider->CoverWindow, nullptr);
  // The hide timer frees the window when it ends, whatever owned it before.
  if (window && window->Owner()) window->Owner()->RemoveComponent(window);
  if (!window) {
    RECT r{};
    GetWindowRect(formWnd, &r);
    window = MakeAnimationWindow(r, IsTopmostWindow(formWnd));
  }
  SetFormAlpha(formWnd, true, 1);
  TOwned<TBitmap> picture = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(picture->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  SetRectAlpha(picture.get(), TRect{0, 0, picture->Width(), picture->Height()}, 255, clNone);
  const TskFormHide* hide = manager->AnimEffects()->FormHide();
  StartHideAnimation(window, picture.release(), hide->Time, 255, hide->Mode, formWnd);
  SetFormAlpha(formWnd, false, formAlpha);
}

namespace {

bool StartMainFormHide(TObject* owner) {
  auto* provider = dynamic_cast<TsSkinProvider*>(owner);
  if (!provider || !provider->SkinData() || !provider->SkinData()->CacheBitmap) return false;
  AnimHideForm(provider);
  return true;
}

void AnimateProviderSkinChange(TObject* owner, Word time, Byte maxAlpha, TskAnimType mode) {
  if (auto* provider = dynamic_cast<TsSkinProvider*>(owner))
    AnimChangeSkin(provider->OwnerForm, time, maxAlpha, mode);
}

}  // namespace

void RegisterFormAnimations() {
  SkinManagerServices().StartHideAnimation = &StartMainFormHide;
  SkinManagerServices().AnimateSkinChange = &AnimateProviderSkinChange;
}

}  // namespace tk
