// The link to the external skin editor: a program it starts with "/skpreview" tells the editor which form
// previews the skin; the editor then sends that form its skin (WM_COPYDATA) and commands (0xA400).
//   NotifySkinEditor(form->Handle());   // once, when the main form shows
#pragma once

#include "skins/core/win32/SkinMessages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// How long one attempt waits for the editor's answer: any process may own a window of its title, and a
// hung or hostile one must not freeze the program.
inline constexpr UINT kSkinEditorAnswerBound = 250;

// In preview mode, once: `wnd` (the main form's, or any form's when there is no main form) is sent to the
// window titled "Skin Editor" until it answers 1, at most 101 times; a window that does not answer within
// the bound ends the attempts. Preview mode ends with the first call that sends.
void NotifySkinEditor(HWND wnd);
// The window the editor was told of was made anew as `newWnd`: the editor is told the new one, or it would
// go on talking to a window that is gone.
void NotifySkinEditorOfNewWindow(HWND oldWnd, HWND newWnd);

}  // namespace tk
