// The host build lays out at the screen's resolution.
#include "richtext/layout/DeviceInfo.h"

namespace tk {

void FillScreenAndDeviceRes(TCanvas*, TRPScreenAndDevice& res) { res = TRPScreenAndDevice{}; }

}  // namespace tk
