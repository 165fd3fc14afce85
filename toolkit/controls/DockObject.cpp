// The dock drag object's class information, and the place a client docks from.
#include "toolkit/controls/DockObject.h"

#include "toolkit/controls/WinControl.h"

namespace tk {

TK_IMPLEMENT_CLASS(TDragDockObject, TDragObject)

TDockOrigin::TDockOrigin(TControl* client)
    : Client(client), Parent(client->Parent()), Host(client->HostDockSite()), Bounds(client->BoundsRect()) {
  ScreenRect = Bounds;
  if (client->Parent())
    MapWindowPoints(client->Parent()->Handle(), nullptr, reinterpret_cast<POINT*>(&ScreenRect), 2);
}

}  // namespace tk
