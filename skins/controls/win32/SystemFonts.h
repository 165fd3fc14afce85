// The system's non-client fonts as the skin handlers draw with them, and the font a handler's cache
// canvas draws a window's text in.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TCanvas;
class TControl;
class TskMainWnd;

// The fonts of the system's non-client metrics.
enum class TSystemFontKind {
  Caption = 1,   // title bars
  SmallCaption,  // tool windows' title bars
  Menu,
  Status,   // status bars and tooltips
  Message,  // message boxes
};

// A new font of that kind (the caller owns it); 0 when the system does not answer.
HFONT CreateSystemFont(TSystemFontKind kind);
// The canvas draws in the system font of that kind from now on; unchanged when there is none.
void SetCanvasSystemFont(TCanvas* canvas, TSystemFontKind kind);
// The handler's cache canvas draws in its window's font: the owner control's Font, else the font the
// window answers WM_GETFONT with, else the system's message font.
void SelectWindowFont(TskMainWnd* handler);
// The same into any canvas: `owner`'s Font, else the font `wnd` answers WM_GETFONT with, else the
// system's message font.
void SelectControlFont(TCanvas* canvas, TControl* owner, HWND wnd);

}  // namespace tk
