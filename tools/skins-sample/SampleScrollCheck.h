// The scroll bars of the sample's lists and memos under the user's mouse: each vertical bar's lower arrow
// clicked with synthesized input, the pointer taken away and the system given the time to note that it
// left, then the bar read from the screen against the skin's colours of a bar's lower arrow and its track
// below the thumb. One line a window:
//   scroll NAME skin      both in the skin's colours
//   scroll NAME system    either shows something else: the system's bar over the skin's
//   scroll NAME unserved  no scroll handler serves the window
#pragma once

#include <string>
#include <vector>

#include "toolkit/platform/win32/Win32.h"
#include "tools/skins-sample/SampleWindow.h"

namespace tk {
class TsSkinModel;
}

namespace sample {

std::string ScrollClicksReport(const tk::TsSkinModel& model, const std::vector<TSampleWindow>& windows);

// Whether the screen shows the window's bar of `kind` (SB_HORZ, SB_VERT) in the skin's colours of its last
// arrow and of its track after the thumb (a thumb short of the bar's end): false when no scroll handler
// serves the window.
bool BarShowsSkin(const tk::TsSkinModel& model, HWND wnd, int kind);

}  // namespace sample
