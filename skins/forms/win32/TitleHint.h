// The hint of a title element (a user title button or a title-bar item): the system's tooltips do not
// reach the non-client area, so the title shows a hint window of its own beside the cursor.
//   ShowTitleHint(button->HintWindow, button->Hint(), form);   // nothing when one shows already
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TCustomForm;
class THintWindow;

// `text` in a new hint window kept by `window`, 8 pixels right of and 16 below the cursor, inside
// `form`'s work area, faded in where the system fades its tooltips; nothing for an empty text or while
// `window` holds one.
void ShowTitleHint(TOwned<THintWindow>& window, const WideString& text, TCustomForm* form);

}  // namespace tk
