// The screen resolution of the portable build, which has no screen: 96 pixels per inch unless overridden.
#include "richtext/model/SharedRoutines.h"

namespace tk {

Longint GetScreenPixelsPerInch() {
  return ScreenPixelsPerInchOverride > 0 ? ScreenPixelsPerInchOverride : 96;
}

}  // namespace tk
