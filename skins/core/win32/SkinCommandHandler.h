// The common handler of the skin command message: what every skinned control answers alike, from its
// TsCommonData. A handler runs it first and does its own work for the sub-commands it leaves.
//   if (HandleSkinCommand(message, FSkinData.get())) return;   // answered: message.Result holds it
#pragma once

#include "toolkit/controls/Messages.h"

namespace tk {

class TsCommonData;

// A command message whose lParam is a pointer (an object named, a record written, a pointer answered)
// and that came from another thread or process: its pointer means nothing here. Such a message is
// answered 0 and nothing reads or writes through its lParam.
bool IsForeignPointerCommand(const TMessage& message);

// Runs the common part of the command message for `data`; true when it answered (message.Result holds the
// answer). Nothing for another message or a nil `data`.
bool HandleSkinCommand(TMessage& message, TsCommonData* data);

}  // namespace tk
