// The skin engine's constants and the values its start-up fixes.
#include "skins/core/win32/SkinConstants.h"

#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommands.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

int ScrollArrowWidth = 16;
const TsBackgroundCache EmptyBackgroundCache{nullptr, -99, -99, TransparentColorValue, false};

// Until this runs, the arrow width is the initial 16.
void InitSkinConstants() { ScrollArrowWidth = GetSystemMetrics(SM_CXHSCROLL); }

void InitSkinCommandMessage() {
  // The number must be assigned before the next line, which registers the variable's current value
  // together with the test for whether a command carries a pointer.
  SkinCommandMessage = kSkinCommandMessageNumber;
  RegisterPointerMessage(SkinCommandMessage, &SkinCommandCarriesPointer);
}

}  // namespace tk
