// The item resizer's handles, hit test and drag arithmetic.
#include "richtext/editing/ItemResizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "richtext/layout/DrawLines.h"
#include "richtext/layout/ViewerTypes.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

namespace {

// Handles are 6 pixels square; a point within this distance of a handle's centre is on it.
constexpr Longint kHandleReach = 3;
// Below this width or height the handles go outside the item, so that they do not cover it.
constexpr Longint kSmallItem = 12;

// One row of the handle table. The base picks a point on the item's edge, and the inside offset
// leads from there to the handle's centre, 3 pixels towards the middle of the item. GetHandlePoint
// negates the offset to put the handle outside.
struct THandleInfo {
  int BaseX, BaseY;  // multiples of half the width and height: 0, 1 (middle) or 2
  Longint InsideX, InsideY;
  TCursor Cursor;
};

// The row index is the handle number. IsCornerHandle relies on rows 0 to 3 being the corners, and
// the side tables in DragTo use the same order, so moving a row means changing them too.
constexpr THandleInfo kHandles[TRPItemResizer::HandleCount] = {
    {0, 0, +3, +3, rpcrSizeNWSE},  // top left
    {2, 0, -3, +3, rpcrSizeNESW},  // top right
    {2, 2, -3, -3, rpcrSizeNWSE},  // bottom right
    {0, 2, +3, -3, rpcrSizeNESW},  // bottom left
    {1, 0, 0, +3, rpcrSizeNS},     // top middle
    {2, 1, -3, 0, rpcrSizeWE},     // right middle
    {1, 2, 0, -3, rpcrSizeNS},     // bottom middle
    {0, 1, +3, 0, rpcrSizeWE},     // left middle
};

// Integer halving drops the odd pixel: a size of 101 gives 0, 50 or 101.
Longint Scaled(int multiple, Longint size) { return multiple == 0 ? 0 : multiple == 1 ? size / 2 : size; }

}  // namespace

TRPItemResizer::TRPItemResizer(const TRPDrawLineInfo& drawItem, int drawItemNo, const TCustomRPItemInfo& item)
    : FPlace{drawItem.Left, drawItem.Top, drawItem.Right(), drawItem.Bottom()},
      FDrawItemNo(drawItemNo),
      FItemNo(drawItem.ItemNo),
      FWidth(drawItem.Width),
      FHeight(drawItem.Height) {
  // An item of another class leaves FSpacing at 0, and KeepRatio then works on the whole
  // rectangle.
  if (const auto* rect = dynamic_cast<const TRPRectItemInfo*>(&item)) FSpacing = rect->Spacing;
}

TPoint TRPItemResizer::GetHandleBase(int handle) const {
  const THandleInfo& h = kHandles[handle];
  return {Scaled(h.BaseX, FWidth), Scaled(h.BaseY, FHeight)};
}

// For a 100 by 40 item handle 2 has its base at (100, 40) and its centre at (97, 37) inside or
// (103, 43) outside. One small dimension is enough to move all handles outside.
TPoint TRPItemResizer::GetHandlePoint(int handle) const {
  const THandleInfo& h = kHandles[handle];
  const bool outside = HandlesOutside || FWidth < kSmallItem || FHeight < kSmallItem;
  const Longint sign = outside ? -1 : 1;
  const TPoint base = GetHandleBase(handle);
  return {base.X + sign * h.InsideX, base.Y + sign * h.InsideY};
}

TCursor TRPItemResizer::GetHandleCursor(int handle) {
  // Only this method accepts a number outside the table; the others index it directly and need 0
  // to 7.
  if (handle < 0 || handle >= HandleCount) return 0;
  return kHandles[handle].Cursor;
}

bool TRPItemResizer::HitTest(Longint x, Longint y, int& handle, Longint vScroll, Longint hScroll) const {
  // Client coordinates become relative to the item's corner, the system GetHandlePoint answers in.
  const Longint dx = x + hScroll - FPlace.Left;
  const Longint dy = y + vScroll - FPlace.Top;
  // Where handles overlap the lower number wins, so a corner goes before a middle. On a 12 by 12
  // item the top handles sit at x 3, 6 and 9, and the point (5, 3) takes the top left one. On a
  // miss handle is not written.
  for (int i = 0; i < HandleCount; ++i) {
    const TPoint p = GetHandlePoint(i);
    if (std::abs(dx - p.X) <= kHandleReach && std::abs(dy - p.Y) <= kHandleReach) {
      handle = i;
      return true;
    }
  }
  return false;
}

bool TRPItemResizer::StartDrag(Longint x, Longint y, Longint vScroll, Longint hScroll) {
  int handle;
  if (!HitTest(x, y, handle, vScroll, hScroll)) return false;
  FDragging = true;
  FCancelled = false;
  FHandle = handle;
  const TPoint base = GetHandleBase(handle);
  // The grab offset is taken from the base on the edge, not from the drawn centre, so a press
  // without movement changes nothing. With Left 20, width 100 and no scrolling, a press on handle
  // 5 at x 118 stores -2, and DragTo at 118 gets 118 + 2 - 20 = 100 again.
  FGrab = {x + hScroll - FPlace.Left - base.X, y + vScroll - FPlace.Top - base.Y};
  FDragRect = {0, 0, PlaceWidth(), PlaceHeight()};
  return true;
}

bool TRPItemResizer::GetContentSize(Longint& width, Longint& height, Longint& spacing) const {
  spacing = FSpacing;
  width = PlaceWidth() - 2 * spacing;
  height = PlaceHeight() - 2 * spacing;
  // KeepRatio divides by both sizes, so a content below 1 pixel makes it leave the rectangle
  // alone.
  return width >= 1 && height >= 1;
}

// The larger of the two scales wins and the other dimension grows to match it. Content of 100 by
// 50 without spacing, dragged to 150 by 60, has scales 1.5 and 1.2, so the height becomes 75.
void TRPItemResizer::KeepRatio(bool symmetric, bool topMoved, bool leftMoved) {
  Longint iw, ih, s;
  if (!GetContentSize(iw, ih, s)) return;
  TRect& r = FDragRect;
  // The ratio is that of the content: the border spacing keeps its size whatever the scale.
  const double rx = std::max<Longint>(r.Right - r.Left - 2 * s, 0) / static_cast<double>(iw);
  const double ry = std::max<Longint>(r.Bottom - r.Top - 2 * s, 0) / static_cast<double>(ih);
  if (rx > ry) {
    const Longint h = static_cast<Longint>(std::lrint(rx * ih)) + 2 * s;  // halves to even
    const Longint t = h - (r.Bottom - r.Top);
    if (symmetric) {
      // Both sides take half, which keeps the centre in place; an odd t of 15 adds 7 above and 7
      // below.
      r.Top -= t / 2;
      r.Bottom += t / 2;
    } else if (topMoved) {
      // The bottom is the fixed side when a top handle is dragged, so the growth goes upwards.
      r.Top -= t;
    } else {
      r.Bottom = r.Top + h;
    }
  } else {
    const Longint w = static_cast<Longint>(std::lrint(ry * iw)) + 2 * s;
    const Longint t = w - (r.Right - r.Left);
    if (symmetric) {
      r.Left -= t / 2;
      r.Right += t / 2;
    } else if (leftMoved) {
      r.Left -= t;
    } else {
      r.Right = r.Left + w;
    }
  }
}

void TRPItemResizer::DragTo(Word shift, Longint x, Longint y, Longint vScroll, Longint hScroll) {
  if (!FDragging) return;
  // Each call starts again from the original place, so pressing or releasing a key in the middle
  // of a drag takes effect without leftovers from earlier calls.
  FDragRect = {0, 0, PlaceWidth(), PlaceHeight()};
  const Longint px = x + hScroll - FGrab.X - FPlace.Left;
  const Longint py = y + vScroll - FGrab.Y - FPlace.Top;
  // Indexed by handle number: a corner moves two sides, a middle handle one.
  static constexpr bool kLeft[] = {true, false, false, true, false, false, false, true};
  static constexpr bool kTop[] = {true, true, false, false, true, false, false, false};
  static constexpr bool kRight[] = {false, true, true, false, false, true, false, false};
  static constexpr bool kBottom[] = {false, false, true, true, false, false, true, false};
  const bool left = kLeft[FHandle], top = kTop[FHandle], right = kRight[FHandle], bottom = kBottom[FHandle];
  TRect& r = FDragRect;
  if (left) r.Left = px;
  if (right) r.Right = px;
  if (top) r.Top = py;
  if (bottom) r.Bottom = py;
  // Never narrower or lower than 2 pixels: the moving side stops.
  auto keepMinimum = [&] {
    if (r.Left >= r.Right - 1) {
      if (left) r.Left = r.Right - 2;
      if (right) r.Right = r.Left + 2;
    }
    if (r.Top >= r.Bottom - 1) {
      if (top) r.Top = r.Bottom - 2;
      if (bottom) r.Bottom = r.Top + 2;
    }
  };
  keepMinimum();
  const bool symmetric = shift & rpmsCtrl;
  if (symmetric) {
    const Longint w = PlaceWidth(), h = PlaceHeight();
    // The opposite side mirrors the move about the centre: with a width of 100, the right side
    // dragged to 120 puts the left at -20, and the width becomes 140.
    if (left) r.Right = w - r.Left;
    if (top) r.Bottom = h - r.Top;
    if (right) r.Left = w - r.Right;
    if (bottom) r.Top = h - r.Bottom;
    // A side dragged past the centre would turn the mirrored rectangle inside out.
    keepMinimum();
  }
  // Corners keep the ratio without any key. This runs last because it works from the sides as the
  // minimum and the mirroring left them.
  if (IsCornerHandle(FHandle) || (shift & rpmsShift)) KeepRatio(symmetric, top, left);
}

void TRPItemResizer::EndDrag() {
  if (!FCancelled) {
    // Only the size is taken over; FPlace stays where it was, even when the left or top side
    // moved.
    FWidth = FDragRect.Right - FDragRect.Left;
    FHeight = FDragRect.Bottom - FDragRect.Top;
  }
  FDragging = FCancelled = false;
}

void TRPItemResizer::CancelDrag() {
  FDragging = false;
  // The flag outlives the drag so that a following EndDrag leaves the size alone; EndDrag then
  // clears it.
  FCancelled = true;
}

}  // namespace tk
