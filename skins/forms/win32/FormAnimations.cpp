// The show and hide animations of skinned forms, in a layered window of their own or in the form's border
// window, which shows the whole frame with its shadow.
#include "skins/forms/win32/FormAnimations.h"

#include <utility>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/HideTimer.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinChangeAnimation.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/Application.h"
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

TOwned<TBitmap> FormPicture(TsSkinProvider* provider, TBitmap* cache) {
  TOwned<TBitmap> picture = CreateBmp32(cache->Width(), cache->Height());
  picture->Canvas()->Lock();
  ScopeGuard unlock([&] { picture->Canvas()->Unlock(); });
  PaintControlToBitmap(picture.get(), provider->OwnerForm, 0, 0, provider);
  // The border window's picture keeps the shadow's translucency; a window the size of the form has none.
  if (!provider->ExtBorderForm)
    SetRectAlpha(picture.get(), TRect{0, 0, picture->Width(), picture->Height()}, 255, clNone);
  return picture;
}

void RunFadeInFrames(HWND wnd, TBitmap* picture, int steps, Byte maxAlpha, TskAnimType mode, bool dialog,
                     const std::function<void(Byte alpha)>& afterFrame) {
  TAnimFrameStepper stepper(mode, picture->Width(), picture->Height(), steps, maxAlpha, dialog);
  TOwned<TBitmap> frame = MakeFrameBitmap(picture);
  for (int i = 0; i <= steps; ++i) {
    const Byte alpha = stepper.NextFrame(picture, frame.get());
    UpdateLayeredFromBitmap(wnd, frame.get(), alpha, nullptr);
    if (afterFrame) afterFrame(alpha);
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

namespace {

// The border window, made when missing and uncut, for the animation to play in.
TForm* BorderWindowForAnimation(TskBorderForm* border) {
  border->CreateBorderWnd();
  SetWindowRgn(border->BorderWnd->Handle(), nullptr, FALSE);
  return border->BorderWnd.get();
}

// After the show animation the border window stands behind the form again, cut to the frame.
void ReturnBorderWindow(TskBorderForm* border) {
  border->RegionDirty = true;
  border->UpdateRegion();
  if (border->BlursBehind()) border->UpdatePosition(true, 255);
}

}  // namespace

namespace {

// The form comes up as its final picture with nothing to animate: it is painted where it stands, unseen
// while its show keeps it nearly transparent, and shows whole once its alpha is given back. A picture of
// it over it would cost a print of every control, a layered update of the form's size and a pause for the
// compositor, only to be taken away again.
void ShowPaintedAtOnce(TsSkinProvider* provider, Byte maxAlpha) {
  TForm* form = provider->OwnerForm;
  const HWND formWnd = form->Handle();
  provider->ShowAnimRunning = false;
  if (form->AlphaBlend()) form->SetAlphaBlendValue(maxAlpha);
  SendMessageW(formWnd, WM_SETREDRAW, TRUE, 0);
  SetAnimationRunning(false);
  provider->SkinData()->BackgroundChanged = true;
  RedrawWindow(formWnd, nullptr, nullptr, kShownFormRedraw);
  FireShown(provider);
}

}  // namespace

void AnimShowForm(TsSkinProvider* provider, Word time, Byte maxAlpha, TskAnimType mode) {
  if (!provider || !provider->SkinData() || !provider->OwnerForm) return;
  SetAnimationRunning(true);
  ScopeGuard running([] { SetAnimationRunning(false); });
  TForm* form = provider->OwnerForm;
  HWND formWnd = form->Handle();
  TskBorderForm* border = provider->ExtBorderForm.get();
  // The border window shows the frame itself, the form only its client: it takes the picture either way.
  if (AnimationSteps(time) < 1 && !border) return ShowPaintedAtOnce(provider, maxAlpha);
  TForm* borderWindow = border ? BorderWindowForAnimation(border) : nullptr;
  TBitmap* cache = RepaintProviderCache(provider);
  if (!cache) return;
  TOwned<TBitmap> picture = FormPicture(provider, cache);
  const int steps = AnimationSteps(time);
  RECT r{};
  GetWindowRect(formWnd, &r);
  // The border window stands out from the form by the shadow and the skin's wider frame and title.
  const TPoint offset = border ? border->OwnerOffset() : TPoint{};
  const RECT bounds{r.left - offset.X, r.top - offset.Y, r.left - offset.X + picture->Width(),
                    r.top - offset.Y + picture->Height()};
  TOwned<TForm> window;
  if (!borderWindow) window = Own(MakeAnimationWindow(bounds, IsTopmostWindow(formWnd)));
  HWND wnd = borderWindow ? borderWindow->Handle() : window->Handle();
  AddWindowExStyle(wnd, WS_EX_NOACTIVATE | WS_EX_LAYERED);
  UpdateLayeredFromBitmap(wnd, picture.get(), steps < 1 ? maxAlpha : 0, nullptr);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  SetWindowPos(wnd, PlaceAboveWindow(formWnd), bounds.left, bounds.top, picture->Width(), picture->Height(),
               kAnimPlaceFlags);
  // Without frames the border window stands in its place showing the picture at its final alpha already: a
  // second update of a layered window of the form's size costs as much as the first.
  if (steps > 0) {
    RunFadeInFrames(wnd, picture.get(), steps, maxAlpha, mode);
    SetWindowPos(wnd, nullptr, bounds.left, bounds.top, 0, 0, kAnimPlaceFlags | SWP_NOZORDER | SWP_NOSIZE);
    UpdateLayeredFromBitmap(wnd, picture.get(), maxAlpha, nullptr);
  }
  provider->ShowAnimRunning = false;
  if (form->AlphaBlend()) form->SetAlphaBlendValue(maxAlpha);
  SetWindowPos(formWnd, wnd, 0, 0, 0, 0, kFormBelowFlags);
  SendMessageW(formWnd, WM_SETREDRAW, TRUE, 0);
  SetAnimationRunning(false);
  {
    // The form paints itself over the picture, which must not change under it meanwhile.
    if (border) border->Frozen = true;
    ScopeGuard thaw([&] {
      if (border) border->Frozen = false;
    });
    RedrawWindow(formWnd, nullptr, nullptr, kShownFormRedraw);
  }
  picture.reset();
  if (IsDwmCompositionOn()) AnimationSleep()(kCompositionDelay);
  SetWindowPos(wnd, formWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  if (borderWindow) ReturnBorderWindow(border);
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
  // A picture taken for the hide, as the form hid or closed, stands until the form is painted again.
  TBitmap* cache = data->CacheBitmap.get();
  const bool pictureKept =
      provider->HasFormState(TsSkinProvider::HideImage) || (!data->BackgroundChanged && !cache->Empty());
  if (!pictureKept) cache = RepaintProviderCache(provider);
  if (!cache) return;
  TskBorderForm* border = provider->ExtBorderForm.get();
  TForm* window = nullptr;
  if (border) {
    // The border window shows the whole frame with its shadow: it fades out itself, the hide timer's now.
    BorderWindowForAnimation(border);
    window = border->ReleaseBorderWnd();
  } else {
    window = provider->CoverWindow.release();
    // The hide timer frees the window when it ends, whatever owned it before.
    if (window && window->Owner()) window->Owner()->RemoveComponent(window);
  }
  if (!window) {
    RECT r{};
    GetWindowRect(formWnd, &r);
    window = MakeAnimationWindow(r, IsTopmostWindow(formWnd));
  }
  SetFormAlpha(formWnd, true, 1);
  TOwned<TBitmap> picture = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(picture->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  if (!border) SetRectAlpha(picture.get(), TRect{0, 0, picture->Width(), picture->Height()}, 255, clNone);
  const TskFormHide* hide = manager->AnimEffects()->FormHide();
  StartHideAnimation(window, picture.release(), hide->Time, 255, hide->Mode, formWnd);
  SetFormAlpha(formWnd, false, formAlpha);
  if (!border) return;
  // At the program's end no form comes back for its border window.
  if (Application && Application->Terminated())
    provider->UpdateExtBorder(false);
  else
    border->FreeBorderWnd();
}

namespace {

bool StartMainFormHide(TObject* owner) {
  auto* provider = dynamic_cast<TsSkinProvider*>(owner);
  if (!provider || !provider->SkinData() || !provider->SkinData()->CacheBitmap) return false;
  // The form has had its hide: it does not fade out once more as it is destroyed.
  provider->NoShowAnimation = true;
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
