// A skinned dialog dragged by its caption with the manager's blend on moving: shown faded while the
// system moves it (or its border window), opaque again at the drop.
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/MoveTimer.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

// How long the border window stays on top after the drop, so that the dialog below it is drawn first.
constexpr DWORD kDropSettleMs = 40;

}  // namespace

// Runs the whole drag: it sets up the fade timer, hands the window to the system's move and calls
// StopDialogBlendOnMoving once that returns. The BlendMoving flag turns away a second start during
// the drag; without a manager, or with the effect inactive, nothing changes.
void TskDialogWnd::StartDialogBlendOnMoving() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  if ((DialogFlags & BlendMoving) || !manager || !manager->AnimEffects()->BlendOnMoving()->Active) return;
  const TskBlendOnMoving& effect = *manager->AnimEffects()->BlendOnMoving();
  DialogFlags |= BlendMoving;
  BlendTimer = Own(new TskMoveTimer(Application, /*useTick=*/true));
  BlendTimer->ShownAlpha = 255;
  // Null unless the border window has a window of its own; the branch below then moves the dialog
  // itself.
  BlendTimer->BorderWindow = BorderWindow && BorderWindow->BorderWnd ? BorderWindow.get() : nullptr;
  BlendTimer->AnimatedWnd = HandledWnd;
  BlendTimer->TargetAlpha = effect.BlendValue;
  BlendTimer->AlphaStep = TskMoveTimer::DialogAlphaStep(effect.BlendValue);
  BlendTimer->SetInterval(kAnimationFrameDelay);
  if (BlendTimer->BorderWindow) {
    const HWND borderWnd = BorderWindow->BorderWnd->Handle();
    // The border window shows the whole dialog while the system moves it; the dialog waits behind it.
    BorderWindow->UpdatePosition(true, 255);
    // Frozen only after the update above, so that the picture just taken is the one kept during
    // the drag; StopDialogBlendOnMoving lifts it.
    BorderWindow->Frozen = true;
    SetWindowPos(HandledWnd, borderWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateLayeredFromBitmap(HandledWnd, nullptr, 0, nullptr);
    BlendTimer->SetEnabled(true);
    InteractionBindings().RunSystemMove(borderWnd);
  } else {
    // The cover hides the switch: a window just made layered shows nothing until its attributes
    // are set, and the dialog has to repaint at once, before the cover goes.
    TOwned<TForm> cover = Own(MakeCoverWindow(HandledWnd));
    SetWindowLongW(HandledWnd, GWL_EXSTYLE, GetWindowLongW(HandledWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(HandledWnd, 0, 255, LWA_ALPHA);
    RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    cover.reset();
    BlendTimer->SetEnabled(true);
    InteractionBindings().RunSystemMove(HandledWnd);
  }
  StopDialogBlendOnMoving();
}

void TskDialogWnd::StopDialogBlendOnMoving() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (BorderWindow && BorderWindow->BorderWnd) {
    const HWND borderWnd = BorderWindow->BorderWnd->Handle();
    UpdateLayeredFromBitmap(borderWnd, SkinData->CacheBitmap.get(), 255, nullptr);
    RECT r{};
    GetWindowRect(borderWnd, &r);
    // The dialog did not travel with the border window, so its place is worked out from where that
    // was dropped. With a left edge of 100, a BorderWidth of 8, a left shadow of 10 and a
    // FrameWidth(false) of 4, x is 100 + 8 + 10 - 4 = 114.
    const int x = r.left + (manager ? manager->CommonSkinData().BorderWidth : 0) + ShadowMargins().Left -
                  FrameWidth(false);
    SetWindowPos(HandledWnd, nullptr, x, r.top + BorderWindow->OffsetY(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // On top first, so that the dialog loses its layered style and repaints out of sight; after
    // the pause the border window goes back right below the dialog.
    SetWindowPos(borderWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DialogFlags &= ~BlendMoving;
    RemoveWindowLayered(HandledWnd);
    SetFocus(HandledWnd);
    RedrawWindow(HandledWnd, nullptr, nullptr, kRedrawAllNow);
    AnimationSleep()(kDropSettleMs);
    SetWindowPos(borderWnd, HandledWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    // Kept until the full repaint is done, so that the loss of the layered style does not show.
    TOwned<TForm> cover = Own(MakeCoverWindow(HandledWnd));
    RemoveWindowLayered(HandledWnd);
    UpdateWindow(HandledWnd);
    if (BlendTimer) BlendTimer->SetEnabled(false);
    SetFocus(HandledWnd);
    RedrawWindow(HandledWnd, nullptr, nullptr, kRedrawAllNow);
    cover.reset();
    DialogFlags &= ~BlendMoving;
  }
  if (BlendTimer) BlendTimer->ShownAlpha = 255;
  BlendTimer.reset();
  if (BorderWindow) {
    // Unfrozen before the update, which has to take the frame at the dialog's new place.
    BorderWindow->Frozen = false;
    BorderWindow->UpdatePosition(true, 255);
  }
}

}  // namespace tk
