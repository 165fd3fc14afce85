// The Unicode controls' own window message numbers, each once under one name.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The message the shell sends the tray icons' shared window for every icon (TrayIcon.h). The handler acts
// on what a notification asks for once it has returned, from a post of its own: the menu and whatever its
// commands open then run as the program's own work, not inside another process's send, which the message
// gate answers for. The same number posted by anyone else does nothing.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1024;

}  // namespace tk
