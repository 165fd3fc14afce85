// The messages every skinned control reacts to alike, whatever its kind: the command message, moving and
// sizing, focus, the mouse entering and leaving, showing and hiding. A control's message hook runs it and
// passes on what it did not answer.
//   if (HandleSkinControlMessage(message, FSkinData.get())) return;
#pragma once

#include "toolkit/controls/Messages.h"

namespace tk {

class TsCommonData;

// True when it answered (message.Result holds the answer); the message still goes on otherwise.
bool HandleSkinControlMessage(TMessage& message, TsCommonData* data);

}  // namespace tk
