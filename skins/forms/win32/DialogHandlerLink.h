// How the dialog provider reaches the handler of a system dialog's own window (TskDialogWnd), which that
// handler's unit makes and fills in at its start-up. Left empty, a dialog keeps the system's frame and
// only its children are skinned.
//   if (auto make = DialogHandlerLink().MakeDialogHandler) handler = make(wnd, DefaultManager, provider);
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TsSkinManager;
class TskDialogWnd;
class TskMainWnd;
class TskProvider;

struct TDialogHandlerLink {
  // A TskDialogWnd on the dialog window `wnd` (no skin data, `manager`, section "DIALOG", repainting off),
  // linked to `provider` and attached on return.
  TskMainWnd* (*MakeDialogHandler)(HWND wnd, TsSkinManager* manager, TskProvider* provider) = nullptr;
  // The handler reads the window's frame: border kind, icon, title buttons, caption font; WS_SYSMENU off.
  void (*InitDialogFrame)(TskMainWnd* handler) = nullptr;
  // The dialog paints its client area through its own procedure again (an edit-like child came).
  void (*AllowDialogClientPaint)(TskMainWnd* handler) = nullptr;
};
TDialogHandlerLink& DialogHandlerLink();

}  // namespace tk
