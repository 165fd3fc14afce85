// What docking moves about: the dock drag object (the client, the outline it would take and the site
// that takes it), where a client docks from, and the record a docked client's own messages travel in to
// its host (CM_DOCKNOTIFICATION).
#pragma once

#include "toolkit/controls/ControlRef.h"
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

// Where a client stood before a dock, taken as the dock begins: a dock that fails midway puts the client
// back there (TWinControl::UndoDock).
struct TDockOrigin {
  explicit TDockOrigin(TControl* client);

  TControlPtr<TControl> Client;
  TControlPtr<TWinControl> Parent;  // nil: a top-level window, or no parent at all
  TControlPtr<TWinControl> Host;    // the site it was docked in; nil for none
  TRect Bounds;                     // in its parent
  TRect ScreenRect;
};

// What a site shows for a docked client's text (a tab, a grabber): one line, up to the first line break.
inline WideString DockCaption(const WideString& text) { return text.substr(0, text.find_first_of(u"\r\n")); }

// LParam of CM_DOCKNOTIFICATION (WParam: the client): the message the client itself received.
struct TDockNotifyRec {
  UINT ClientMsg = 0;
  WPARAM MsgWParam = 0;
  LPARAM MsgLParam = 0;
};

}  // namespace tk
