// TRPItemResizer, the eight handles an editor shows around its one selected resizable item (a picture, a
// hosted control): which handle lies under the mouse and which cursor it wants, and the drag rectangle
// that follows a dragged handle with a minimum size, proportional and symmetric modes.
#pragma once

#include "richtext/model/TextStyle.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TCustomRPItemInfo;
class TRPDrawLineInfo;

// The cursors of the handles and of a running drag (the toolkit's cursor numbers).
constexpr TCursor rpcrSizeNESW = -6;
constexpr TCursor rpcrSizeNS = -7;
constexpr TCursor rpcrSizeNWSE = -8;
constexpr TCursor rpcrSizeWE = -9;
constexpr TCursor rpcrCross = -3;

class TRPItemResizer {
 public:
  // Handles 0-3 are the corners (top left, top right, bottom right, bottom left), 4-7 the middles of the
  // top, right, bottom and left sides.
  static constexpr int HandleCount = 8;

  // Takes the draw item's place and the item's border spacing as they are now and keeps no pointer into
  // the document: formatting frees draw items, so the editing document drops the resizer before it
  // does and makes a new one from the new draw items after.
  TRPItemResizer(const TRPDrawLineInfo& drawItem, int drawItemNo, const TCustomRPItemInfo& item);

  // Handles drawn over the item, and the dotted drag rectangle (drawn again, it disappears). Only the
  // Windows build paints.
  void PaintHandles(TCanvas* canvas, Longint hScroll, Longint vScroll) const;
  void DrawDragRect(TCanvas* canvas, Longint hScroll, Longint vScroll) const;

  // Client points with the scroll offsets; handle is the first one within 3 pixels of the point.
  bool HitTest(Longint x, Longint y, int& handle, Longint vScroll, Longint hScroll) const;
  static TCursor GetHandleCursor(int handle);
  static bool IsCornerHandle(int handle) { return handle >= 0 && handle <= 3; }
  // The press that starts a drag: false when it misses the handles.
  bool StartDrag(Longint x, Longint y, Longint vScroll, Longint hScroll);
  // shift holds the viewer's mouse shift bits (rpmsShift keeps the ratio, rpmsCtrl resizes symmetrically).
  void DragTo(Word shift, Longint x, Longint y, Longint vScroll, Longint hScroll);
  // Takes the drag rectangle's size unless the drag was cancelled.
  void EndDrag();
  void CancelDrag();

  // The handle's point, where it is drawn and hit (relative to the draw item's top-left corner).
  TPoint GetHandlePoint(int handle) const;

  // The draw item's rectangle in document coordinates, as it was when the resizer was made.
  const TRect& Place() const { return FPlace; }
  int DrawItemNo() const { return FDrawItemNo; }
  int ItemNo() const { return FItemNo; }
  Longint Width() const { return FWidth; }
  Longint Height() const { return FHeight; }
  bool Dragging() const { return FDragging; }
  bool Cancelled() const { return FCancelled; }
  int DraggedHandle() const { return FHandle; }
  // Relative to the draw item's top-left corner.
  const TRect& DragRect() const { return FDragRect; }
  // Live-resize items (animated pictures, controls) draw their handles outside the item.
  bool HandlesOutside = false;

 private:
  Longint PlaceWidth() const { return FPlace.Right - FPlace.Left; }
  Longint PlaceHeight() const { return FPlace.Bottom - FPlace.Top; }
  TPoint GetHandleBase(int handle) const;
  // The item's own size without its border spacing; false when there is none to keep a ratio to.
  bool GetContentSize(Longint& width, Longint& height, Longint& spacing) const;
  void KeepRatio(bool symmetric, bool topMoved, bool leftMoved);

  TRect FPlace{};
  Longint FSpacing = 0;
  int FDrawItemNo = -1;
  int FItemNo = -1;
  Longint FWidth = 0, FHeight = 0;
  bool FDragging = false;
  bool FCancelled = false;
  int FHandle = 0;
  TPoint FGrab{};
  TRect FDragRect{};
};

}  // namespace tk
