// TskMoveTimer: while a form or dialog is dragged by its caption, fades it (or its border window) towards
// the manager's blend value every 12 ms. The move starters set its fields and start it; it lives for one
// drag.
//   auto* fade = new TskMoveTimer(provider, /*useTick=*/true);
//   fade->TargetAlpha = 170;  fade->ShownAlpha = 255;  fade->AlphaStep = TskMoveTimer::DialogAlphaStep(170);
//   fade->AnimatedWnd = wnd;  fade->SetInterval(12);  fade->SetEnabled(true);
#pragma once

#include "skins/core/win32/ThreadedTimer.h"
#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TskBorderForm;
class TsSkinProvider;

class TskMoveTimer : public TskThreadedTimer {
  TK_CLASS(TskMoveTimer)

  using TskThreadedTimer::TskThreadedTimer;

  // A skinned dialog's step towards `target`: a thirtieth of the way, so a blend value above 225 does not
  // fade.
  static Byte DialogAlphaStep(Byte target) { return static_cast<Byte>((255 - target) / 30); }

  void Tick() override;

  Byte TargetAlpha = 255;
  Byte ShownAlpha = 255;
  Byte AlphaStep = 0;
  TsSkinProvider* Provider = nullptr;     // borrowed; nil for a dialog
  TskBorderForm* BorderWindow = nullptr;  // borrowed; may be nil
  HWND AnimatedWnd = nullptr;
};

}  // namespace tk
