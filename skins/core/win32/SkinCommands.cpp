// The skin library's command message.
#include "skins/core/win32/SkinCommands.h"

namespace tk {

UINT SkinCommandMessage = kSkinCommandMessageNumber;

}  // namespace tk
