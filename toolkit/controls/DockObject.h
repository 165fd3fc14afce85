// What docking moves about: the dock drag object (the client, the outline it would take and the site
// that takes it) and the record a docked client's own messages travel in to its host (CM_DOCKNOTIFICATION).
#pragma once

#include "toolkit/controls/DragObject.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TWinControl;

class TDragDockObject : public TDragObject {
  TK_CLASS(TDragDockObject)

  TDragDockObject() = default;
  explicit TDragDockObject(TControl* control) { SetControl(control); }

  // Where the client would go, in screen coordinates: the site's area under the mouse, or the floating
  // rectangle when no site takes it.
  TRect DockRect;
  // The site that takes the client; nil while it would float.
  TWinControl* DragTarget = nullptr;  // borrowed
  // A docked client beside which the client goes (nil: the site's own choice), and on which side.
  TControl* DropOnControl = nullptr;  // borrowed
  TAlign DropAlign = alNone;
  // The mouse in screen coordinates.
  TPoint DragPos;
  // The drag was cancelled (Escape, the right button, a lost capture).
  bool Cancelling = false;
  // The width of the outline's frame drawn while the mouse moves.
  int FrameWidth = 4;

  // The client would float: no site takes it.
  bool Floating() const { return DragTarget == nullptr; }
};

// LParam of CM_DOCKNOTIFICATION (WParam: the client): the message the client itself received.
struct TDockNotifyRec {
  UINT ClientMsg = 0;
  WPARAM MsgWParam = 0;
  LPARAM MsgLParam = 0;
};

}  // namespace tk
