// TskScrollBar: the state of one standard scroll bar of a window whose bars the skin draws, and the bar's
// geometry as the painter, the hit test and the thumb drag all read it: the metrics, the thumb's length
// and place, the part under a point and whether the bar takes presses.
//   const TThumbGeometry thumb = GetThumbGeometry(bar, barRect);   // barRect: the bar's screen rectangle
//   switch (HitTestScrollBar(bar, wnd, barRect, x, y)) { case sbpThumb: ... }
#pragma once

#include <cstdint>

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TskScrollWnd;

// The parts of a bar, numbered as the scroll codes a press on them sends.
enum TskScrollPart : int {
  sbpNone = -1,
  sbpLineUp = SB_LINEUP,      // the first arrow (up or left)
  sbpLineDown = SB_LINEDOWN,  // the second arrow (down or right)
  sbpPageUp = SB_PAGEUP,      // the track before the thumb
  sbpPageDown = SB_PAGEDOWN,  // the track after the thumb
  sbpThumb = SB_THUMBTRACK,
};

// The shortest thumb a bar gets unless SetMinThumbSize says otherwise.
inline constexpr int DefaultMinThumbSize = 10;
// SCROLLINFO's fMask for everything a bar reads: SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS.
inline constexpr UINT ScrollInfoAll = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

class TskScrollBar : public TObject {
 public:
  TK_CLASS(TskScrollBar)

  std::uint16_t StateFlags = 0;  // 8 while the window's style shows the bar
  std::uint8_t Shown = 0;        // 1 while it is drawn (style, and room for it); multiplies its thickness
  SCROLLINFO Info{};             // as last read from the system, which keeps the position
  int ButtonLength = 0;          // arrow length along the bar; negative: that many system sizes
  int Thickness = 0;             // negative: that many system sizes
  std::uint16_t BarKind = SB_HORZ;
  int MinThumbSize = 0;
  TskScrollWnd* Owner = nullptr;  // borrowed: the handler that owns the bar

  // Reads the bar's scroll information from its owner's window into Info.
  void ReadInfo();
  bool Horizontal() const { return BarKind == SB_HORZ; }
};

// The bar's thickness (`which` non-zero) or its arrow length (`which` 0); `fromSkin` lets the skin's
// scroll buttons set the arrow length (painting only: hit tests and drags use the system's). 0 for nil.
int GetScrollBarMetric(const TskScrollBar* bar, int which, bool fromSkin);
// The thickness the bar takes from its window's client area: 0 while it is hidden, and for nil.
int ShownThickness(const TskScrollBar* bar);

// The thumb's length and its coordinate along the bar (screen, from `barRect`'s left or top).
struct TThumbGeometry {
  int Size = 0;
  int Pos = 0;
};
TThumbGeometry GetThumbGeometry(const TskScrollBar* bar, const TRect& barRect);

// The part of the bar at screen point (x, y), `barRect` the bar's screen rectangle; sbpNone outside it.
int HitTestScrollBar(const TskScrollBar* bar, HWND wnd, const TRect& barRect, int x, int y);

// The bar takes presses: the system does not mark it unavailable (or, without GetScrollBarInfo, the
// window's style shows it).
bool IsScrollBarEnabled(const TskScrollBar* bar);

}  // namespace tk
