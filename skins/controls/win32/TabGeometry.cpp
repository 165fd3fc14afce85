// The tab control's geometry as the skin draws it.
#include "skins/controls/win32/TabGeometry.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace tk {

// Turns a tab control's window style and system rectangles into section names, drawn tab shapes, a
// split into frame and strip, row numbers and turned fonts. TabPositionOf and TabKindOf decode the
// style, and the section lookups and SkinnedTabRect build on them; the other functions work from a
// position, font or angle the caller passes. Nothing here keeps state or asks a window, so the
// functions can be called in any order.
TTabPosition TabPositionOf(DWORD style) {
  // TCS_RIGHT and TCS_BOTTOM are the same bit, so TCS_VERTICAL must be tested first to tell which
  // one is meant.
  if (style & TCS_VERTICAL) return style & TCS_RIGHT ? TTabPosition::Right : TTabPosition::Left;
  return style & TCS_BOTTOM ? TTabPosition::Bottom : TTabPosition::Top;
}

TTabKind TabKindOf(DWORD style) {
  if (style & TCS_FLATBUTTONS) return TTabKind::FlatButtons;
  return style & TCS_BUTTONS ? TTabKind::Buttons : TTabKind::Tabs;
}

AnsiString TabFrameSection(DWORD style, bool hasTabs, const AnsiString& ownSection) {
  if (!hasTabs) return "CHECKBOX";
  if (!ownSection.empty() && ownSection != "PAGECONTROL") return ownSection;
  // Indexed by TTabPosition: the entries must keep the enum's order Top, Bottom, Left, Right.
  static const char* const kFrames[] = {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT",
                                        "PAGECONTROLRIGHT"};
  return kFrames[int(TabPositionOf(style))];
}

AnsiString TabSection(DWORD style) {
  switch (TabKindOf(style)) {
    case TTabKind::Buttons:
      return "BUTTON";
    case TTabKind::FlatButtons:
      return "TOOLBUTTON";
    case TTabKind::Tabs:
      break;
  }
  static const char* const kTabs[] = {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"};
  return kTabs[int(TabPositionOf(style))];
}

// A top tab of {2, 2, 52, 20} becomes {0, 0, 54, 22} when active and {2, 2, 51, 24} when inactive.
// The inactive one reaches further down, and DrawTab cuts it off at the page frame.
TRect SkinnedTabRect(TRect r, DWORD style, bool active) {
  if (TabKindOf(style) != TTabKind::Tabs || IsRectEmpty(r)) return r;
  const int a = active ? 1 : 0;
  if (active) {
    r.Bottom -= 1;
  } else {
    r.Bottom += 3;
    r.Right -= 1;
  }
  switch (TabPositionOf(style)) {
    case TTabPosition::Top:
      InflateRect(r, 2 * a, 2 * a);
      r.Bottom += 1;
      break;
    case TTabPosition::Bottom:
      InflateRect(r, 2 * a, a);
      r.Top -= 2;
      // The -3 takes back the 3 added above, so an inactive bottom tab keeps the system's lower
      // edge.
      r.Bottom += active ? 1 : -3;
      break;
    case TTabPosition::Left:
      InflateRect(r, 0, 1);
      r.Right += 2;
      if (active) {
        InflateRect(r, 1, 1);
      } else {
        r.Bottom -= 4;
        r.Right += 2;
      }
      break;
    case TTabPosition::Right:
      InflateRect(r, 1, 0);
      OffsetRect(r, -1, -1);
      if (active) {
        InflateRect(r, 1, 1);
        r.Bottom += 3;
      } else {
        r.Bottom -= 2;
      }
      break;
  }
  return r;
}

TTabSplit SplitAtTabs(const TRect& window, const TRect& page, TTabPosition position) {
  TTabSplit split{window, window};
  switch (position) {
    case TTabPosition::Top:
      split.Frame.Top = split.Strip.Bottom = page.Top - 4;
      break;
    case TTabPosition::Bottom:
      split.Frame.Bottom = split.Strip.Top = page.Bottom + 2;
      break;
    case TTabPosition::Left:
      split.Frame.Left = split.Strip.Right = page.Left - 1;
      break;
    case TTabPosition::Right:
      split.Frame.Right = split.Strip.Left = page.Right + 1;
      break;
  }
  return split;
}

// The half tab size added before the division absorbs small offsets: with top tabs 20 high,
// bottoms of 22 and 42 give rows 1 and 2. Right and bottom strips begin at the pages, so their
// count is subtracted from `rows`.
int TabRow(const TRect& tab, TTabPosition position, TSize tabSize, const TRect& strip, int rows) {
  if (rows < 2) return 1;
  const int tw = tabSize.cx, th = tabSize.cy;
  const bool across = position == TTabPosition::Left || position == TTabPosition::Right;
  // A control that reports tabs of no extent has no rows to tell apart.
  if ((across ? tw : th) <= 0) return 1;
  int row = 1;
  switch (position) {
    case TTabPosition::Top:
      row = (th / 2 + tab.Bottom) / th;
      break;
    case TTabPosition::Left:
      row = (tw / 2 + tab.Right) / tw;
      break;
    case TTabPosition::Right:
      row = rows - (tab.Right + tw / 2 - strip.Left) / tw + 1;
      break;
    case TTabPosition::Bottom:
      row = rows - (tab.Bottom + th / 2 - strip.Top) / th + 1;
      break;
  }
  return std::clamp(row, 1, rows);
}

LOGFONTW TurnedTabFont(const LOGFONTW& font, int escapement) {
  LOGFONTW turned{};
  turned.lfHeight = font.lfHeight;
  turned.lfCharSet = font.lfCharSet;
  turned.lfItalic = font.lfItalic;
  turned.lfUnderline = font.lfUnderline;
  turned.lfStrikeOut = font.lfStrikeOut;
  turned.lfWeight = FW_NORMAL;
  turned.lfEscapement = turned.lfOrientation = escapement;
  // A bitmap face cannot turn: its outline twin stands in.
  const wchar_t* face = std::wcscmp(font.lfFaceName, L"MS Sans Serif") == 0 ? L"Arial" : font.lfFaceName;
  // At most LF_FACESIZE - 1 characters are copied, so the zeroed last one still ends the name.
  std::wcsncpy(turned.lfFaceName, face, LF_FACESIZE - 1);
  return turned;
}

int TabTextEscapement(TTabPosition position) {
  switch (position) {
    case TTabPosition::Left:
      // The same direction as +900: the text reads from bottom to top.
      return -2700;
    case TTabPosition::Right:
      return -900;
    default:
      return 0;
  }
}

}  // namespace tk
