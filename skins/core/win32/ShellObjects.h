// The shell's objects the skinned shell dialogs share: the system's small-icon list and the desktop
// folder. Nothing can see them before it asks, so each is made on its first use rather than when the
// program starts (which would load the shell and OLE into every start); shut-down frees what was made.
#pragma once

#include "skins/core/win32/AlphaImageList.h"
#include "skins/core/win32/ShellFolder.h"

namespace tk {

// An alpha image list over the shell's system list of small icons, whose background colour becomes
// CLR_NONE; nullptr when the shell gives none. The system list is shared by every process: the alpha list
// shares it and never destroys it.
TsAlphaImageList* ShellSmallImages();
// The desktop folder object, with OLE initialised for the main thread first; nullptr when the shell has
// no desktop list.
TskShellFolder* DesktopFolder();
// The desktop folder object if something has made it, else nullptr; never makes it.
TskShellFolder* DesktopFolderIfMade();

// The lock of the shell dialogs' folder walks.
extern CRITICAL_SECTION ShellLock;

// Start-up initialises the lock; shut-down frees the desktop folder, deletes the lock and frees the alpha
// list (not the shell's list under it).
void StartShellObjects();
void StopShellObjects();

}  // namespace tk
