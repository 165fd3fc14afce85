// The skinned form's answers to the taskbar's thumbnail and live-preview requests: the system would take
// them from the window, which shows neither our frame nor, while minimised, anything at all.
//   case WM_DWMSENDICONICTHUMBNAIL: SetIconicThumbnail(wnd, provider, HIWORD(lParam), LOWORD(lParam));
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TsSkinProvider;

// A picture of the form fitted into width x height (keeping its aspect) handed to the taskbar; false
// below Windows 6, without the call, for an empty box or source, or when the call fails.
bool SetIconicThumbnail(HWND wnd, TsSkinProvider* provider, int width, int height);
// The form's full picture handed to the taskbar's live preview; false as for the thumbnail.
bool SetIconicLivePreview(HWND wnd, TsSkinProvider* provider);

}  // namespace tk
