// TskMinTimer: a form minimised into its taskbar button and restored out of it: a layered window with the
// form's saved image shrinks (or grows) along the line between the form and the button while it fades, one
// frame every 15 ms. The provider's AnimTimer; each minimise or restore sets it up again (Init), and the
// provider fills FormImage before it starts the timer.
//   auto* timer = TskMinTimer::CreateOwned(provider);   // Init'ed for the form as it stands
//   timer->FormImage->Assign(image);  timer->SetEnabled(true);
#pragma once

#include "skins/core/win32/ThreadedTimer.h"
#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TForm;
class TskBorderForm;
class TsSkinProvider;

// The pause before the restored form takes the focus; tests make it instant.
extern void(WINAPI* MinTimerPause)(DWORD ms);

class TskMinTimer : public TskThreadedTimer {
  TK_CLASS(TskMinTimer)

  // The owned form: ticks to Tick; Init'ed; an empty FormImage.
  explicit TskMinTimer(TComponent* owner);
  static TskMinTimer* CreateOwned(TComponent* owner) { return new TskMinTimer(owner); }
  ~TskMinTimer() override;

  void Init();
  // The target at the taskbar, and the steps towards it.
  void ComputeTarget();
  // The taskbar button of the application, else a point on the taskbar's edge (TaskbarEdge), else the
  // screen's origin.
  void GetTaskbarTarget(TRect& r);
  void Tick() override;

  TRect StartRect{}, EndRect{};
  double PosLeft = 0, PosTop = 0, PosRight = 0, PosBottom = 0;
  double MoveX = 0, MoveY = 0;
  int StartCentreX = 0, EndCentreX = 0, StartCentreY = 0, EndCentreY = 0;
  double ShrinkX = 0, ShrinkY = 0;
  Byte StartAlpha = 255, FormAlpha = 255, EndAlpha = 0, FrameAlpha = 255;
  double AlphaStep = 0;
  TForm* FrameWindow = nullptr;           // borrowed: the border window's, or OwnCover
  int TaskbarEdge = 0;                    // 1 left, 2 top, 4 right, 8 bottom; 0 when a button was found
  TsSkinProvider* Provider = nullptr;     // borrowed
  TskBorderForm* BorderWindow = nullptr;  // borrowed
  HWND AnimatedWnd = nullptr;
  TOwned<TBitmap> FormImage;
  TOwned<TBitmap> FrameBmp;
  bool RestoreNext = false;
  int StepTotal = 1;
  bool OwnsFrameWindow = false;  // never set: a cover window of our own is always ours to free

 private:
  // The snapshot window this timer made for its frames; the border window's is never ours.
  TOwned<TForm> OwnCover;

  bool FramesOnBorder() const;
  void FreeCoverWindow();
  bool WindowShown() const;
  void SetCurrentRect(const TRect& r);
  void ShowCurrentFrame();
  void MinimizeStep();
  void MinimizeEnded();
  void RestoreStep();
  void RestoreEnded();
};

}  // namespace tk
