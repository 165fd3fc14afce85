// TDockZoneRow: the docking manager of a dock site that uses one. Its clients stand side by side in one
// row of zones, each under a grabber (a caption strip with a close button); pressing a grabber and
// dragging undocks its client, the close button hides it.
#pragma once

#include <vector>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TControl;
class TWinControl;

class TDockZoneRow {
 public:
  // The height of a grabber strip.
  static constexpr int kGrabberSize = 18;

  explicit TDockZoneRow(TWinControl* site);
  virtual ~TDockZoneRow();
  TDockZoneRow(const TDockZoneRow&) = delete;
  TDockZoneRow& operator=(const TDockZoneRow&) = delete;

  // Takes `client` into a zone of its own: before `dropControl` for alLeft or alTop, else after it
  // (nil: at the end, or at the start for alLeft and alTop). A client in a zone already moves there.
  virtual void InsertControl(TControl* client, TAlign insertAt, TControl* dropControl);
  virtual void RemoveControl(TControl* client);
  // The zones of the visible clients stand in `area` (client coordinates of the site). They are laid out
  // when the program next handles its messages, once for all the changes made before: docking n clients
  // one by one moves each client once, not n times.
  virtual void ResetBounds(const TRect& area);
  // A client came, went, showed or hid: the zones are laid out again, as above.
  void RequestLayout();
  // Draws the grabbers into the site's `dc`.
  virtual void PaintSite(HDC dc);
  // A mouse message of the site's client area; true when a grabber took it.
  virtual bool MouseMessage(TMessage& message);

  // The zone of `client` (its grabber and the client below it); empty for none.
  TRect ZoneRect(TControl* client) const;
  TRect GrabberRect(TControl* client) const;
  TRect CloseButtonRect(TControl* client) const;
  // The client whose grabber holds `pos`; nil for none.
  TControl* GrabberAt(const TPoint& pos) const;

 private:
  struct TZone {
    TControl* Client;  // borrowed: the site's dock client
    TRect Rect;
  };
  const TZone* ZoneOf(TControl* client) const;
  // Where the client of `zone` stands: below its grabber.
  static TRect ClientPlace(const TRect& zone);
  void LayOut();
  void WndProc(TMessage& message);

  TWinControl* FSite;  // borrowed: the site owns this manager
  std::vector<TZone> FZones;
  TRect FArea;
  bool FLayingOut = false;
  bool FLayoutDue = false;     // the zones changed since they were laid out
  bool FLayoutPosted = false;  // CM_DOCKLAYOUT is on its way to FWindow
  HWND FWindow = nullptr;      // receives CM_DOCKLAYOUT
};

}  // namespace tk
