// The system's common controls (status bars, tabs, track bars, list and tree views, tool bars, image
// lists), whose library the programs load on first use rather than at their start (cmake/DelayLoad.cmake).
// A window of one of their classes needs the classes registered first:
//   if (!GetClassInfoW(nullptr, L"msctls_statusbar32", &cls) && InitCommonControlClasses()) ...look again
#pragma once

namespace tk {

// Loads the common-controls library (once per process) and registers its window classes; true when the
// system did. Image lists call it before making their first system list.
bool InitCommonControlClasses();

}  // namespace tk
