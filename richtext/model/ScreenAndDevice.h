// The screen and device resolution record that scales screen-pixel quantities to a printer or other device.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

struct TRPScreenAndDevice {
  Longint ppixScreen = 96;
  Longint ppiyScreen = 96;
  Longint ppixDevice = 96;
  Longint ppiyDevice = 96;
  // Margins of the device page in device pixels (tab positions are measured from the left one).
  Longint LeftMargin = 0;
  Longint RightMargin = 0;
};

class TCanvas;

// The device's resolution from the canvas, the screen's from a memory context compatible with it. Without
// a canvas, or for a device that answers nothing, the device takes the screen's; 96 where there is no
// screen to ask (the portable build).
void FillScreenAndDeviceRes(TRPScreenAndDevice& res, TCanvas* canvas);

}  // namespace tk
