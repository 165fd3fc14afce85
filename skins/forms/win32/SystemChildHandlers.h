// The handlers the skin gives child windows of the system's classes (statics, buttons, edits, lists, combo
// boxes, the common controls) by their class name and style, whoever made them: a system dialog's
// children, and the windows a program makes with CreateWindowEx on a skinned toolkit form.
//   if (TskMainWnd* handler = ServeSystemChild(wnd, manager)) handlers.push_back(Own(handler));
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TskMainWnd;
class TsSkinManager;

// A new handler serving `wnd`, owned by the caller; nil for a class or style the skin leaves to the system,
// for a dialog or a toolkit panel (which take handlers of their own kind), and for a hidden edit.
TskMainWnd* ServeSystemChild(HWND wnd, TsSkinManager* manager);

}  // namespace tk
