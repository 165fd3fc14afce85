// The skin library's command message: the window message every skinned window answers, its sub-commands
// in the high word of wParam (an argument in the low word), what each carries in lParam.
//   SendMessage(wnd, SkinCommandMessage, SkinCommandParam(CmdGetBackground), LPARAM(&info));
#pragma once

#include "skins/core/win32/SkinMessages.h"
#include "toolkit/base/Types.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The message's number (kSkinCommandMessageNumber). Start-up sets it; it holds the number before that too,
// for code that runs first.
extern UINT SkinCommandMessage;

// The sub-commands. lParam is what the comment names; "low word" is wParam's argument.
enum TSkinCommand : Word {
  CmdSetNewSkin = 1,     // the manager: a skin was applied
  CmdRemoveSkin = 2,     // the manager: the skin is gone, restore the native look
  CmdRefresh = 3,        // the manager: refresh colours and repaint
  CmdGetProvider = 4,    // a form provider answers itself
  CmdBeforePaint = 5,    // sent to a parent before a child paints
  CmdParentUpdated = 6,  // the parent left its updating state
  CmdIsHandled = 7,      // answers 1 when the library serves the window
  CmdSetUpdating = 8,    // low word 1 = painting must wait
  CmdSetUrgent = 9,      // low word 1 = paint at once
  CmdIsUpdating = 10,    // answers 1 while painting must wait
  CmdIsPartlyVisible = 11,
  CmdSectionChanged = 13,
  CmdMenuRepaint = 14,   // a popup menu's repaint is pending
  CmdSetSection = 15,    // TskSectionInfo: take its section name
  CmdUpdateColors = 16,  // the manager: containers pass it to their children
  CmdBackgroundChanged = 17,
  CmdRepaintFrame = 18,     // forms and dialogs repaint their frame
  CmdHasNonUniformBg = 19,  // answers 1 when the background is not one colour
  CmdInvalidate = 20,       // low word 1 = redraw now
  CmdGetBgColor = 21,       // answers the background colour a child shows through
  CmdSetPartlyVisible = 22,
  CmdBorderToCache = 23,     // render the skinned border into the cache
  CmdAttachHandlers = 25,    // the control: a form provider attaches window handlers to it
  CmdGetSkinIndex = 26,      // TskSectionInfo: write the section index into it; answers 1
  CmdGetCaptionHeight = 27,  // group boxes answer their caption band's height
  CmdMouseEnter = 29,        // the manager
  CmdMouseLeave = 30,        // the manager
  CmdBeginUpdate = 31,
  CmdEndUpdate = 32,
  CmdResetCache = 33,       // empty the cache, children too
  CmdGetBackground = 34,    // fills the TsBackgroundInfo lParam points to; answers 1
  CmdGetEditState = 35,     // a pointer to a byte
  CmdPlainState = 36,       // 1 = recompute with children; answers the state flags
  CmdGetCommonData = 37,    // answers the window's TsCommonData
  CmdSetPrintTarget = 38,   // a DC, or 0 when printing ends
  CmdScrollBefore = 51,     // MakeLong(scroll code, message)
  CmdScrollAfter = 52,      // as CmdScrollBefore
  CmdGetApplication = 60,   // answers the Application object
  CmdGetClientOffset = 61,  // forms and dialogs answer MakeLong(x, y) of their client area
  CmdTitleBarChanged = 62,  // 1 = the background changed too
};

constexpr WPARAM SkinCommandParam(TSkinCommand command, Word argument = 0) {
  return WPARAM(Cardinal(command) << 16 | argument);
}

// A window message record filled in one call, for handlers that pass a message on.
inline void MakeMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result, TMessage& message) {
  message = TMessage{msg, wParam, lParam, result};
}

}  // namespace tk
