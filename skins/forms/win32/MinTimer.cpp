// The minimise and restore animation.
#include "skins/forms/win32/MinTimer.h"

#include <algorithm>
#include <cmath>

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SystemSettings.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TaskbarButton.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Moves a picture of a window between its place on screen and a target at the taskbar, one step
// per tick, while it fades. Init measures the start, has ComputeTarget derive the step sizes, and
// chooses the window that shows the frames: the border window's or a cover made here. Tick then
// runs MinimizeStep or RestoreStep, which change the shared position and alpha and pass to
// MinimizeEnded or RestoreEnded when the alpha arrives. Restoring undoes the same step sizes, and
// FormImage must be filled before the timer is enabled.
void(WINAPI* MinTimerPause)(DWORD ms) = &Sleep;

namespace {
constexpr Cardinal kFrameInterval = 15;
constexpr DWORD kFocusPause = 20;

// 255, fully opaque, unless the provider's form blends itself with a value of its own.
Byte FormOwnAlpha(TsSkinProvider* provider) {
  TForm* form = provider ? provider->OwnerForm : nullptr;
  return form && form->AlphaBlend() ? form->AlphaBlendValue() : 255;
}
}  // namespace

TK_IMPLEMENT_CLASS(TskMinTimer, TskThreadedTimer)

TskMinTimer::TskMinTimer(TComponent* owner) : TskThreadedTimer(owner, true) {
  Init();
  FormImage = Own(Create<TBitmap>());
}

// A cover window of our own goes with the timer, also when the form goes mid-animation.
TskMinTimer::~TskMinTimer() = default;

// Only pointers are compared, so a FrameWindow left over from a border window that has since been
// remade is not dereferenced.
bool TskMinTimer::FramesOnBorder() const {
  return FrameWindow && FrameWindow != OwnCover.get() && FrameWindow == BorderFormWindow(BorderWindow);
}

// Only the cover made here: the border window frees its own window, which may be gone already.
void TskMinTimer::FreeCoverWindow() {
  if (!OwnCover) return;
  if (FrameWindow == OwnCover.get()) FrameWindow = nullptr;
  OwnCover.reset();
}

// A window layered at alpha 0 counts as hidden.
bool TskMinTimer::WindowShown() const {
  if (!AnimatedWnd || !IsWindowVisible(AnimatedWnd)) return false;
  if (!(GetWindowLongPtrW(AnimatedWnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return true;
  BYTE alpha = 255;
  DWORD flags = 0;
  // The query fails for a window drawn through UpdateLayeredWindow, and such a window counts as
  // shown.
  return !GetLayeredWindowAttributes(AnimatedWnd, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA) ||
         alpha != 0;
}

void TskMinTimer::SetCurrentRect(const TRect& r) {
  PosLeft = r.Left, PosTop = r.Top, PosRight = r.Right, PosBottom = r.Bottom;
}

void TskMinTimer::Init() {
  SetInterval(kFrameInterval);
  Provider = dynamic_cast<TsSkinProvider*>(OwnerLink());
  BorderWindow = Provider ? Provider->ExtBorderForm.get() : nullptr;
  FormAlpha = FormOwnAlpha(Provider);
  TsSkinManager* manager = Provider ? Provider->Manager() : DefaultManager;
  const int time = manager ? manager->AnimEffects()->Minimizing()->Time : TskMinimizing().Time;
  // A time of 150 ms at 15 ms a frame gives 10 steps; a time shorter than one frame still gives
  // one, which keeps the divisions by StepTotal valid.
  StepTotal = std::max(1, time / static_cast<int>(Interval()));
  StartAlpha = FormAlpha;
  if (!AnimatedWnd && Provider && Provider->OwnerForm) AnimatedWnd = Provider->OwnerForm->Handle();
  FrameAlpha = FormAlpha;
  // A hidden window about to be restored has no useful bounds to measure, so StartRect, EndRect
  // and the steps of the earlier minimise stay in force and the frames begin at EndRect.
  if (WindowShown() || !RestoreNext) {
    TForm* border = BorderFormWindow(BorderWindow);
    StartRect = border ? border->BoundsRect() : WindowRectOf(AnimatedWnd);
    StartCentreX = (StartRect.Left + StartRect.Right) / 2;
    StartCentreY = (StartRect.Top + StartRect.Bottom) / 2;
    ComputeTarget();
    SetCurrentRect(StartRect);
  } else {
    SetCurrentRect(EndRect);
  }
  // One step fewer than the movement has: an alpha of 180 over 10 steps drops by 20 and reaches 0
  // on the ninth tick. The inner maximum avoids dividing by zero when there is a single step.
  AlphaStep = double(FormAlpha - EndAlpha) / std::max(1, StepTotal - 1);
  if (!FrameBmp) {
    FrameBmp = Own(Create<TBitmap>());
    FrameBmp->SetPixelFormat(pf32bit);
  }
  FrameBmp->SetSize(RectWidth(StartRect), RectHeight(StartRect));
  if (TForm* border = BorderFormWindow(BorderWindow)) {
    FreeCoverWindow();
    FrameWindow = border;
    return;
  }
  FreeCoverWindow();
  OwnCover = Own(AnimatedWnd ? MakeCoverWindow(AnimatedWnd) : nullptr);
  FrameWindow = OwnCover.get();
  // A null region lifts any clipping from the cover, so the whole frame bitmap can show.
  if (FrameWindow) SetWindowRgn(FrameWindow->Handle(), nullptr, FALSE);
}

// Needs StartRect and its centre set first, as the steps and the taskbar edge point are derived
// from them.
void TskMinTimer::ComputeTarget() {
  GetTaskbarTarget(EndRect);
  EndCentreX = (EndRect.Left + EndRect.Right) / 2;
  EndCentreY = (EndRect.Top + EndRect.Bottom) / 2;
  MoveX = double(EndCentreX - StartCentreX) / StepTotal;
  MoveY = double(EndCentreY - StartCentreY) / StepTotal;
  // Halved because both sides move. From 100..500 to 600..700 in 10 steps, MoveX is 35 and ShrinkX
  // 15, so the left side advances 50 and the right side 20 each step, arriving at 600 and 700.
  ShrinkX = double(RectWidth(StartRect) - RectWidth(EndRect)) / (2 * StepTotal);
  ShrinkY = double(RectHeight(StartRect) - RectHeight(EndRect)) / (2 * StepTotal);
  EndAlpha = 0;
}

void TskMinTimer::GetTaskbarTarget(TRect& r) {
  r = TRect{};
  TRect taskbar{};
  if (!TaskbarQuery().TaskbarRect || !TaskbarQuery().TaskbarRect(taskbar)) return;
  TaskbarEdge = 0;
  // Under composition the shell shows thumbnails in place of buttons it lays out for us to find.
  if (!IsDwmCompositionOn() && TaskbarQuery().ButtonRect && TaskbarQuery().ButtonRect(r) && !IsRectEmpty(r))
    return;
  TaskbarEdge = TaskbarEdgeOf(taskbar);
  r = TaskbarEdgeTarget(taskbar, TaskbarEdge, Point(StartCentreX, StartCentreY));
}

void TskMinTimer::ShowCurrentFrame() {
  const int w = std::max(0, int(std::lround(PosRight - PosLeft)));
  const int h = std::max(0, int(std::lround(PosBottom - PosTop)));
  const HDC dc = FrameBmp->Canvas()->Handle();
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, (FrameBmp->Width() - w) / 2, (FrameBmp->Height() - h) / 2, w, h,
             FormImage->Canvas()->Handle(), 0, 0, FormImage->Width(), FormImage->Height(), SRCCOPY);
  // The window keeps the bitmap's full size and the picture sits centred in it. For 150..520 in a
  // bitmap 400 wide, the picture is drawn at x 15 and the window placed at 335 - 200 = 135, which
  // puts the left side back at 150.
  const POINT at{int(std::lround((PosLeft + PosRight) / 2)) - FrameBmp->Width() / 2,
                 int(std::lround((PosTop + PosBottom) / 2)) - FrameBmp->Height() / 2};
  const HWND wnd = FrameWindow->Handle();
  UpdateLayeredFromBitmap(wnd, FrameBmp.get(), FrameAlpha, &at);
  HWND taskbar = TaskbarWindow();
  // Inserting after the taskbar places the frame just beneath it, so the picture slides behind the
  // taskbar.
  SetWindowPos(wnd, taskbar ? taskbar : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TskMinTimer::Tick() {
  // Drops a tick that arrives while another is still running.
  if (FInTick) return;
  FInTick = true;
  ScopeGuard tickEnds([&] { FInTick = false; });
  // The provider's state overrides RestoreNext; with neither flag set, the value left by the last
  // run decides.
  if (Provider && Provider->HasFormState(TsSkinProvider::Minimizing)) RestoreNext = false;
  if (Provider && Provider->HasFormState(TsSkinProvider::Restoring)) RestoreNext = true;
  // The border window may have made a new window, or none, since the frames went to its old one.
  if (Provider) BorderWindow = Provider->ExtBorderForm.get();
  // A pointer that is neither our cover nor the border's present window is stale and must be
  // dropped before the handle is asked for.
  if (FrameWindow != OwnCover.get() && !FramesOnBorder()) FrameWindow = nullptr;
  if (!FrameWindow || !FrameWindow->Handle()) {
    SetEnabled(false);
    return;
  }
  if (BorderWindow) BorderWindow->Frozen = true;
  if (RestoreNext)
    RestoreStep();
  else
    MinimizeStep();
}

void TskMinTimer::MinimizeStep() {
  // Cleared to transparent because the picture shrinks: the rim of the last, larger frame would
  // otherwise remain around it.
  FillRectSolid(FrameBmp->Canvas()->Handle(), Rect(0, 0, FrameBmp->Width(), FrameBmp->Height()), 0);
  SetRectAlpha(FrameBmp.get(), Rect(0, 0, FrameBmp->Width(), FrameBmp->Height()), 0, clNone);
  PosLeft += MoveX + ShrinkX, PosRight += MoveX - ShrinkX;
  PosTop += MoveY + ShrinkY, PosBottom += MoveY - ShrinkY;
  // Rounded at each step: from 255 over 10 steps the values run 227, 199, 171 and so on to 3, and
  // the tenth tick ends the run. The lower bound keeps the byte from wrapping.
  FrameAlpha = static_cast<Byte>(std::max(0L, std::lround(FrameAlpha - AlphaStep)));
  if (FrameAlpha > 0)
    ShowCurrentFrame();
  else
    MinimizeEnded();
}

void TskMinTimer::MinimizeEnded() {
  SetEnabled(false);
  if (Provider) {
    Provider->AnimBusy = false;
    Provider->HotElement = teNone;
    Provider->FormStateFlags &= ~TsSkinProvider::Minimizing;
    if (HWND form = Provider->FormWnd()) RemoveWindowLayered(form);
  }
  if (FramesOnBorder()) {
    // Forgotten first, since the next call frees the very window it points to.
    FrameWindow = nullptr;
    BorderWindow->FreeBorderWnd();
    BorderWindow->Frozen = false;
    BorderWindow->UpdatePosition(true, 255);
  } else {
    // The cover is only made invisible and hidden, not freed, so it is still there for a restore.
    UpdateLayeredFromBitmap(FrameWindow->Handle(), FrameBmp.get(), 0, nullptr);
    ShowWindow(FrameWindow->Handle(), SW_HIDE);
    if (Provider) Provider->SendToSelf(WM_NCPAINT, 0, 0);
  }
  RestoreNext = true;
}

void TskMinTimer::RestoreStep() {
  PosLeft -= MoveX + ShrinkX, PosRight += ShrinkX - MoveX;
  PosTop -= MoveY + ShrinkY, PosBottom += ShrinkY - MoveY;
  // Limited to 255 before the cast, or the byte would wrap to a nearly transparent frame.
  FrameAlpha = static_cast<Byte>(std::min(255L, std::lround(FrameAlpha + AlphaStep)));
  if (FrameAlpha < FormAlpha) {
    SetWindowRgn(FrameWindow->Handle(), nullptr, FALSE);
    ShowCurrentFrame();
  } else {
    RestoreEnded();
  }
}

void TskMinTimer::RestoreEnded() {
  SetEnabled(false);
  const HWND frame = FrameWindow->Handle();
  const POINT at{StartRect.Left, StartRect.Top};
  // The unscaled picture goes exactly onto StartRect, whatever rounding left in the position, and
  // covers the place while the real window appears.
  UpdateLayeredFromBitmap(frame, FormImage.get(), StartAlpha, &at);
  TForm* form = Provider ? Provider->OwnerForm : nullptr;
  const HWND wnd = Provider ? Provider->FormWnd() : AnimatedWnd;
  if (wnd) {
    WINDOWPLACEMENT place{};
    place.length = sizeof(place);
    GetWindowPlacement(wnd, &place);
    // The system's own animation is switched off around ShowWindow so that it does not play as
    // well, and put back only if it was on.
    const bool systemAnimates = GetMinimizeAnimation();
    if (systemAnimates) SetMinimizeAnimation(false);
    ShowWindow(wnd, place.flags & WPF_RESTORETOMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
    if (systemAnimates) SetMinimizeAnimation(true);
  }
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (wnd && form && form->AlphaBlend())
    CallSetLayeredWindowAttributes(wnd, 0, form->AlphaBlendValue(), LWA_ALPHA);
  else if (wnd)
    RemoveWindowLayered(wnd);
  if (Provider) {
    Provider->AnimBusy = false;
    Provider->FormStateFlags &= ~TsSkinProvider::Restoring;
    if (BorderWindow) BorderWindow->Frozen = false;
    if (form && form->Menu() && !BorderWindow && IsDwmCompositionOn())
      Provider->SkinData()->BackgroundChanged = true;
  }
  // RDW_UPDATENOW paints the form before the frame above it is taken away.
  if (wnd)
    RedrawWindow(wnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  RestoreNext = false;
  if (FramesOnBorder()) {
    BorderWindow->UpdatePosition(true, 255);
    FrameWindow = nullptr;
  } else {
    // The frame goes behind the painted form before it is destroyed.
    if (wnd) SetWindowPos(frame, wnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FreeCoverWindow();
  }
  MinTimerPause(kFocusPause);
  if (form && form->CanFocus()) form->SetFocus();
  if (Application && Application->OnRestore) Application->OnRestore(Application);
}

}  // namespace tk
