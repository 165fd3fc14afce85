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

}  // namespace tk
