// TskHideTimer: the hide animation of forms and dialogs. The window is hidden or destroyed at once while
// its picture fades out (and in atAero shrinks towards three quarters of its size) in a layered window
// of its own, one frame per timer tick. One hide animation runs at a time: a new one ends the previous
// one's window before its own first frame.
//   StartHideAnimation(coverWindow, picture.release(), hide->Time, 255, hide->Mode, form->Handle());
#pragma once

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/win32/ThreadedTimer.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class TForm;

class TskHideTimer : public TskThreadedTimer {
  TK_CLASS(TskHideTimer)

  explicit TskHideTimer(TComponent* owner);
  // Stops, tells the target's provider that the animation ended (once), frees window and pictures.
  ~TskHideTimer() override;

  // One tick: the next frame, or after the last one the end of the animation.
  void DoStep();
  // Alpha and zoom set for the frames to come from StartAlpha and StepTotal.
  void PrepareSteps();
  // DoStep as the timer's OnTimer.
  void StepEvent(TObject* sender);

  HWND TargetWnd = nullptr;  // the form whose provider hears of the end; nil for dialogs
  bool EventFired = false;
  int StepNo = 0;
  TOwned<TBitmap> SourceImage;
  TOwned<TBitmap> FrameImage;
  int StartAlpha = 255;
  TOwned<TForm> AnimWindow;
  TskAnimType AnimKind = atAero;
  int StepDelay = 12;
  int StepTotal = 0;
  SIZE ImageSize{};
  POINT ImageOrigin{};
  BLENDFUNCTION Blend{};
  HDC ScreenDC = nullptr;  // the screen's DC, held while a frame is handed to the system
  double Alpha = 0, AlphaStep = 0;
  double ZoomDX = 0, ZoomDY = 0;
  double ZoomLeft = 0, ZoomTop = 0, ZoomRight = 0, ZoomBottom = 0;

 private:
  void RenderFrame();
  void ShrinkRect();
  void FireAfterAnimation();
  void FreeAnimation();
};

// The one hide timer, made on first use by StartHideAnimation; nil before.
TskHideTimer* HideTimer();

// Shows `image` in `window` and fades it out over `time` ms from `startAlpha`, both owned from now on;
// with a time below one frame both are freed at once. At the application's end the frames run before
// the call returns.
void StartHideAnimation(TForm* window, TBitmap* image, int time, int startAlpha, TskAnimType mode,
                        HWND targetWnd);

}  // namespace tk
