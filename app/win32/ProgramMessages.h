// The program's own window message numbers, each once under one name: the main window's posts, each
// carrying the toolkit's token (PostPrivateMessage), so the same number from anyone else does nothing.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// A translation worker's outcome (WindowTarget.h): the reply is in the window's stream, or its failure.
inline constexpr UINT WM_TRANSLATE_DONE = 0x1401;
inline constexpr UINT WM_TRANSLATE_FAILED = 0x1402;
// The hidden start failed while the window was being read: the failure is reported through the
// application's exception handler once the message loop runs.
inline constexpr UINT WM_STARTUP_FAILED = WM_APP + 1;
// The stored proxy port is no port: the message is shown once the loop runs, over the window when it
// shows.
inline constexpr UINT WM_INVALID_PROXY_PORT = WM_APP + 2;

}  // namespace tk
