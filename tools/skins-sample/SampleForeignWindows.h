// The system windows of the all-controls form, made with CreateWindowExW on its window: edits, list and
// combo boxes, list and tree views, scroll bars and a size box, an up-down, track bars, tab controls,
// tool bars and status bars, each filled with what shows it (items, tabs, buttons, parts) and served by
// the handler of its kind. Each window can be made again (`Remake`) with the same content.
#pragma once

#include <vector>

#include "toolkit/platform/win32/Win32.h"
#include "tools/skins-sample/SampleWindow.h"

namespace sample {

class TSampleHandlers;

// Makes the windows on `parent` from (`left`, `top`) on, in `font`, served by `handlers` when they serve.
std::vector<TSampleWindow> MakeForeignWindows(HWND parent, HFONT font, int left, int top,
                                              TSampleHandlers& handlers);

}  // namespace sample
