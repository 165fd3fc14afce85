// The skin library's command message: the window message every skinned window answers, its sub-commands
// in the high word of wParam (an argument in the low word), what each carries in lParam.
//   SendMessage(wnd, SkinCommandMessage, SkinCommandParam(CmdGetBackground), LPARAM(&info));
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The message's number. Start-up sets it; it holds the number before that too, for code that runs first.
inline constexpr UINT kSkinCommandMessageNumber = 0xA100;
extern UINT SkinCommandMessage;

enum TSkinCommand : Word {
  CmdGetBgColor = 21,     // answers the background colour a child shows through
  CmdGetBackground = 34,  // fills the TsBackgroundInfo lParam points to; answers 1
};

constexpr WPARAM SkinCommandParam(TSkinCommand command, Word argument = 0) {
  return WPARAM(Cardinal(command) << 16 | argument);
}

// A window message record filled in one call, for handlers that pass a message on.
inline void MakeMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result, TMessage& message) {
  message = TMessage{msg, wParam, lParam, result};
}

}  // namespace tk
