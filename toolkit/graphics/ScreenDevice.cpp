// The screen device's resolution and palette mode.
#include "toolkit/graphics/ScreenDevice.h"

#include <atomic>

#include "toolkit/graphics/GdiObjects.h"

namespace tk {

namespace {
// -1: ask the screen; 0 or 1: forced.
std::atomic<int> forcedPaletteDisplay{-1};
}  // namespace

int ScreenLogPixels() {
  static const int value = [] {
    TWindowDC screen;
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
  }();
  return value;
}

bool PaletteDisplay() {
  const int forced = forcedPaletteDisplay.load();
  if (forced >= 0) return forced != 0;
  TWindowDC screen;
  return GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES) < 9;
}

void SetPaletteDisplay(bool value) { forcedPaletteDisplay = value ? 1 : 0; }
void ResetPaletteDisplay() { forcedPaletteDisplay = -1; }

}  // namespace tk
