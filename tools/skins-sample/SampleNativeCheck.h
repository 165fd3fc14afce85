// The look a form has once its skin is removed, against its never-skinned twin: each window printed
// (WM_PRINT) beside the same window of the twin, its styles and the names of its window properties (a
// handler's, or the visual style's switching off, left behind shows there), and the form's window region.
// One line per window:
//   native NAME same
//   native NAME differs LEFT TOP RIGHT BOTTOM     the area where the pictures differ, in the window
//   native NAME size WIDTH HEIGHT TWIN_WIDTH TWIN_HEIGHT
//   native NAME styles STYLE EXSTYLE TWIN_STYLE TWIN_EXSTYLE
//   native NAME properties PROPERTY,... TWIN_PROPERTY,...
// and "region none" or "region kept".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/platform/win32/Win32.h"
#include "tools/skins-sample/SampleWindow.h"

namespace sample {

// What a window of a form prints now, with its styles and property names, named as the report names it.
struct TPrintedWindow {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  LONG_PTR Style = 0, ExStyle = 0;
  std::string Properties;
};
// The form's window (as `formName`) and each of `windows`.
std::vector<TPrintedWindow> PrintWindows(const std::string& formName, HWND formWnd,
                                         const std::vector<TSampleWindow>& windows);

// The lines above for `skinnedBefore` (what PrintWindows gave for the form once skinned, its skin
// removed since) against `twin`, and the region of `wnd`, the form's window.
std::string NativeLookReport(const std::vector<TPrintedWindow>& skinnedBefore,
                             const std::vector<TPrintedWindow>& twin, HWND wnd);

}  // namespace sample
