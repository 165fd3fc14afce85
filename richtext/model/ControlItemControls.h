// The window toolkit's side of hosted-control items: the Windows build moves, shows, sizes and focuses the
// control; the portable build has no window controls, so there a hosted component has no size and these
// do nothing.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TComponent;
class TObject;

Longint HostedControlWidth(const TComponent* control);
Longint HostedControlHeight(const TComponent* control);
void SetHostedControlWidth(TComponent* control, Longint width);
// Width and height, keeping the control's left and top.
void SetHostedControlSize(TComponent* control, Longint width, Longint height);
// Hides the control and makes parent (a window control, or nil for none) its parent.
void HideHostedControl(TComponent* control, TObject* parent);
// Makes parent (or none) the control's parent, leaving its visibility alone.
void SetHostedControlParent(TComponent* control, TObject* parent);
// Shows or hides a control that has a parent.
void ShowHostedControl(TComponent* control, bool visible);
// Left := left, Tag := documentY (the viewer's scrolling keeps it); with applyTop its Top follows Tag.
void PlaceHostedControl(TComponent* control, Longint left, Longint documentY, bool applyTop, bool visible);
// A window control with TabStop set that can take the focus now.
bool HostedControlIsFocusable(const TComponent* control);
// Focuses a window control.
void FocusHostedControl(TComponent* control);

}  // namespace tk
