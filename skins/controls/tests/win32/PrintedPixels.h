// The handlers' tests take the window pixel helpers from where the skins sample shares them with them.
#pragma once

#include "tools/samples/PrintedPixels.h"
