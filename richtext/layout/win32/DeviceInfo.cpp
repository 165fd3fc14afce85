// The screen's resolution from the desktop's device context, the device's from the canvas.
#include "richtext/layout/DeviceInfo.h"

#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

void FillScreenAndDeviceRes(TCanvas* canvas, TRPScreenAndDevice& res) {
  res = TRPScreenAndDevice{};
  if (HDC screen = GetDC(nullptr)) {
    res.ppixScreen = GetDeviceCaps(screen, LOGPIXELSX);
    res.ppiyScreen = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  res.ppixDevice = res.ppixScreen;
  res.ppiyDevice = res.ppiyScreen;
  if (canvas)
    if (HDC dc = canvas->Handle()) {
      res.ppixDevice = GetDeviceCaps(dc, LOGPIXELSX);
      res.ppiyDevice = GetDeviceCaps(dc, LOGPIXELSY);
    }
  // A device that answers nothing is laid out at the screen's resolution rather than dividing by zero.
  if (res.ppixScreen <= 0) res.ppixScreen = 96;
  if (res.ppiyScreen <= 0) res.ppiyScreen = 96;
  if (res.ppixDevice <= 0) res.ppixDevice = res.ppixScreen;
  if (res.ppiyDevice <= 0) res.ppiyDevice = res.ppiyScreen;
}

}  // namespace tk
