// The window handlers' library-wide lists and their end with the program: the page handlers, the
// handlers of skinned popup menus and the dialog hook's providers are freed when the units shut down
// (the scroll-bar functions themselves are bound and freed by the skin core's step of the same unit).
#pragma once

namespace tk {

// Start-up: the manager frees the popup menus' handlers through this library.
void StartScrollBarUnit();
// Shut-down: the skinned popup menus' handlers, every page handler and the dialog hook's provider list.
// Runs once with the units' shut-down; again, it finds nothing left to free.
void FreeScrollBarUnit();

}  // namespace tk
