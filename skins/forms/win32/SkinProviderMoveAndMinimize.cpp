// Move blending and the minimise and restore animations, started and stopped by the provider.
#include "skins/forms/win32/SkinProviderMoveAndMinimize.h"

#include <cmath>

#include "skins/core/win32/ApplicationWindowHook.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/ThreadedTimer.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DesktopComposition.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/MinTimer.h"
#include "skins/forms/win32/MoveTimer.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

// Fades a form while the system moves it, and animates its minimising and restoring. Both effects
// use the one AnimTimer slot, so starting one may free the other's timer, and FormStateFlags tells
// which is under way. With a border window the effect is shown on that window, which carries a
// picture of the whole frame, while the form itself is invisible; without one the form becomes
// layered. Whatever hides or layers the form must be followed by a step that gives back its own
// alpha or removes the layer.
constexpr Cardinal kAnimationInterval = 12;
constexpr UINT kRedrawWhole = RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE;
constexpr DWORD kBlendEndPause = 20;

// The alpha the form has outside an animation: AlphaBlendValue counts only while AlphaBlend is on.
Byte OwnAlphaOf(TForm* form) { return form->AlphaBlend() ? form->AlphaBlendValue() : 255; }

void StartTimer(TskThreadedTimer* timer) {
  timer->SetInterval(kAnimationInterval);
  timer->SetEnabled(true);
}

}  // namespace

// Spreads the way from 255 down to the target over the timer's 12 ms ticks. A target of 155 in 120
// ms is a range of 100 over 10 ticks, so a step of 10. Below 13 ms the whole range goes in one
// step; a target of 255 gives 0.
Byte BlendOnMovingStep(Byte target, int time) {
  const int range = 255 - target;
  if (time < 13) return Byte(range);
  return Byte(std::lround(range / (time / 12.0)));
}

// Returns only when the move is over: RunSystemMove runs the system's move loop, during which the
// timer steps the alpha. The state flag keeps a second call out meanwhile.
void TsSkinProvider::StartBlendOnMoving() {
  TsSkinManager* manager = Manager();
  HWND wnd = FormWnd();
  if (!wnd || HasFormState(BlendMoving) || !manager || !manager->AnimEffects()->BlendOnMoving()->Active)
    return;
  const TskBlendOnMoving& effect = *manager->AnimEffects()->BlendOnMoving();
  FormStateFlags |= BlendMoving;
  Free(AnimTimer);
  AnimTimer = nullptr;
  auto* timer = new TskMoveTimer(this, /*useTick=*/true);
  timer->Provider = this;
  timer->ShownAlpha = OwnAlphaOf(OwnerForm);
  // Where blending is not allowed the target is 255 and the step 0, so the move takes the same
  // path without fading.
  timer->TargetAlpha = AllowBlendOnMoving() ? effect.BlendValue : 255;
  timer->AlphaStep = BlendOnMovingStep(timer->TargetAlpha, effect.Time);
  timer->AnimatedWnd = wnd;
  AnimTimer = timer;

  if (ExtBorderForm && BorderFormHandle(ExtBorderForm.get())) {
    timer->BorderWindow = ExtBorderForm.get();
    BlendMoveOnBorder(wnd);
  } else {
    if (!OwnerForm->AlphaBlend()) {
      // The switch to a layered window repaints it: a snapshot on top hides that.
      TOwned<TForm> cover = Own(MakeCoverWindow(wnd));
      SetFormAlpha(wnd, true, 255);
      // RDW_UPDATENOW paints within the call, while the cover still hides the form; the cover goes
      // at the end of this block.
      RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
    }
    StartTimer(AnimTimer);
    InteractionBindings().RunSystemMove(wnd);
  }
  // A size change in the loop may have ended the blending already.
  if (HasFormState(BlendMoving)) StopBlendOnMoving();
}

void TsSkinProvider::BlendMoveOnBorder(HWND wnd) {
  TskBorderForm* border = ExtBorderForm.get();
  border->UpdatePosition(false, 255);
  // This form is layered through its attributes, so it is hidden through them too; the system
  // refuses a bitmap update on such a window until its layered style is set anew.
  if (OwnerForm->AlphaBlend()) CallSetLayeredWindowAttributes(wnd, 0, 0, LWA_ALPHA);
  // Frozen until EndBlendOnBorder has restored the form and wants the border updated again.
  border->Frozen = true;
  const HWND borderWnd = BorderFormHandle(border);
  // The system moves the border window with the whole frame in it; the form waits, invisible, behind it.
  SetWindowPos(wnd, borderWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  UpdateLayeredFromBitmap(wnd, nullptr, 0, nullptr);
  StartTimer(AnimTimer);
  border->LastMovePos = Point(-1, -1);
  InteractionBindings().RunSystemMove(borderWnd);
  const TPoint last = border->LastMovePos;
  // The pair of -1 means that no position was recorded. Only a position above the screen's top is
  // set again: (200, -8) is, (200, 50) is left as the system put it.
  if (last.Y < 0 && last != Point(-1, -1))
    SetWindowPos(borderWnd, nullptr, last.X, last.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Brings the form back under the border window, which covers it until it is painted. The border is
// shown at the form's own alpha first and unfrozen last; another order would let the unfinished
// form be seen.
void TsSkinProvider::EndBlendOnBorder(HWND wnd) {
  TskBorderForm* border = ExtBorderForm.get();
  const HWND borderWnd = BorderFormHandle(border);
  UpdateLayeredFromBitmap(borderWnd, SkinData()->CacheBitmap.get(), OwnAlphaOf(OwnerForm), nullptr);
  RECT r{};
  GetWindowRect(borderWnd, &r);
  // The border window is larger than the form: at (90, 80) with an offset of (10, 12) the form
  // goes to (100, 92).
  const TPoint offset = border->OwnerOffset();
  SetWindowPos(wnd, nullptr, r.left + offset.X, r.top + offset.Y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Cleared before the repaints below, so that what they call no longer finds a move under way.
  FormStateFlags &= ~BlendMoving;
  if (OwnerForm->AlphaBlend())
    CallSetLayeredWindowAttributes(wnd, 0, OwnerForm->AlphaBlendValue(), LWA_ALPHA);
  else
    RemoveWindowLayered(wnd);
  SkinData()->BackgroundChanged = true;
  RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | kRedrawWhole);
  // The form's new pixels reach the screen before its frame is refreshed over them.
  AnimationSleep()(kBlendEndPause);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Under composition the frame refresh leaves the menu bar to the system: the skin paints it again.
  if (IsDwmCompositionOn() && OwnerForm->Menu()) SendMessageW(wnd, WM_NCPAINT, 0, 0);
  border->Frozen = false;
  border->UpdatePosition(true, 255);
}

// Ends the fade in one of three ways: through the border window, by giving a blended form its own
// alpha, or by removing the layer under a cover. The timer is freed in each case, even without a
// window.
void TsSkinProvider::StopBlendOnMoving() {
  HWND wnd = FormWnd();
  if (wnd && ExtBorderForm && BorderFormHandle(ExtBorderForm.get())) {
    EndBlendOnBorder(wnd);
  } else if (wnd && OwnerForm->AlphaBlend()) {
    CallSetLayeredWindowAttributes(wnd, 0, OwnerForm->AlphaBlendValue(), LWA_ALPHA);
  } else if (wnd) {
    TOwned<TForm> cover = Own(MakeCoverWindow(wnd));
    RemoveWindowLayered(wnd);
    UpdateWindow(wnd);
    // Stopped before the full redraw, so that no tick steps the alpha during it.
    if (AnimTimer) AnimTimer->SetEnabled(false);
    RedrawWindow(wnd, nullptr, nullptr, kRedrawWhole);
  }
  FormStateFlags &= ~BlendMoving;
  Free(AnimTimer);
  AnimTimer = nullptr;
}

void TsSkinProvider::StartMinimizeAnimation() {
  TsSkinManager* manager = Manager();
  HWND wnd = FormWnd();
  if (!wnd) return;
  StopCaptionAnimations();
  if (HasFormState(Minimizing)) return;
  if (manager && manager->AnimEffects()->Minimizing()->Active) {
    FormStateFlags |= Minimizing;
    AnimBusy = true;
    auto* timer = dynamic_cast<TskMinTimer*>(AnimTimer);
    if (!timer) {
      Free(AnimTimer);
      AnimTimer = timer = TskMinTimer::CreateOwned(this);
    } else if (!HasFormState(Restoring)) {
      // A minimise that interrupts a restore skips this and goes on from the state the timer has
      // reached.
      timer->Init();
    }
    FormStateFlags &= ~Restoring;
    // Each minimise runs to its end before the next one starts: its picture is always taken afresh.
    if (ExtBorderForm) {
      FreezeBorderForAnimation(timer);
    } else {
      // Taken before the alpha drops to 0, while the form can still be pictured. If no picture
      // comes, the timer keeps the one it has.
      TOwned<TBitmap> picture = Own(MakeFormImage(false));
      if (picture) timer->FormImage->Assign(picture.get());
    }
    SetFormAlpha(wnd, true, 0);
    timer->SetEnabled(true);
  }
  // Done with the animation switched off as well, since the taskbar needs a picture of the
  // minimised form either way.
  EnableIconicThumbnail(wnd, true);
  InvalidateIconicBitmaps(wnd);
}

// Needs the timer that the minimise left in the slot. All checks come before the first change, so
// false means that nothing was touched.
bool TsSkinProvider::StartRestoreAnimation() {
  TsSkinManager* manager = Manager();
  HWND wnd = FormWnd();
  if (!wnd || !dynamic_cast<TskMinTimer*>(AnimTimer) || !manager ||
      !manager->AnimEffects()->Minimizing()->Active || HasFormState(Restoring))
    return false;
  FormStateFlags = (FormStateFlags & ~Minimizing) | Restoring;
  AnimBusy = true;
  auto* timer = static_cast<TskMinTimer*>(AnimTimer);
  // The minimise freed the border window: the frames grow out of a new one.
  if (ExtBorderForm) ShowBorderForRestore(timer);
  SetFormAlpha(wnd, true, 0);
  timer->SetEnabled(true);
  if (ExtBorderForm) {
    FormIsActive = true;
    SkinData()->BackgroundChanged = true;
    PaintFormCache();
    NoShowAnimation = false;
  }
  EnableIconicThumbnail(wnd, false);
  return true;
}

void TsSkinProvider::FreeMinimizeTimer() {
  auto* timer = dynamic_cast<TskMinTimer*>(AnimTimer);
  if (!timer) return;
  // Read before the timer is freed. A timer at rest with neither flag set has left nothing to
  // undo.
  const bool cutShort = timer->Enabled() || HasFormState(Minimizing | Restoring);
  AnimTimer = nullptr;
  Free(timer);
  if (!cutShort) return;
  // The animation had made the form an empty layered window.
  FormStateFlags &= ~(Minimizing | Restoring);
  AnimBusy = false;
  const HWND wnd = FormWnd();
  if (!wnd) return;
  if (OwnerForm->AlphaBlend())
    SetFormAlpha(wnd, true, OwnerForm->AlphaBlendValue());
  else
    RemoveWindowLayered(wnd);
}

void TsSkinProvider::FreezeBorderForAnimation(TskMinTimer* timer) {
  ExtBorderForm->UpdatePosition(true, 255);
  ExtBorderForm->EnableBlurBehind(false);
  // The cached image already holds the form with its frame, so no new picture is made.
  if (TBitmap* cache = SkinData()->CacheBitmap.get()) timer->FormImage->Assign(cache);
  ExtBorderForm->Frozen = true;
  if (HWND border = BorderFormHandle(ExtBorderForm.get())) {
    SetWindowPos(border, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    // A region left on the window would clip the animation's frames.
    SetWindowRgn(border, nullptr, FALSE);
  }
}

void TsSkinProvider::ShowBorderForRestore(TskMinTimer* timer) {
  ExtBorderForm->Frozen = true;
  ExtBorderForm->CreateBorderWnd();
  const HWND border = ExtBorderForm->BorderWnd->Handle();
  // Given an empty alpha before it is shown, so the new window does not flash up at full strength.
  UpdateLayeredFromBitmap(border, timer->FrameBmp.get(), 0, nullptr);
  ShowWindow(border, SW_SHOWNOACTIVATE);
  // Only borrowed: the border form keeps ownership of the window.
  timer->FrameWindow = ExtBorderForm->BorderWnd.get();
  SetWindowPos(border, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace tk
