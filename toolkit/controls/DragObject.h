// Dragging a control with the mouse: the drag object and the manager that follows the mouse, asks the
// controls under it (OnDragOver) and drops on the one that accepts (OnDragDrop, then OnEndDrag). A dock
// client (DragKind dkDock) drags an outline instead, docks into the site that takes it or floats.
#pragma once

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TControl;

// What is being dragged; OnStartDrag may supply one of its own.
class TDragObject : public TObject {
  TK_CLASS(TDragObject)

  TDragObject() = default;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* value) { FControl = value; }
  // The cursor over a target that accepts (or not).
  virtual TCursor GetDragCursor(bool accepted, int x, int y);

 private:
  TControl* FControl = nullptr;  // borrowed
};

// The one drag of the program at a time, on the main thread.
namespace DragManager {
// Starts dragging `control`: at once, or when the mouse has moved `threshold` pixels (-1: the
// system's distance) with the left button down.
void Begin(TControl* control, bool immediate, int threshold);
// Starts dragging `control` as a dock client, whatever its DragKind (a docking manager's grabber).
void BeginDock(TControl* control, bool immediate, int threshold);
// Ends the drag: dropped on the accepting target under the mouse, or cancelled.
void End(bool drop);
// The control being dragged (or about to be); nil when none.
TControl* Source();
// A control is going: a drag of it, or over it, ends, and the references to it (TControlRef) are cleared.
void ControlDestroyed(TControl* control);
}  // namespace DragManager

}  // namespace tk
