// The screen and device resolution record of a canvas.
#pragma once

#include "richtext/model/ScreenAndDevice.h"

namespace tk {

class TCanvas;

// The screen's and the canvas's pixels per inch (96 for all four without a canvas or a device).
void FillScreenAndDeviceRes(TCanvas* canvas, TRPScreenAndDevice& res);

}  // namespace tk
