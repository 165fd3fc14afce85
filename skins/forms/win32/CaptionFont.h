// The system's caption font as the skinned title draws with it.
//   SetCanvasCaptionFont(cache->Canvas(), form->Font()->Charset());
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TCanvas;

// The canvas's font becomes the system's caption font in `charset`. The canvas's font owns the new handle
// from the start and deletes the one it replaces. Unchanged when the system does not answer.
void SetCanvasCaptionFont(TCanvas* canvas, Byte charset);

}  // namespace tk
