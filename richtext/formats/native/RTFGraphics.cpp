// The host build has no graphic classes: no graphic can reach the RTF reader, so there is none to free.
#include "richtext/formats/RTFGraphics.h"

namespace tk {

void ReleaseRTFGraphic(TGraphic*) {}

}  // namespace tk
