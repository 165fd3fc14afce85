// Where a skinned tab control draws: its tab position and kind read from the window style, the sections
// of its frame and its tabs, a tab's rectangle as the skin draws it, and the row a tab lies in. Pure
// computations; the tab handler asks the window for the rectangles they start from.
//   const TTabPosition pos = TabPositionOf(style);
//   TRect r = SkinnedTabRect(systemRect, style, /*active=*/true);
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

enum class TTabPosition { Top, Bottom, Left, Right };
enum class TTabKind { Tabs, Buttons, FlatButtons };

TTabPosition TabPositionOf(DWORD style);
TTabKind TabKindOf(DWORD style);
// The frame's section: "CHECKBOX" without tabs; a section of the control's own other than "PAGECONTROL"
// stays; else "PAGECONTROL" of the tab position.
AnsiString TabFrameSection(DWORD style, bool hasTabs, const AnsiString& ownSection);
// The tabs' section: "BUTTON" or "TOOLBUTTON" for button kinds, else "TABTOP" of the tab position.
AnsiString TabSection(DWORD style);
// The rectangle the system gives a tab, grown or shrunk to the shape the skin draws it in: an active tab
// overlaps the page frame and its neighbours. Button kinds and empty rectangles stay.
TRect SkinnedTabRect(TRect r, DWORD style, bool active);
// The window `window` cut where the tabs meet the pages (`page`, the display area): the page frame keeps
// the pages' side, the tab strip the tabs' side.
struct TTabSplit {
  TRect Frame, Strip;
};
TTabSplit SplitAtTabs(const TRect& window, const TRect& page, TTabPosition position);
// The row (1 farthest from the pages) of a tab of the system's rectangle `tab` in a control of `rows` rows
// whose tabs measure `tabSize` and whose tab strip is `strip`; 1 with fewer than two rows or a tab size
// of 0 along the rows' direction, and never outside 1 .. rows.
int TabRow(const TRect& tab, TTabPosition position, TSize tabSize, const TRect& strip, int rows);

// The font a tab text on a side of the control is written in: the control's turned by `escapement`
// (tenths of a degree), normal weight, "Arial" for the old "MS Sans Serif", which cannot turn.
LOGFONTW TurnedTabFont(const LOGFONTW& font, int escapement);
// The escapement of tab texts: -2700 on the left, -900 on the right, 0 on top and bottom.
int TabTextEscapement(TTabPosition position);

}  // namespace tk
