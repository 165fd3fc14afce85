// RTF picture groups ("{\pict ...}"): a picture with its display size, written as a device-independent
// bitmap, a metafile or a JPEG image as the RTF options ask.
#pragma once

#include "richtext/model/RTFOptions.h"
#include "toolkit/base/Types.h"

namespace tk {

class TGraphic;
class TStream;

// Nothing for nil. width and height (screen pixels; 0: the picture's own) become \picscalex and
// \picscaley against the picture's own size.
void WriteRTFPicture(TStream* stream, TGraphic* graphic, double twipsPerPixel, Longint width, Longint height,
                     TRPRTFOptions options);

}  // namespace tk
