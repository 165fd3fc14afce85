// The look a form has once its skin is removed, against its never-skinned twin: each window printed
// (WM_PRINT) beside the same window of the twin, and the form's window region. One line per window:
//   native NAME same
//   native NAME differs LEFT TOP RIGHT BOTTOM     the area where the pictures differ, in the window
//   native NAME size WIDTH HEIGHT TWIN_WIDTH TWIN_HEIGHT
// and "region none" or "region kept".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/platform/win32/Win32.h"

namespace sample {

class TSampleMainForm;

// What each window of `form` prints now, named as the report names them ("form" first).
struct TPrintedWindow {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
};
std::vector<TPrintedWindow> PrintWindows(TSampleMainForm* form);

// The lines above for `skinnedBefore` (what PrintWindows gave for the form once skinned, its skin
// removed since) against `twin`, and the region of `wnd`, the form's window.
std::string NativeLookReport(const std::vector<TPrintedWindow>& skinnedBefore,
                             const std::vector<TPrintedWindow>& twin, HWND wnd);

}  // namespace sample
