// The screen resolution of the portable build, which has no screen: 96 pixels per inch unless overridden,
// and devices laid out at it.
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/SharedRoutines.h"

namespace tk {

Longint GetScreenPixelsPerInch() {
  return ScreenPixelsPerInchOverride > 0 ? ScreenPixelsPerInchOverride : 96;
}

void FillScreenAndDeviceRes(TRPScreenAndDevice& res, TCanvas*) { res = TRPScreenAndDevice{}; }

}  // namespace tk
