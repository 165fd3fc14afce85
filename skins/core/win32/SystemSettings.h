// What the skins ask of the system beside their bindings: file icons, the caption font, the minimize
// animation setting, and waiting while messages are handled.
#pragma once

#include "toolkit/graphics/Icon.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
// After the Windows header it needs; callers pass its SHGFI_ flags.
#include <shellapi.h>

namespace tk {

// The shell's icon of an existing file (SHGFI_ICON added to `flags`); nullptr when the file is missing or
// the shell gives no icon.
TOwned<TIcon> GetFileIcon(const WideString& fileName, UINT flags);
// The caption font's height as the non-client metrics give it; 0 when they cannot be read.
int GetCaptionFontHeight();
// A new font of the caption font, deleted by the caller; nullptr when the metrics cannot be read.
HFONT CreateCaptionFont();
// The system's minimize and restore animation, set without telling other windows.
bool GetMinimizeAnimation();
void SetMinimizeAnimation(bool on);
// Handles the application's messages until `ms` milliseconds have passed, sleeping while none come.
void WaitWithMessages(DWORD ms);

}  // namespace tk
