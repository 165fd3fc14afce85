// What RPF reading and writing do with a document background. Only the Windows build has background
// objects; the host build is never handed one.
#pragma once

#include "richtext/model/BackgroundLayout.h"

namespace tk {

class TRPBackground;

TBackgroundStyle RPFBackgroundStyle(TRPBackground* background);
// A background record without a picture was read: the style is set and the picture dropped.
void RPFResetBackground(TRPBackground* background, TBackgroundStyle style);

}  // namespace tk
