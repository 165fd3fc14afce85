// The system's caption and menu heights as the skinned frame reads them on every paint, kept until the
// system's settings change.
//   int caption = SystemNonClientHeight(SM_CYCAPTION);
//   case WM_SETTINGCHANGE: ForgetNonClientHeights();
#pragma once

namespace tk {

// GetSystemMetrics(index) for SM_CYCAPTION, SM_CYSMCAPTION or SM_CYMENU (any other index is read each
// time), read once and kept: under Wine each read of these measures the caption and menu fonts, a
// fraction of a millisecond, and a skinned form's layout asks for them dozens of times a paint.
int SystemNonClientHeight(int index);
// The heights read anew at the next ask: the system's settings changed (WM_SETTINGCHANGE).
void ForgetNonClientHeights();

}  // namespace tk
