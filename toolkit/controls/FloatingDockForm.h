// TFloatingDockForm: the small tool window a control that is not a form floats on. It is the control's
// dock site while it floats, shows its caption, drags its client by that caption, hides with it, and
// frees itself once its client has left.
#pragma once

#include "toolkit/controls/Form.h"

namespace tk {

class TFloatingDockForm : public TCustomForm {
  TK_CLASS(TFloatingDockForm)
  TK_MESSAGE_MAP

  // A host for `client` whose client area is `screenRect`; owned by the client's owner.
  static TFloatingDockForm* CreateFor(TControl* client, const TRect& screenRect);

  explicit TFloatingDockForm(TComponent* owner);
  // Moves and sizes the host so that its client area, where the client stands, is `screenRect`.
  void PlaceClientArea(const TRect& screenRect);

 protected:
  void DoAddDockClient(TControl* client, const TRect& screenRect) override;
  void DoRemoveDockClient(TControl* client) override;
  // The caption follows the client's; a client hidden hides the host.
  void CMDockNotification(TMessage& message);
  // The host hidden (its close box) hides the client: the client's Visible follows, and its Show
  // brings both back.
  void CMVisibleChanged(TMessage& message);
  // Dragging the caption drags the client, which docks where it is let go over a site.
  void WMNCLButtonDown(TMessage& message);
};

}  // namespace tk
