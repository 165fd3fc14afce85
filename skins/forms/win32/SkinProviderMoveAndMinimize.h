// The provider's side of the form animations: fading a form while it is dragged and animating it into its
// taskbar button and back. The timers that draw the frames are classes of their own (MinTimer.h,
// MoveTimer.h).
//   provider->StartBlendOnMoving();   // a caption press: returns when the drag ends
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The step by which a dragged form's alpha falls toward `target` every 12 ms so that it gets there in
// about `time` ms: all at once for a time below 13 ms.
Byte BlendOnMovingStep(Byte target, int time);

}  // namespace tk
