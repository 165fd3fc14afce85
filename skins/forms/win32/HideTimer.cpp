// The hide animation's timer and its start.
#include "skins/forms/win32/HideTimer.h"

#include <algorithm>
#include <utility>

#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskHideTimer, TskThreadedTimer)

namespace {

// Borrowed: Application owns the timer, and its destructor clears this pointer.
TskHideTimer* hideTimer = nullptr;

// The timer's interval once its animation ended: it stays, idle, for the next one.
constexpr Cardinal kIdleInterval = 0xFFFF;

}  // namespace

TskHideTimer* HideTimer() { return hideTimer; }

TskHideTimer::TskHideTimer(TComponent* owner) : TskThreadedTimer(owner) {}

// The global pointer goes first, so a handler run by FireAfterAnimation finds no dying timer
// through HideTimer. The timer is stopped before the pictures and window its ticks use are freed.
TskHideTimer::~TskHideTimer() {
  if (hideTimer == this) hideTimer = nullptr;
  SetEnabled(false);
  FireAfterAnimation();
  FreeAnimation();
}

void TskHideTimer::FreeAnimation() {
  SourceImage.reset();
  FrameImage.reset();
  AnimWindow.reset();
}

// Spreads the fade and the shrinking over StepTotal steps. With StartAlpha 255, ten steps and a
// picture of 400 by 200, AlphaStep is 25.5, ZoomDX -5 and ZoomDY -2.5. Needs StartAlpha,
// StepTotal, AnimKind and ImageSize set beforehand.
void TskHideTimer::PrepareSteps() {
  Alpha = StartAlpha;
  AlphaStep = StepTotal > 0 ? double(StartAlpha) / StepTotal : StartAlpha;
  ZoomDX = ZoomDY = ZoomLeft = ZoomTop = ZoomRight = ZoomBottom = 0;
  if (AnimKind != atAero || StepTotal <= 0) return;
  ZoomDX = -ImageSize.cx / (8.0 * StepTotal);
  ZoomDY = -ImageSize.cy / (8.0 * StepTotal);
  ZoomRight = ImageSize.cx;
  ZoomBottom = ImageSize.cy;
}

void TskHideTimer::RenderFrame() {
  // The step is taken before drawing, so the first frame is already fainter: 255 becomes 229.5.
  // The lower bound matters because StepNo runs from 0 through StepTotal, one frame more than the
  // fade needs.
  Alpha = std::max(0.0, Alpha - AlphaStep);
  Blend.SourceConstantAlpha = Byte(RoundToEven(Alpha));
  if (AnimKind == atAero) {
    if (ZoomLeft >= 0 && ZoomTop >= 0) {
      HDC dc = FrameImage->Canvas()->Handle();
      // Each frame is smaller than the one before; without the fill, the edges of the larger one
      // would remain around it.
      FillRectSolid(dc, TRect{0, 0, ImageSize.cx, ImageSize.cy}, clBlack);
      SetStretchBltMode(dc, COLORONCOLOR);
    }
    DrawZoomedPicture(FrameImage.get(), SourceImage.get(), ZoomLeft, ZoomTop, ZoomRight, ZoomBottom);
  } else if (ZoomLeft == 0) {
    DrawZoomedPicture(FrameImage.get(), SourceImage.get(), -1, -1, 0, 0);
    // Outside atAero only the alpha changes, so the picture is drawn once. ZoomLeft serves as the
    // mark for that, and PrepareSteps sets it back to 0.
    ZoomLeft = 1;
  }
}

// The deltas are negative: subtracting moves left and top inwards, adding does the same for right
// and bottom. A width of 400 over ten steps ends at 50 to 350.
void TskHideTimer::ShrinkRect() {
  if (AnimKind != atAero) return;
  ZoomLeft -= ZoomDX;
  ZoomTop -= ZoomDY;
  ZoomRight += ZoomDX;
  ZoomBottom += ZoomDY;
}

void TskHideTimer::DoStep() {
  // A tick that comes after FreeAnimation finds no window and does nothing.
  if (!AnimWindow) return;
  if (StepNo > StepTotal) {
    FireAfterAnimation();
    SetInterval(kIdleInterval);
    SetOnTimer(TNotifyEvent());
    FreeAnimation();
    return;
  }
  RenderFrame();
  {
    ScreenDC = GetDC(nullptr);
    // Gives the DC back at the end of the block and clears the member in the same step, so no
    // released DC stays in it.
    ScopeGuard release([this] { ReleaseDC(nullptr, std::exchange(ScreenDC, nullptr)); });
    UpdateLayeredFromBitmap(AnimWindow->Handle(), FrameImage.get(), Blend.SourceConstantAlpha, nullptr,
                            ScreenDC);
  }
  ShrinkRect();
  ++StepNo;
}

void TskHideTimer::StepEvent(TObject*) { DoStep(); }

void TskHideTimer::FireAfterAnimation() {
  // The target may have been destroyed while its picture faded, hence IsWindow before anything is
  // sent to it.
  if (EventFired || !TargetWnd || !IsWindow(TargetWnd)) return;
  auto* provider = reinterpret_cast<TsSkinProvider*>(SendSkinCommand(TargetWnd, CmdGetProvider, 0));
  if (!provider || !provider->OnAfterAnimation) return;
  // Set before the handler runs, so that a call coming back here from the handler cannot report
  // the end twice.
  EventFired = true;
  provider->OnAfterAnimation(aeHiding);
}

namespace {

void ShowHideWindow(TForm* window, TBitmap* image, Byte startAlpha) {
  HWND wnd = window->Handle();
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_LAYERED);
  // The picture is handed over before ShowWindow, so the window appears with its content.
  UpdateLayeredFromBitmap(wnd, image, startAlpha, nullptr);
  const HWND above = PlaceAboveWindow(wnd);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  RECT r{};
  GetWindowRect(wnd, &r);
  SetWindowPos(wnd, above, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOREDRAW);
}

}  // namespace

void StartHideAnimation(TForm* window, TBitmap* image, int time, int startAlpha, TskAnimType mode,
                        HWND targetWnd) {
  // The previous animation's window goes even when the new time is too short for a single frame.
  if (hideTimer) hideTimer->AnimWindow.reset();
  const int steps = AnimationSteps(time);
  if (steps == 0) {
    Free(window);
    Free(image);
    return;
  }
  if (!hideTimer) hideTimer = new TskHideTimer(Application);
  TskHideTimer& timer = *hideTimer;
  // Stopped while the fields change, so no tick works on a mixture of the old and new animation.
  timer.SetEnabled(false);
  timer.TargetWnd = targetWnd;
  timer.EventFired = false;
  timer.StepNo = 0;
  // A picture the timer already holds is not wrapped again: a second owner would free it twice.
  if (timer.SourceImage.get() != image) timer.SourceImage = Own(image);
  timer.StartAlpha = startAlpha;
  timer.AnimWindow = Own(window);
  timer.AnimKind = mode;
  timer.SetInterval(kAnimationFrameDelay);
  timer.StepDelay = int(kAnimationFrameDelay);
  timer.StepTotal = steps;
  timer.ImageSize = SIZE{image->Width(), image->Height()};
  timer.ImageOrigin = POINT{0, 0};
  timer.Blend = BLENDFUNCTION{AC_SRC_OVER, 0, Byte(startAlpha), AC_SRC_ALPHA};
  ShowHideWindow(window, image, Byte(startAlpha));
  timer.FrameImage = CreateBmp32(image->Width(), image->Height());
  timer.PrepareSteps();
  // At the application's end no timer ticks are waited for; the frames are run here with a sleep
  // between them.
  if (Application->Terminated()) {
    while (timer.AnimWindow && timer.StepNo <= timer.StepTotal) {
      timer.DoStep();
      AnimationSleep()(kAnimationFrameDelay);
    }
    return;
  }
  timer.SetOnTimer(TNotifyEvent(&timer, &TskHideTimer::StepEvent));
  timer.StepNo = 0;
  // Draws the first frame at once instead of one interval later.
  timer.DoStep();
  timer.SetEnabled(true);
}

}  // namespace tk
