// What a skinned form shows against its never-skinned twin: each window and each scroll bar it or a child
// window shows, printed (WM_PRINT) under the skin and printed again in the twin. A part that prints as the
// twin's shows the system look, whatever handler it has. One line per window:
//   look NAME skinned
//   look NAME system PART,...     PART: "window", "vertical scroll bar", or "CLASS vertical scroll bar" of
//                                  a child of that class (and horizontal)
//   look NAME size                the twin's window has another size
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/skins-sample/SampleWindow.h"

namespace sample {

// One printed part of a window: its name, size and pixels.
struct TPrintedPart {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
};
// A window's parts in a fixed order: the window, its scroll bars, then each visible child's.
struct TPrintedParts {
  std::vector<TPrintedPart> Parts;
};

// The parts of each of `windows` as they print now.
std::vector<TPrintedParts> PrintParts(const std::vector<TSampleWindow>& windows);

// The lines above for `skinned` against `twin`, window by window.
std::string LookReport(const std::vector<TSampleWindow>& windows, const std::vector<TPrintedParts>& skinned,
                       const std::vector<TPrintedParts>& twin);

}  // namespace sample
