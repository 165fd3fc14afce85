// The wide text of keyboard shortcuts, with the key named the way the current keyboard layout types it.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/controls/ShortCuts.h"

namespace tk {

// "Shift+", "Ctrl+" and "Alt+" in that order, then the key: digits, letters and the keypad digits as the
// layout types them (by the key's name when it types nothing), other keys by the layout's name of the key
// (the toolkit's when the layout has none), the keys whose names do not depend on the layout (Tab, Enter,
// arrows, F1 to F24, ...) as the toolkit names them. A key without a name gives the empty text, modifiers
// and all. Without the wide calls: the toolkit's text, widened.
WideString ShortCutToWideText(TShortCut shortCut);

}  // namespace tk
