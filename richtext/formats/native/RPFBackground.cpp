// The host build has no background objects: nothing to read from or write to.
#include "richtext/formats/RPFBackground.h"

namespace tk {

TBackgroundStyle RPFBackgroundStyle(TRPBackground*) { return bsNoBitmap; }
void RPFResetBackground(TRPBackground*, TBackgroundStyle) {}
TGraphic* RPFBackgroundGraphic(TRPBackground*) { return nullptr; }
// The host build makes no pictures, so none arrives here.
void RPFSetBackgroundGraphic(TRPBackground*, TGraphic*) {}

}  // namespace tk
