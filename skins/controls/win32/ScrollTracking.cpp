// The mouse's business with the skinned scroll bars, and the scroll message a press sends.
#include "skins/controls/win32/ScrollTracking.h"

#include <algorithm>

#include "skins/controls/win32/ScrollBar.h"
#include "skins/core/win32/SkinCommands.h"

namespace tk {

// Keeps the hover, press and thumb-drag state in globals and sends scroll messages to a window.
// SendScrollMessage and ScrollMessagePosition are two ends of one convention: a nonzero lParam
// carries the full position, otherwise the high word of wParam does.
HWND ScrollActiveWnd = nullptr;
int ScrollHoverBar = -1;
int ScrollHoverPart = sbpNone;
int ScrollLastHoverPart = sbpNone;
UINT_PTR ScrollHoverTimer = 0;
TRect ScrollHoverRect{};
int ScrollPressedBar = -1;
int ScrollPressedPart = sbpNone;
int ScrollPressedShown = sbpNone;
UINT ScrollNotifyMsg = 0;
UINT_PTR ScrollRepeatTimer = 0;
int ScrollLastTrackPos = -1;
int ThumbDragSize = 0;
int ThumbDragPos = 0;
TRect ThumbDragBounds{};
int ThumbDragOffset = 0;

void ResetScrollTracking() {
  ScrollActiveWnd = nullptr;
  ScrollHoverBar = -1;
  ScrollHoverPart = ScrollLastHoverPart = sbpNone;
  ScrollHoverTimer = 0;
  ScrollHoverRect = TRect();
  ScrollPressedBar = -1;
  ScrollPressedPart = ScrollPressedShown = sbpNone;
  ScrollNotifyMsg = 0;
  ScrollRepeatTimer = 0;
  ScrollLastTrackPos = -1;
  ThumbDragSize = ThumbDragPos = ThumbDragOffset = 0;
  ThumbDragBounds = TRect();
}

// Position 0 reads as 0 either way, since the high word is 0 too.
int ScrollMessagePosition(WPARAM wParam, LPARAM lParam) { return lParam ? int(lParam) : int(HIWORD(wParam)); }

void StoreScrollPosition(HWND wnd, int bar, int pos) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // Position only, so the bar's range and page size stay untouched.
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(wnd, bar, &si, FALSE);
}

void SendScrollMessage(HWND wnd, UINT msg, int code, int pos) {
  const LPARAM codeAndMsg = LPARAM(MAKELONG(Word(code), Word(msg)));
  LPARAM lParam = 0;
  if (SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdScrollBefore), codeAndMsg) == 1) {
    lParam = pos;
  } else if (code == SB_THUMBTRACK) {
    // Lets a window that asks for its scroll information during a drag read a position wider than
    // 16 bits.
    StoreScrollPosition(wnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, pos);
  }
  // Capped, not wrapped: 70000 goes out as 65535 in wParam, while lParam, where used, keeps 70000.
  SendMessageW(wnd, msg, MAKEWPARAM(Word(code), Word(std::min(pos, 0xFFFF))), lParam);
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdScrollAfter), codeAndMsg);
}

}  // namespace tk
