// The dock half of a mouse drag: the outline on the screen, the site under the mouse that takes the
// client, and the dock or float at the release. The drag manager runs it for a dock client.
#pragma once

#include <memory>

#include "toolkit/controls/ControlRef.h"
#include "toolkit/controls/DockObject.h"

namespace tk {

class TDockDrag {
 public:
  // OnStartDock may supply the drag object; the drag owns it from here. The outline keeps the place
  // within the client where the mouse was pressed, `pressed` (screen).
  TDockDrag(TControl* client, TPoint pressed);
  ~TDockDrag();
  TDockDrag(const TDockDrag&) = delete;
  TDockDrag& operator=(const TDockDrag&) = delete;

  // The mouse is at `screen`: the site under it is asked and the outline follows.
  void Move(TPoint screen);
  // Docks into the site that took the client, or floats it at the outline; nothing when cancelled.
  // OnEndDock follows either way.
  void Finish(bool drop);
  TDragDockObject* Object() const { return FObject.get(); }
  // A handler freed the client: the dock is over, and nothing of it is done any more.
  bool Ended() const { return !FClient; }

 private:
  TWinControl* FindSite(TPoint screen);
  // The site under the mouse hears that the client left it.
  void LeaveSite(TPoint screen);
  void DockInto(TWinControl* site, TPoint screen);
  void ShowOutline(const TRect& rect);
  void HideOutline();

  std::unique_ptr<TDragDockObject> FObject;
  TControlPtr<TControl> FClient;
  TControlPtr<TWinControl> FSite;  // the site under the mouse that accepts
  // The outline as it stands on the screen: drawn by inverting, it is erased where it was drawn.
  bool FOutlineShown = false;
  TRect FOutline;
  int FOutlineWidth = 0;
  TPoint FGrabOffset;  // the mouse within the client's rectangle when it was pressed
};

}  // namespace tk
