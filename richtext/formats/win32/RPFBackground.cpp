// The document background as RPF reading and writing see it.
#include "richtext/formats/RPFBackground.h"

#include "richtext/model/win32/Background.h"

namespace tk {

TBackgroundStyle RPFBackgroundStyle(TRPBackground* background) {
  return background ? background->Style : bsNoBitmap;
}

void RPFResetBackground(TRPBackground* background, TBackgroundStyle style) {
  if (!background) return;
  background->Style = style;
  background->FreeImage();
}

}  // namespace tk
