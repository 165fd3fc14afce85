// The skin change's animation: the layered fade-in of a form's new picture, or the cross-fade from the
// screen's snapshot in an output window.
#include "skins/forms/win32/SkinChangeAnimation.h"

#include <algorithm>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Shows a control's new look after a skin change and then hands the screen back to the control.
// AnimChangeSkin picks the route: a form's provider with a border window swaps an old border
// window for a new one, a provider without one fades a layered window in over the form, and the
// rest cross-fade from a screen snapshot. The cross-fade works on outputWindow and screenSnapshot,
// shared state that ShowOutputWindow fills and that has to be filled before the change to catch
// the old look. The control itself is redrawn last, while the animation's window still covers it.
TK_IMPLEMENT_CLASS(TOutputWindow, TCustomControl)

namespace {

// Both are plain owning pointers, set by ShowOutputWindow and freed together by the guard in
// CrossFadeSkinChange. ShowOutputWindow reuses whatever is not nil, so whoever frees one must also
// clear it.
TOutputWindow* outputWindow = nullptr;
TBitmap* screenSnapshot = nullptr;

constexpr Longint kOutputWindowTag = -98;
// The output window's colour, which no frame ever shows.
constexpr TColor kOutputWindowColor = TColor(0xFF00FF);
// The form repainted whole under the animation's last picture.
constexpr UINT kChangedFormRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;
// SWP_NOZORDER is left out: the z-order is the one thing this call changes, and the zero position
// and size are ignored.
constexpr UINT kChangePlaceFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS;

// The form's window is asked by message, so an answer of 0 means no provider, and AnimChangeSkin
// then falls back to the cross-fade.
TsSkinProvider* ProviderOfForm(TCustomForm* form) {
  if (!form || !form->HandleAllocated()) return nullptr;
  return reinterpret_cast<TsSkinProvider*>(SendSkinCommand(form->Handle(), CmdGetProvider, 0));
}

// The form shows its own pixels again, the animation's window going. The skin change may have let it
// redraw already: a second WM_SETREDRAW would repaint it once more for nothing.
void RedrawChangedForm(TCustomForm* form, TsSkinProvider* provider) {
  if (provider->UpdateLock > 0) SendMessageW(form->Handle(), WM_SETREDRAW, TRUE, 0);
  RedrawWindow(form->Handle(), nullptr, nullptr, kChangedFormRedraw);
}

// The new picture fades in over the unchanged form. The window is owned by this function and goes
// only on return, after the form was redrawn beneath it, so the old look does not flash up in
// between.
void LayeredSkinChange(TCustomForm* form, TsSkinProvider* provider, int steps, Byte maxAlpha,
                       TskAnimType mode) {
  TBitmap* cache = RepaintProviderCache(provider);
  if (!cache) return;
  TOwned<TBitmap> picture = FormPicture(provider, cache);
  HWND formWnd = form->Handle();
  RECT r{};
  GetWindowRect(formWnd, &r);
  TOwned<TForm> window = Own(MakeAnimationWindow(r, IsTopmostWindow(formWnd)));
  HWND wnd = window->Handle();
  // The layered style has to be there before UpdateLayeredFromBitmap can give the window its
  // picture.
  AddWindowExStyle(wnd, WS_EX_NOACTIVATE | WS_EX_LAYERED);
  SetWindowPos(wnd, PlaceAboveWindow(formWnd), 0, 0, 0, 0, kChangePlaceFlags);
  // The window gets its first picture before it is shown: invisible when a fade follows, at its
  // final alpha when there are no steps and this is the only frame.
  UpdateLayeredFromBitmap(wnd, picture.get(), steps < 1 ? maxAlpha : 0, nullptr);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  if (steps > 0) RunFadeInFrames(wnd, picture.get(), steps, maxAlpha, mode);
  SetAnimationRunning(false);
  // The form's own blending is brought to the alpha the last frame had, so nothing jumps when the
  // window goes.
  if (form->AlphaBlend()) form->SetAlphaBlendValue(maxAlpha);
  RedrawChangedForm(form, provider);
}

// The old skin's picture: the border window's cache before it is painted for the new skin.
TOwned<TBitmap> CopyOfCache(TBitmap* cache) {
  TOwned<TBitmap> copy = CreateBmp32(cache->Width(), cache->Height());
  BitBlt(copy->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  return copy;
}

// The old border window goes out three times faster than the new one, made for the new skin, comes in.
void BorderSkinChange(TCustomForm* form, TsSkinProvider* provider, int steps, Byte maxAlpha,
                      TskAnimType mode) {
  TskBorderForm* border = provider->ExtBorderForm.get();
  TBitmap* oldCache = provider->SkinData()->CacheBitmap.get();
  if (!oldCache) return;
  // This copy must come before RepaintProviderCache, which paints the new skin into the provider's
  // cache and would leave no old picture to fade out.
  TOwned<TBitmap> oldPicture = CopyOfCache(oldCache);
  TBitmap* cache = RepaintProviderCache(provider);
  if (!cache) return;
  TOwned<TBitmap> picture = FormPicture(provider, cache);
  // The old border window changes owner before CreateBorderWnd makes the new one, so both exist
  // during the fade; the old one is destroyed when this function returns.
  TOwned<TForm> oldWindow = Own(border->ReleaseBorderWnd());
  const HWND oldWnd = oldWindow ? oldWindow->Handle() : nullptr;
  border->CreateBorderWnd();
  const HWND wnd = border->BorderWnd->Handle();
  HWND formWnd = form->Handle();
  RECT r{};
  GetWindowRect(formWnd, &r);
  // The border window reaches beyond the form, so it starts that much further left and up: with
  // the form at 100 and an offset of 8, it is placed at 92.
  const TPoint offset = border->OwnerOffset();
  SetWindowPos(wnd, PlaceAboveWindow(formWnd), r.left - offset.X, r.top - offset.Y, picture->Width(),
               picture->Height(), SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
  UpdateLayeredFromBitmap(wnd, picture.get(), steps < 1 ? maxAlpha : 0, nullptr);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  if (steps > 0)
    RunFadeInFrames(wnd, picture.get(), steps, maxAlpha, mode, /*dialog=*/false, [&](Byte alpha) {
      // The clamp keeps the old window opaque until the new one covers most of it. With maxAlpha
      // 255, alpha 100 gives 465, cut to 255; alpha 170 gives exactly 255; alpha 200 gives 165;
      // alpha 255 gives 0.
      if (oldWnd)
        UpdateLayeredFromBitmap(oldWnd, oldPicture.get(), Byte(std::clamp((maxAlpha - alpha) * 3, 0, 255)),
                                nullptr);
    });
  SetAnimationRunning(false);
  if (form->AlphaBlend()) form->SetAlphaBlendValue(maxAlpha);
  RedrawChangedForm(form, provider);
  border->RegionDirty = true;
  border->UpdateRegion();
  SetWindowPos(wnd, nullptr, r.left - offset.X, r.top - offset.Y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  border->UpdatePosition(false, 255);
}

// The output window cut as the form is, when the form's provider cuts it.
void ShapeOutputWindow(TsSkinProvider* provider) {
  if (!provider || provider->ExtBorderForm || !outputWindow) return;
  provider->BuildRegionRects();
  HRGN region = provider->MakeCornerRegion(0, 0);
  // The system owns a region it was handed; only one it refused is ours to delete.
  if (!SetWindowRgn(outputWindow->Handle(), region, FALSE)) DeleteObject(region);
}

// The control's new picture, painted as it is now.
TOwned<TBitmap> ControlPicture(TWinControl* control) {
  // The guards run in reverse order, so the device context gets its saved state back while the
  // canvas is still locked.
  TOwned<TBitmap> picture = CreateBmp32(control->Width(), control->Height());
  TCanvas* canvas = picture->Canvas();
  canvas->Lock();
  ScopeGuard unlock([&] { canvas->Unlock(); });
  const int saved = SaveDC(canvas->Handle());
  ScopeGuard restore([&] { RestoreDC(canvas->Handle(), saved); });
  PaintControlToBitmap(picture.get(), control, 0, 0, nullptr);
  return picture;
}

void CrossFadeSkinChange(TWinControl* control, TsSkinProvider* provider, int steps) {
  // Without an earlier ShowOutputWindow the snapshot is taken only now, of whatever the screen
  // shows at this moment.
  if (!outputWindow) ShowOutputWindow(control);
  // Declared before the guard that releases the window's device context, so it runs after it: the
  // window must outlive its context. It also covers the early return for a hidden control.
  ScopeGuard freeAll([] {
    Free(std::exchange(outputWindow, nullptr));
    Free(std::exchange(screenSnapshot, nullptr));
  });
  TOwned<TBitmap> picture = ControlPicture(control);
  TOwned<TBitmap> blend = CreateBmp32(picture->Width(), picture->Height());
  ShapeOutputWindow(provider);
  HWND out = outputWindow->Handle();
  HDC dc = GetWindowDC(out);
  ScopeGuard release([&] { ReleaseDC(out, dc); });
  const int w = picture->Width(), h = picture->Height();
  for (int weight : CrossFadeWeights(steps)) {
    BlendBitmaps(blend.get(), screenSnapshot, picture.get(), nullptr, weight);
    BitBlt(dc, 0, 0, w, h, blend->Canvas()->Handle(), 0, 0, SRCCOPY);
    AnimationSleep()(kAnimationFrameDelay);
  }
  // The last weight is usually above 0, so a trace of the old look would remain without this copy
  // of the pure new picture.
  BitBlt(dc, 0, 0, w, h, picture->Canvas()->Handle(), 0, 0, SRCCOPY);
  SetAnimationRunning(false);
  // WM_SETREDRAW with TRUE makes a hidden window visible, so a hidden control has to leave before
  // it.
  if (!IsWindowVisible(control->Handle())) return;
  SendMessageW(control->Handle(), WM_SETREDRAW, TRUE, 0);
  if (Win32MajorVersion() > 5) RedrawWindow(control->Handle(), nullptr, nullptr, kChangedFormRedraw);
  const bool layeredForm = dynamic_cast<TCustomForm*>(control) &&
                           (GetWindowLongPtrW(control->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  if (!layeredForm)
    SetWindowPos(out, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

TOutputWindow::TOutputWindow(TComponent* owner) : TCustomControl(owner) {
  SetText(u"skOutputWindow");
  SetVisible(false);
  SetColor(kOutputWindowColor);
  SetTag(kOutputWindowTag);
}

// Under a parent the window stays an ordinary child. Without one it becomes a bare popup owned by
// the application's window, and topmost if its control is, or it would open beneath that control.
void TOutputWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (Parent() || ParentWindow()) return;
  params.Style = WS_POPUP;
  auto* owner = dynamic_cast<TWinControl*>(Owner());
  if (owner && owner->HandleAllocated() && IsTopmostWindow(owner->Handle())) params.ExStyle |= WS_EX_TOPMOST;
  params.WndParent = Application ? Application->Handle() : nullptr;
}

void TOutputWindow::WndProc(TMessage& message) {
  // Only the animation's frames paint here.
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;
    return;
  }
  if (message.Msg == WM_NCPAINT) {
    message.Result = 0;
    return;
  }
  TCustomControl::WndProc(message);
}

TOutputWindow* OutputWindow() { return outputWindow; }
TBitmap* ScreenSnapshot() { return screenSnapshot; }

// There is one weight more than there are steps, as the untouched snapshot comes first. The
// division rounds down: 4 steps give a step of 63 and the weights 255, 192, 129, 66, 3.
std::vector<int> CrossFadeWeights(int steps) {
  std::vector<int> weights;
  if (steps <= 0) return weights;
  const int step = 255 / steps;
  for (int i = 0, weight = 255; i <= steps; ++i, weight -= step) weights.push_back(std::max(0, weight));
  return weights;
}

void ShowOutputWindow(TWinControl* control) {
  RECT r{};
  GetWindowRect(control->Handle(), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (!screenSnapshot) screenSnapshot = CreateBmp32(w, h).release();
  HDC screen = GetDC(nullptr);
  // The screen is copied before the output window is shown over the same place.
  BitBlt(screenSnapshot->Canvas()->Handle(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  if (!outputWindow) outputWindow = new TOutputWindow(control);
  // A child control's output window becomes its sibling and takes bounds in the parent's
  // coordinates; a control without a parent uses the screen rectangle. Both ways show the window
  // without activating it.
  if (TWinControl* parent = control->Parent()) {
    outputWindow->SetParent(parent);
    PlaceAfterControl(outputWindow, control);
    outputWindow->SetBoundsRect(control->BoundsRect());
    ShowWindow(outputWindow->Handle(), SW_SHOWNA);
    return;
  }
  outputWindow->SetBounds(r.left, r.top, w, h);
  SetWindowPos(outputWindow->Handle(), nullptr, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void AnimChangeSkin(TWinControl* control, Word time, Byte maxAlpha, TskAnimType mode) {
  if (!control || !control->HandleAllocated()) return;
  SetAnimationRunning(true);
  // The routes lower the flag themselves before their final redraw; this guard covers their early
  // returns, such as a provider without a cache.
  ScopeGuard running([] { SetAnimationRunning(false); });
  auto* form = dynamic_cast<TCustomForm*>(control);
  TsSkinProvider* provider = ProviderOfForm(form);
  const int steps = AnimationSteps(time);
  if (LayeredWindowsAvailable() && form && provider && provider->SkinData()) {
    if (provider->ExtBorderForm)
      BorderSkinChange(form, provider, steps, maxAlpha, mode);
    else
      LayeredSkinChange(form, provider, steps, maxAlpha, mode);
    return;
  }
  CrossFadeSkinChange(control, provider, steps);
}

}  // namespace tk
