// The routines every skinned window talks to other windows with through the skin command message: one
// command to a window or a control, the questions answered by 1, the background colour a child shows
// through, and "the parent was updated" passed to the children.
//   if (QueryWindowSkinCommand(wnd, CmdIsHandled)) SendSkinCommand(wnd, CmdRefresh, 0);
//   const TColor behind = GetControlBgColor(control->Parent());
#pragma once

#include "skins/core/win32/SkinCommands.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TComponent;
class TControl;
class TsSkinProvider;
class TWinControl;

// What the routines ask of the parts above the core. Each registers its answer when it is built; until
// then the routines take the branch for its absence.
struct TSkinRoutineServices {
  // The provider surrounds its form with a layered border window; `clientOffset` is then where the form's
  // client area lies in a picture of the form.
  bool (*ProviderBorderWindow)(TsSkinProvider* provider, TPoint& clientOffset) = nullptr;
};
TSkinRoutineServices& SkinRoutineServices();

// csDestroying: a component being destroyed takes no command.
bool BeingDestroyed(const TComponent* component);

// SendMessage of the command to `wnd`; its answer.
LRESULT SendSkinCommand(HWND wnd, TSkinCommand command, LPARAM lParam);
// The command to a control: sent to a windowed control's window (0 while the control is being destroyed
// or has none), performed by a graphic control; 0 for nil.
LRESULT SendSkinCommandToControl(TControl* control, TSkinCommand command, LPARAM lParam);
// The command with lParam 0; callers compare the answer with 1.
LRESULT QueryControlSkinCommand(TControl* control, TSkinCommand command);
// The command with lParam 0 answered exactly 1.
bool QueryWindowSkinCommand(HWND wnd, TSkinCommand command);

// Asks the control's form to give it a skin handler (CmdAttachHandlers with the control in lParam). A
// control being designed or loaded asks nothing, nor does one whose form has no window yet: a form attaches
// handlers to all its controls when its window is made.
void RequestSkinHandler(TControl* control);

// The colour a child of `control` shows through, as RGB: the skinned control's answer to CmdGetBgColor,
// else its Color; clFuchsia for nil.
TColor GetControlBgColor(TControl* control);
// The same asked of a window; clFuchsia for no window.
TColor GetWindowBgColor(HWND wnd);

// The control left its updating state: its children showing their windows and its graphic children get
// CmdParentUpdated, unless a form animation runs (it repaints everything when it ends).
void RepaintChildrenAfterUpdate(TWinControl* control);
// The same for a window that is no control of ours: every child window (WS_CHILD) of `wnd` is told.
void SendParentUpdatedToChildWindows(HWND wnd);

}  // namespace tk
