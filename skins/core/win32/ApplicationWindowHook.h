// The default manager's watch over the application window (the toolkit's main-window hook): the hide
// animation of the main form at the program's end, the last minimize or restore command, a theme change
// kept from the skinned windows, frames repainted on activation, and the backgrounds of the skinned popup
// menus, which the menu painter asks for by posted messages. The first manager made hooks the window and
// its destruction removes the hook.
#pragma once

#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TsSkinManager;

// `manager`'s handling of a message to the application window; true when the message is handled and
// goes no further.
bool MainWindowHook(TsSkinManager* manager, TMessage& message);
// Hooks the application window for `manager` unless another manager has, or removes the hook it set.
void HookMainWindowFor(TsSkinManager* manager, bool hook);

// Offers the taskbar the window's own thumbnail and live preview. The library's taskbar previews are
// switched off, so this does nothing, and the application window leaves the taskbar's requests to the
// system.
void EnableIconicThumbnail(HWND wnd, bool enable);

}  // namespace tk
