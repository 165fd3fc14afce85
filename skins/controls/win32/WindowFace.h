// A handler's face in its skin data's cache: the parent's background behind the window with the section's
// item over it, and the disabled look of an edit (its text written by the skin and the face faded).
//   handler->SkinData->BackgroundChanged = true;
//   PaintWindowToCache(handler->SkinData, handler->HandledWnd, /*borderOnly=*/false);
//   BitBlt(dc, 0, 0, w, h, handler->SkinData->CacheBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TsCommonData;

// Repaints the cache of `skinData` for window `wnd` when its background changed, then clears the flag.
// The flag stays set when the face cannot be painted yet (the parent updating, no parent, the window's
// place unknown), so that the next paint tries again. With `borderOnly` and a skin that defines a border
// colour, the face is the window colour framed in it.
void PaintWindowToCache(TsCommonData* skinData, HWND wnd, bool borderOnly);

}  // namespace tk
