// The painting of one item of an owner-drawn list box or combo box, shared by both.
#pragma once

#include <functional>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

using TDrawListItem = std::function<void(int index, const TRect& rect, TOwnerDrawState state)>;

// Answers a reflected WM_DRAWITEM: the canvas draws on the item's DC for the call only, in the control's
// font and colour (the highlight colours for a selected item); `drawItem` paints a real item, the rectangle
// of an empty list is filled; a focused item gets its focus rectangle last.
void PaintOwnerDrawnItem(TControlCanvas& canvas, const DRAWITEMSTRUCT& item, TFont* font, TColor color,
                         const TDrawListItem& drawItem);

}  // namespace tk
