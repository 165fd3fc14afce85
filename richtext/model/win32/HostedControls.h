// Where a hosted control of a document shows in its viewer (Windows build): the viewer keeps a control's
// document y, relative to the view, in its Tag, and its Top follows that within the range the window
// system handles.
#pragma once

namespace tk {

class TControl;

// The top a hosted control shows at: its unclamped top (its Tag) kept within -10000..10000, so that a
// control far outside the view stays at a coordinate the window system handles.
int ClampedControlTop(TControl* control);
void ApplyControlTop(TControl* control);

}  // namespace tk
