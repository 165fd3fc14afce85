// The frame arithmetic and output of the form and dialog animations.
#include "skins/forms/win32/AnimationFrames.h"

#include <algorithm>
#include <cmath>

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

void SystemAnimationSleep(DWORD milliseconds) { ::Sleep(milliseconds); }

}  // namespace

int AnimationSteps(int time) { return time / int(kAnimationFrameDelay); }

TAnimationSleep& AnimationSleep() {
  static TAnimationSleep sleep = &SystemAnimationSleep;
  return sleep;
}

int RoundToEven(double value) { return int(std::nearbyint(value)); }

void DrawZoomedPicture(TBitmap* frame, TBitmap* picture, double left, double top, double right,
                       double bottom) {
  HDC dst = frame->Canvas()->Handle();
  HDC src = picture->Canvas()->Handle();
  if (left >= 0 && top >= 0) {
    const int x = RoundToEven(left), y = RoundToEven(top);
    StretchBlt(dst, x, y, RoundToEven(right - left), RoundToEven(bottom - top), src, 0, 0, picture->Width(),
               picture->Height(), SRCCOPY);
  } else {
    BitBlt(dst, 0, 0, picture->Width(), picture->Height(), src, 0, 0, SRCCOPY);
  }
}

TOwned<TBitmap> MakeFrameBitmap(TBitmap* picture) {
  TOwned<TBitmap> frame = CreateBmp32(picture->Width(), picture->Height());
  HDC dc = frame->Canvas()->Handle();
  FillRectSolid(dc, TRect{0, 0, picture->Width(), picture->Height()}, clBlack);
  SetStretchBltMode(dc, COLORONCOLOR);
  return frame;
}

TAnimFrameStepper::TAnimFrameStepper(TskAnimType mode, int width, int height, int steps, Byte maxAlpha,
                                     bool dialog)
    : FMode(mode), FSteps(steps), FMax(maxAlpha) {
  if (steps < 1) return;
  AlphaStep = double(maxAlpha) / (dialog ? steps + 1 : steps);
  if (mode != atAero) return;
  DX = width / (8.0 * steps);
  DY = height / (8.0 * steps);
  Left = width / 8.0;
  Top = height / 8.0;
  Right = width - width / 8.0;
  Bottom = height - height / 8.0;
}

Byte TAnimFrameStepper::NextFrame(TBitmap* picture, TBitmap* frame) {
  Alpha = std::min(double(FMax), Alpha + AlphaStep);
  if (FMode == atAero) {
    DrawZoomedPicture(frame, picture, Left, Top, Right, Bottom);
    Left -= DX;
    Top -= DY;
    Right += DX;
    Bottom += DY;
  } else if (Left == 0) {
    DrawZoomedPicture(frame, picture, -1, -1, 0, 0);
    Left = 1;
  }
  return Byte(RoundToEven(Alpha));
}

}  // namespace tk
