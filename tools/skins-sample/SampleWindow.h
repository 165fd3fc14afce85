// One window of a sample form, named for the checks that report on it; `Remake` (when set) destroys the
// window and makes it again in the same place, giving the new window (a toolkit control's RecreateWnd).
#pragma once

#include <functional>
#include <string>

#include "toolkit/platform/win32/Win32.h"

namespace sample {

struct TSampleWindow {
  std::string Name;
  HWND Wnd = nullptr;
  std::function<HWND()> Remake;
};

}  // namespace sample
