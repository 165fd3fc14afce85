// The shell's objects the skinned shell dialogs share: the system's small-icon list and the desktop
// folder. Nothing can see them before it asks, so each is made on its first use rather than when the
// program starts (which would load the shell and OLE into every start); shut-down frees what was made.
#pragma once

#include "skins/core/win32/ShellFolder.h"
// After the Windows headers it needs.
#include <commctrl.h>

namespace tk {

// The shell's system image list of small icons (shared by every process: never destroyed here), its
// background colour CLR_NONE; nullptr when the shell gives none. The alpha image list ShellSmallImages
// wraps once that list exists.
HIMAGELIST ShellSmallImages();
// The desktop folder object, with OLE initialised for the main thread first; nullptr when the shell has
// no desktop list.
TskShellFolder* DesktopFolder();
// The desktop folder object if something has made it, else nullptr; never makes it.
TskShellFolder* DesktopFolderIfMade();

// The lock of the shell dialogs' folder walks.
extern CRITICAL_SECTION ShellLock;

// Start-up initialises the lock; shut-down frees the desktop folder, deletes the lock and lets go of the
// image list.
void StartShellObjects();
void StopShellObjects();

}  // namespace tk
