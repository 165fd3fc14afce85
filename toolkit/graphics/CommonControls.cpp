// The common controls' window classes, registered on first need.
#include "toolkit/graphics/CommonControls.h"

#include "toolkit/platform/win32/Win32.h"

// The common-controls API needs windows.h first.
// clang-format off
#include <commctrl.h>
// clang-format on

namespace tk {

bool InitCommonControlClasses() {
  // Under Wine the library registers every class when it loads; Windows wants them asked for.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  return registered;
}

}  // namespace tk
