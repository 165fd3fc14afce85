// The provider's window procedure, until the message table exists: it answers who serves the form and
// passes every other message to the form's own WindowProc.
#include "skins/core/win32/SkinCommands.h"
#include "skins/forms/win32/SkinProvider.h"

namespace tk {

void TsSkinProvider::FormWndProc(TMessage& Message) {
  if (Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdGetProvider) {
    Message.Result = reinterpret_cast<LRESULT>(static_cast<TObject*>(this));
    return;
  }
  SavedFormProc(Message);
}

}  // namespace tk
