// How the skin engine repaints a window whole: its face, its frame and every child, before the call
// returns, so that what follows (a screenshot, a layered copy, the next step of a change) sees it done.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

inline constexpr UINT kRedrawAllNow =
    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

}  // namespace tk
