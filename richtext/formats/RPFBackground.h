// What RPF reading and writing do with a document background. Only the Windows build has background
// objects; the host build is never handed one.
#pragma once

#include "richtext/model/BackgroundLayout.h"

namespace tk {

class TGraphic;
class TRPBackground;

TBackgroundStyle RPFBackgroundStyle(TRPBackground* background);
// A background record without a picture was read: the style is set and the picture dropped.
void RPFResetBackground(TRPBackground* background, TBackgroundStyle style);
// The picture a background record carries: nil when the style shows none or there is none to show.
TGraphic* RPFBackgroundGraphic(TRPBackground* background);
// The picture read from a background record; the background takes it over (nil: no background, the
// picture is freed).
void RPFSetBackgroundGraphic(TRPBackground* background, TGraphic* graphic);

}  // namespace tk
