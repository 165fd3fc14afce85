// The skin manager's broadcast: the command message sent to every form of the program and every control
// on them that the library serves, and to the forms of the registry of skinned forms.
//   BroadcastToAppForms(SkinCommandRecord(CmdRefresh, manager));
//   RegisterSkinBroadcast();   // once: the managers' skin changes reach the windows through it
#pragma once

#include "skins/core/win32/SkinCommands.h"
#include "toolkit/controls/Messages.h"

namespace tk {

class TsSkinManager;

// The command message with `command` and the manager in lParam.
TMessage SkinCommandRecord(TSkinCommand command, TsSkinManager* manager);

// To every form the application owns (last to first) that is neither an MDI child, being destroyed or
// loading, nor served by a form provider, and to its controls and MDI client window; then
// BroadcastToSkinnedForms.
void BroadcastToAppForms(const TMessage& msg);
// To every registered form that is not being destroyed, its controls and its MDI client window; then to
// the visible dialogs of the dialog hook's providers.
void BroadcastToSkinnedForms(const TMessage& msg);

// The manager's broadcast of `command`: to the application's forms, or while the manager is designed to
// the designed forms' controls (the designer's own windows left out) and the registered forms.
void BroadcastSkinChange(TsSkinManager* manager, TSkinCommand command);
// Makes BroadcastSkinChange the managers' broadcast.
void RegisterSkinBroadcast();

}  // namespace tk
