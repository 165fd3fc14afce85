// The host build has no graphic classes: no picture of RTF import becomes a graphic, so there is none to
// free.
#include "richtext/formats/RTFGraphics.h"

namespace tk {

void ReleaseRTFGraphic(TGraphic*) {}
TGraphic* MakeRTFGraphic(TRPRTFPicture&) { return nullptr; }
TGraphic* LoadRTFGraphicFile(const AnsiString&) { return nullptr; }

}  // namespace tk
