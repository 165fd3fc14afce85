// Walks over control trees and window trees: a message passed down to every control, to a window's
// direct children; the form, frame or top window something lies in; whether a control is ready to be
// painted; the room aligned children take; a control placed after another; and the small geometry and
// text-flag lookups the skinned windows share.
//   TMessage message{SkinCommandMessage, SkinCommandParam(CmdRefresh), 0, 0};
//   BroadcastToControls(form, message);
#pragma once

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TComponent;
class TControl;
class TCustomForm;
class TCustomFrame;
class TWinControl;

// Set by the application to keep BroadcastToControls out of a windowed child's subtree: answering true
// for a child leaves it and its children out. Nil: every subtree is walked.
using TBroadcastFilter = bool (*)(TControl* control);
extern TBroadcastFilter BroadcastFilter;

// Passes the message to every child of `control`, in child order: a graphic child, or a windowed one
// without a window, through Perform; a skinned windowed child (CmdIsHandled) through its window, its
// handler passing it on; any other windowed child's own children in turn. A child being destroyed ends
// the walk; children added or removed by a receiver are seen, the count being read again every round.
void BroadcastToControls(TWinControl* control, const TMessage& message);
// Sends the message to each window whose parent is `wnd` (not their children).
void SendToDirectChildWindows(HWND wnd, const TMessage& message);

// The first form (frame) among the component and its owners; nil when none.
TCustomForm* GetOwnerForm(TComponent* component);
TCustomFrame* GetOwnerFrame(TComponent* component);
// The window at the top of `wnd`'s parents (`wnd` itself when it has none).
HWND GetRootWindow(HWND wnd);

// The control can be painted and asked: it has a parent, a window when it is windowed, and is neither
// being made, read, loaded nor destroyed.
bool ControlIsReady(TControl* control);
// The room the visible children of `control` aligned to `align` take: their heights for alTop and
// alBottom, their widths for alLeft and alRight, 0 for other aligns. Graphic children count only with
// `withGraphic`.
int SumAlignedSizes(TWinControl* control, TAlign align, bool withGraphic);
// Moves `control` to just after `target` in their parent's child order; nothing when `target` is not a
// sibling.
void PlaceAfterControl(TControl* control, TControl* target);

// The mouse pointer on the screen.
TPoint GetMousePos();
// The client area of `wnd` in the coordinates of its window rectangle.
TRect GetClientRectInWindow(HWND wnd);
// The window rectangle of `wnd` on the screen, and its size.
TRect WindowRectOf(HWND wnd);
TSize WindowSizeOf(HWND wnd);
// The client area of `wnd` in its own coordinates (its top-left at 0, 0), and its size.
TRect ClientRectOf(HWND wnd);
TSize ClientSizeOf(HWND wnd);
// The DrawText flags of a caption aligned `alignment` in `control`: the alignment's flag, vertically
// centred with tabs expanded, mirrored and read as the control's bidi mode says.
int AlignmentToTextFlags(const TControl* control, TAlignment alignment);

}  // namespace tk
