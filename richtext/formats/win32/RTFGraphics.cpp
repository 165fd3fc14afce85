// Releasing the graphics the RTF reader was given, the toolkit's way.
#include "richtext/formats/RTFGraphics.h"

#include "toolkit/graphics/Graphic.h"

namespace tk {

void ReleaseRTFGraphic(TGraphic* graphic) { Free(graphic); }

}  // namespace tk
