// The fade of a dragged window.
#include "skins/forms/win32/MoveTimer.h"

#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "toolkit/controls/Window.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskMoveTimer, TskThreadedTimer)

void TskMoveTimer::Tick() {
  const HWND border = BorderFormHandle(BorderWindow);
  if (border) {
    UpdateLayeredFromBitmap(border, BorderWindow->ShownImage(), ShownAlpha, nullptr);
  } else if (AnimatedWnd) {
    AddWindowExStyle(AnimatedWnd, WS_EX_LAYERED);
    CallSetLayeredWindowAttributes(AnimatedWnd, 0, ShownAlpha, LWA_ALPHA);
  }
  // Byte arithmetic would wrap past 0 to a fully shown window.
  if (ShownAlpha > TargetAlpha) ShownAlpha = ShownAlpha > AlphaStep ? ShownAlpha - AlphaStep : 0;
}

}  // namespace tk
