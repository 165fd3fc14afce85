// Painting the skinned bars of a window: each bar off-screen into a 32-bit bitmap (track halves, arrows,
// thumb in their states over what lies behind the window) and copied in one blit; the size box likewise.
//   PaintScrollBars(wnd, nullptr, NoThumbOverride);   // into the window DC
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TsSkinManager;
class TskScrollBar;

// A thumb position argument that takes the thumb where the scroll information puts it.
inline constexpr int NoThumbOverride = -1;

// Both shown bars and the size box into `dc` (window coordinates; nil: the window DC), unless the
// window's skin data is updating or the window is not showing.
void PaintScrollBars(HWND wnd, HDC dc, int thumbPosOverride);
// One bar at `rect` (window coordinates) of `dc`, `pressedPart` drawn pressed, the thumb at
// `thumbPosOverride` (screen coordinate along the bar) unless NoThumbOverride.
void PaintScrollBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                    int thumbPosOverride);
void PaintHorzBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                  int thumbPosOverride);
void PaintVertBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                  int thumbPosOverride);

// State `state` of the glyph item `maskIndex` centred in `rect` of `bitmap`; nothing for an index that
// names no item or an item without a whole state image.
void DrawCenteredGlyph(TBitmap* bitmap, int maskIndex, int state, TsSkinManager* manager, const TRect& rect);

}  // namespace tk
