// The hot look and the transparent corners of a handler's cache: whether the control's skin has a hover
// state to show, and the repair that lets the parent's background show through the border mask's
// transparent (fuchsia) corners once the face is in the cache.
#pragma once

namespace tk {

class TsCommonData;
class TskMainWnd;

// The skin data's section and border mask are resolved and one of them has more than one state.
bool HasHotStates(TsCommonData* data);
// Copies the parent's background under the fuchsia pixels of the border mask's four corners (state
// `state`, the last one beyond it) into the handler's cache. Nothing in dialog mode, without a border mask
// or cache, for a window under 2 x 2 pixels, or a mask without a state image; a parent of fuchsia colour
// leaves the corners as they are.
void PaintParentUnderCorners(TsCommonData* data, int state, TskMainWnd* handler);

}  // namespace tk
