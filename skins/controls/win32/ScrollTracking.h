// The mouse's business with the skinned scroll bars, shared by all scroll handlers (one mouse: one bar
// hovered, pressed or dragged at a time), the tracking timers, and the scroll message a press sends.
// Tests drive the timers by sending WM_TIMER with these identifiers.
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// SetTimer identifiers on the scrolled window, with their periods in milliseconds.
inline constexpr UINT_PTR ScrollHoverTimerId = 0xFFF2;   // the hovered part, every 20
inline constexpr UINT_PTR ScrollDelayTimerId = 0xFFFD;   // the first auto-repeat, once after 300
inline constexpr UINT_PTR ScrollRepeatTimerId = 0xFFFE;  // auto-repeat, every 55
inline constexpr UINT ScrollHoverInterval = 20;
inline constexpr UINT ScrollDelayInterval = 300;
inline constexpr UINT ScrollRepeatInterval = 55;

extern HWND ScrollActiveWnd;        // the window whose bars are hovered or pressed
extern int ScrollHoverBar;          // SB_HORZ, SB_VERT or -1
extern int ScrollHoverPart;         // TskScrollPart under the mouse
extern int ScrollLastHoverPart;     // ...at the previous hover tick
extern UINT_PTR ScrollHoverTimer;   // running hover timer, 0 none
extern TRect ScrollHoverRect;       // screen rectangle of the hovered bar
extern int ScrollPressedBar;        // bar of the current press, -1 none
extern int ScrollPressedPart;       // part the left button went down on
extern int ScrollPressedShown;      // the pressed part while the mouse is over it, else -1
extern UINT ScrollNotifyMsg;        // WM_HSCROLL or WM_VSCROLL for the press, 0 none
extern UINT_PTR ScrollRepeatTimer;  // running delay or repeat timer, 0 none
extern int ScrollLastTrackPos;      // position last sent during a thumb drag
extern int ThumbDragSize;           // thumb length at the start of a drag
extern int ThumbDragPos;            // ...its screen coordinate along the bar
extern TRect ThumbDragBounds;       // the bar's screen rectangle at the start of a drag
extern int ThumbDragOffset;         // mouse coordinate along the bar minus ThumbDragPos

// Everything above back to idle (no window, no bar, no timer); the timers themselves are not killed.
void ResetScrollTracking();

// Sends `msg` (WM_HSCROLL or WM_VSCROLL) with scroll code `code` and position `pos` to `wnd`, between the
// skin commands CmdScrollBefore and CmdScrollAfter. A window that answers CmdScrollBefore with 1 keeps its
// scroll information and gets the position in lParam; any other gets a thumb-track position stored as the
// bar's position first.
void SendScrollMessage(HWND wnd, UINT msg, int code, int pos);
// The thumb position of a WM_HSCROLL or WM_VSCROLL: its lParam where the sender put it there (see above),
// else the 16 bits of its wParam.
int ScrollMessagePosition(WPARAM wParam, LPARAM lParam);
// `pos` stored as the position of the window's bar `bar` (SB_HORZ or SB_VERT), without a redraw.
void StoreScrollPosition(HWND wnd, int bar, int pos);

}  // namespace tk
