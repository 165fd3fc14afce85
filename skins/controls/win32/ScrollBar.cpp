// The state of one skinned scroll bar and its geometry.
#include "skins/controls/win32/ScrollBar.h"

#include <algorithm>

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinManager.h"

namespace tk {

// Turns the system's scroll information into the pixel geometry of a bar. ReadInfo fills Info, and
// GetThumbGeometry computes from that copy without asking the system again, so a caller that needs
// current values reads first. The hit test builds on the thumb geometry and on the same arrow
// metric, which keeps the parts under the mouse in step with the thumb's place.
TK_IMPLEMENT_CLASS(TskScrollBar, TObject)

void TskScrollBar::ReadInfo() {
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = ScrollInfoAll;
  if (!Owner || !GetScrollInfo(Owner->HandledWnd, BarKind, &Info)) {
    // A window without the bar's information shows an empty range.
    Info.nMin = Info.nMax = Info.nPos = Info.nTrackPos = 0;
    Info.nPage = 0;
  }
}

namespace {

// The arrow length a skin sets with its scroll buttons' border masks (RESERVEDBOOLEAN on
// "SCROLLBTNLEFT"); 0 when it sets none.
int SkinArrowLength(const TskScrollBar* bar) {
  const TsSkinManager* manager = bar->Owner ? bar->Owner->SkinManager : nullptr;
  if (!manager)
    manager = bar->Owner && bar->Owner->SkinData ? bar->Owner->SkinData->GetSkinManager() : nullptr;
  if (!manager) return 0;
  const TsSkinModel& model = manager->Model();
  const int left = model.ConstIndexes.ScrollBtnLeft;
  // The left button's flag decides for both orientations; a vertical bar then takes its length
  // from the top button's mask.
  if (!model.IsValidSectionIndex(left) || !model.GeneralData()[size_t(left)].ReservedBoolean) return 0;
  const TsMaskData* leftMask = model.MaskOrNil(model.ConstIndexes.ScrollBtnLeftMask);
  if (!leftMask) return 0;
  if (bar->Horizontal()) return MaskStateWidth(*leftMask);
  const TsMaskData* topMask = model.MaskOrNil(model.ConstIndexes.ScrollBtnTopMask);
  return topMask ? MaskStateHeight(*topMask) : 0;
}

}  // namespace

int GetScrollBarMetric(const TskScrollBar* bar, int which, bool fromSkin) {
  if (!bar || (bar->BarKind != SB_HORZ && bar->BarKind != SB_VERT)) return 0;
  if (which != 0) {
    if (bar->Thickness >= 0) return bar->Thickness;
    return -bar->Thickness * GetSystemMetrics(bar->Horizontal() ? SM_CYHSCROLL : SM_CXVSCROLL);
  }
  if (bar->ButtonLength >= 0) return bar->ButtonLength;
  // With ButtonLength -1 and ScrollArrowWidth 20, a skin length of 15 gives 15 + 20 - 17 = 18.
  // Without a skin length the system size below applies.
  if (fromSkin)
    if (const int skinLength = SkinArrowLength(bar); skinLength > 0)
      return (skinLength + ScrollArrowWidth - 17) * -bar->ButtonLength;
  return -bar->ButtonLength * ScrollArrowWidth;
}

int ShownThickness(const TskScrollBar* bar) {
  return bar ? bar->Shown * GetScrollBarMetric(bar, 1, false) : 0;
}

namespace {

int BarStart(const TskScrollBar* bar, const TRect& r) { return bar->Horizontal() ? r.Left : r.Top; }
int BarLength(const TskScrollBar* bar, const TRect& r) {
  return bar->Horizontal() ? RectWidth(r) : RectHeight(r);
}

}  // namespace

TThumbGeometry GetThumbGeometry(const TskScrollBar* bar, const TRect& barRect) {
  TThumbGeometry g;
  if (!bar) return g;
  const SCROLLINFO& si = bar->Info;
  const int arrow = GetScrollBarMetric(bar, 0, /*fromSkin=*/false);
  const int track = BarLength(bar, barRect) - 2 * arrow;
  // nMax is itself a position, hence the + 1. Example: a 240-pixel bar starting at 0 with arrows
  // of 20 has a track of 200. For 0..99, page 25 and position 30, the thumb is 25 * 200 / 100 = 50
  // long, its offset is 30 * 150 / 75 = 60, and Pos is 80.
  const int range = si.nMax - si.nMin + 1;
  if (si.nPage == 0)
    g.Size = arrow;
  else if (range <= 0)
    g.Size = 0;
  else
    g.Size = std::max(MulDiv(int(si.nPage), track, range), bar->MinThumbSize);
  int offset = 0;
  if (range > 0) {
    // The system's MulDiv answers -1 for a zero divisor, which the clamp absorbs.
    offset = MulDiv(si.nPos - si.nMin, track - g.Size, range - std::max(1, int(si.nPage)));
    // The inner max keeps the upper bound from falling below 0 when MinThumbSize makes the thumb
    // longer than the track; std::clamp requires ordered bounds.
    offset = std::clamp(offset, 0, std::max(0, track - g.Size));
  }
  g.Pos = BarStart(bar, barRect) + arrow + offset;
  return g;
}

int HitTestScrollBar(const TskScrollBar* bar, HWND, const TRect& barRect, int x, int y) {
  if (!bar) return sbpNone;
  const bool horizontal = bar->Horizontal();
  const int along = horizontal ? x : y;
  const int across = horizontal ? y : x;
  const int acrossStart = horizontal ? barRect.Top : barRect.Left;
  const int acrossEnd = horizontal ? barRect.Bottom : barRect.Right;
  const int start = BarStart(bar, barRect);
  const int length = BarLength(bar, barRect);
  const int end = start + length;
  if (across < acrossStart || across >= acrossEnd || along < start || along >= end) return sbpNone;
  const int arrow = GetScrollBarMetric(bar, 0, /*fromSkin=*/false);
  // In a bar too short for both arrows each takes half: with length 30 and arrow 20, the first 15
  // pixels are line up and the last 15 line down.
  const int shownArrow = 2 * arrow < length ? arrow : length / 2;
  if (along < start + shownArrow) return sbpLineUp;
  if (along >= end - shownArrow) return sbpLineDown;
  const TThumbGeometry thumb = GetThumbGeometry(bar, barRect);
  // A thumb that fills the track leaves nothing to scroll, so the track takes no presses.
  if (thumb.Size >= length - 2 * arrow) return sbpNone;
  if (along >= thumb.Pos && along < thumb.Pos + thumb.Size) return sbpThumb;
  if (along < thumb.Pos) return sbpPageUp;
  if (along >= thumb.Pos + thumb.Size) return sbpPageDown;
  return sbpNone;
}

bool IsScrollBarEnabled(const TskScrollBar* bar) {
  if (!bar || !bar->Owner) return false;
  const HWND wnd = bar->Owner->HandledWnd;
  if (const auto getInfo = SkinBindings().GetScrollBarInfo) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    const LONG object = bar->BarKind == SB_HORZ   ? OBJID_HSCROLL
                        : bar->BarKind == SB_VERT ? OBJID_VSCROLL
                                                  : OBJID_CLIENT;
    if (!getInfo(wnd, object, &info)) return false;
    // Some systems mark only the two arrows of a bar disabled as a whole.
    const auto unavailable = [&](int i) { return (info.rgstate[i] & STATE_SYSTEM_UNAVAILABLE) != 0; };
    // State 0 is the bar as a whole, 1 and 5 its two arrows. One disabled arrow alone still leaves
    // the bar enabled.
    return !unavailable(0) && !(unavailable(1) && unavailable(5));
  }
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  return (style & (bar->Horizontal() ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

}  // namespace tk
