// The skins' message box: the system's own, with the library's captions, at a position the skinned
// dialog handler reads while the box is shown.
#pragma once

#include <optional>

#include "toolkit/controls/MessageDialog.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The captions by message type ("Warning", "Error", "Information", "Confirm", empty); start-up may translate
// them.
extern WideString MessageCaptions[5];
// While a box is shown, the position asked for (-1 centred); -1 otherwise.
extern int MessageBoxPosX, MessageBoxPosY;

// The box's Help button: asks the application for help on the box's context number, unless that is 0.
void CALLBACK MessageBoxHelpCallback(LPHELPINFO info);

// The MB_ style for the buttons and kind: icon, button set and MB_HELP.
UINT SkinMessageBoxStyle(TMsgDlgType kind, TMsgDlgButtons buttons);
// Shows the box over the application's disabled windows and answers the button pressed (IDOK ...); a
// caption not given is the kind's.
int SkinMessageDlgPos(const std::optional<WideString>& caption, const WideString& text, TMsgDlgType kind,
                      int x, int y, int helpContext, TMsgDlgButtons buttons);
int SkinMessageDlg(const WideString& text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext);
void ShowErrorMessage(const WideString& text);

}  // namespace tk
