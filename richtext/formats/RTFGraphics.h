// The graphics the RTF reader hands over: the graphic classes live in the Windows graphics layer, so the
// portable reader only passes them on and releases those nobody took.
#pragma once

namespace tk {

class TGraphic;

// Frees a graphic that no handler took; nil is allowed.
void ReleaseRTFGraphic(TGraphic* graphic);

}  // namespace tk
