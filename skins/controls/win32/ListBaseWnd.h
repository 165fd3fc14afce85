// The handler the list-view, grid and tree handlers extend: they keep the control's own client painting
// and take the edit handler's frame, colours and scroll bars.
#pragma once

#include "skins/controls/win32/ScrollWnd.h"

namespace tk {

using TskListBaseWnd = TskScrollWnd;

}  // namespace tk
