// The host build has no background objects: nothing to read from or write to.
#include "richtext/formats/RPFBackground.h"

namespace tk {

TBackgroundStyle RPFBackgroundStyle(TRPBackground*) { return bsNoBitmap; }
void RPFResetBackground(TRPBackground*, TBackgroundStyle) {}

}  // namespace tk
