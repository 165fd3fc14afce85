// The window handlers' library-wide lists and their end with the program: the page handlers, the
// handlers of skinned popup menus and the dialog hook's providers are freed when the units shut down
// (the scroll-bar functions themselves are bound and freed by the skin core's step of the same unit).
//   PageHandlerList() = std::make_unique<TPageHandlerList>();   // by the first page handler made
#pragma once

#include <memory>
#include <vector>

#include "toolkit/rtl/Owned.h"

namespace tk {

class TskMainWnd;

// The handlers of tab pages, owned; nil until the first is made. A handler may take itself out of the
// list while it is freed.
using TPageHandlerList = std::vector<TOwned<TskMainWnd>>;
std::unique_ptr<TPageHandlerList>& PageHandlerList();

// Shut-down: the skinned popup menus' handlers, every page handler (the list then freed) and the dialog
// hook's provider list. Runs once with the units' shut-down; again, it finds nothing left to free.
void FreeScrollBarUnit();

}  // namespace tk
