// The image of a tool button drawn into the bitmap the skinned tool bar paints the button in.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TToolBar;
class TToolButton;

// The button's image (its ImageIndex) for the system's custom-draw ItemState (CDIS_ bits) drawn into the
// button's bitmap `bmp`: the hot, normal or disabled list as the state and the tool bar have them, an alpha
// list with its own alpha, any other list with its background colour left out.
void DrawToolButtonImage(TToolBar* toolBar, TToolButton* button, Word itemState, TBitmap* bmp);

// Where DrawToolButtonImage puts an image of `imageSize` for the button of `buttonSize` in `state` (0
// normal, 1 hot, 2 pressed); `textHeight` is the height of "A" in the button's font.
TRect ToolButtonImageRect(TSize buttonSize, TSize imageSize, bool listLayout, bool dropDown,
                          bool showCaptions, int textHeight, int state);

}  // namespace tk
