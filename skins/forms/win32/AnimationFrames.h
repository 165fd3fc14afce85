// The arithmetic and the output shared by the form and dialog animations: how many steps an animation
// of a given time takes, the frame stepping that fades a picture in (and in the zooming mode grows it
// from three quarters to its full size), shown in a layered window frame by frame. The
// 12 ms pause between frames goes through a replaceable sleep, so that tests step without waiting:
//   TAnimFrameStepper steps(atAero, width, height, AnimationSteps(time), 255, /*dialog=*/false);
//   for (int i = 0; i <= steps.Steps(); ++i) {
//     UpdateLayeredFromBitmap(wnd, frame, steps.NextFrame(picture, frame), nullptr);
//     AnimationSleep()(kAnimationFrameDelay);
//   }
#pragma once

#include "skins/core/SkinAnimEffects.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;

// The pause between two frames (ms), and the steps of an animation of `time` ms: time div 12.
inline constexpr DWORD kAnimationFrameDelay = 12;
int AnimationSteps(int time);

// The pause of the animations' loops: ::Sleep unless a test put its own.
using TAnimationSleep = void (*)(DWORD milliseconds);
TAnimationSleep& AnimationSleep();

// The picture drawn into the frame: stretched into (left, top, right, bottom), each rounded to the
// nearest (halves to even), while left and top are not negative; else copied whole.
void DrawZoomedPicture(TBitmap* frame, TBitmap* picture, double left, double top, double right,
                       double bottom);
// Nearest, halves to even, as the frames round alphas and rectangles.
int RoundToEven(double value);

// The frames of a picture coming in: N + 1 frames, the alpha growing by Max / N (Max / (N + 1) for
// dialogs) to Max; in atAero the picture starts inset by an eighth of its size on each side and grows
// back to full size over N frames. The frame bitmap is black, in COLORONCOLOR stretch mode, before the
// first frame.
class TAnimFrameStepper {
 public:
  TAnimFrameStepper(TskAnimType mode, int width, int height, int steps, Byte maxAlpha, bool dialog);

  int Steps() const { return FSteps; }
  // Renders the next frame of `picture` into `frame`, moves on, and answers the frame's alpha.
  Byte NextFrame(TBitmap* picture, TBitmap* frame);

  double Alpha = 0, AlphaStep = 0;
  double DX = 0, DY = 0;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;

 private:
  TskAnimType FMode;
  int FSteps;
  Byte FMax;
};

// A 32-bit black frame of `picture`'s size, set for stretching without smoothing.
TOwned<TBitmap> MakeFrameBitmap(TBitmap* picture);

}  // namespace tk
