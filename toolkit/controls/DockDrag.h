// The dock half of a mouse drag: the outline on the screen, the site under the mouse that takes the
// client, and the dock or float at the release. The drag manager runs it for a dock client.
#pragma once

#include <memory>

#include "toolkit/controls/DockObject.h"

namespace tk {

class TDockDrag {
 public:
  // OnStartDock may supply the drag object; the drag owns it from here.
  explicit TDockDrag(TControl* client);
  ~TDockDrag();
  TDockDrag(const TDockDrag&) = delete;
  TDockDrag& operator=(const TDockDrag&) = delete;

  // The mouse is at `screen`: the site under it is asked and the outline follows.
  void Move(TPoint screen);
  // Docks into the site that took the client, or floats it at the outline; nothing when cancelled.
  // OnEndDock follows either way.
  void Finish(bool drop);
  TDragDockObject* Object() const { return FObject.get(); }

 private:
  TWinControl* FindSite(TPoint screen);
  void DrawOutline();

  std::unique_ptr<TDragDockObject> FObject;
  TWinControl* FSite = nullptr;  // borrowed: the site under the mouse that accepts
  bool FOutlineShown = false;
  TPoint FGrabOffset;  // the mouse within the client's rectangle when the drag began
};

}  // namespace tk
