// The common handler of the skin command message: what every skinned control answers alike, from its
// TsCommonData. A handler runs it first and does its own work for the sub-commands it leaves.
//   if (HandleSkinCommand(message, FSkinData.get())) return;   // answered: message.Result holds it
#pragma once

#include "toolkit/controls/Messages.h"

namespace tk {

class TsCommonData;

// Whether the command message with `wParam` has a pointer in its lParam (an object named, a record written,
// a pointer answered). The toolkit's message gate admits such a command from this thread alone: from
// another thread or process it is answered 0, and nothing reads or writes through its lParam.
bool SkinCommandCarriesPointer(HWND window, WPARAM wParam);

// Runs the common part of the command message for `data`; true when it answered (message.Result holds the
// answer). Nothing for another message or a nil `data`.
bool HandleSkinCommand(TMessage& message, TsCommonData* data);

}  // namespace tk
