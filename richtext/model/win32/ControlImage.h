// Images of window controls for printing: buttons, edit boxes and panels drawn from their properties (so
// the image does not depend on the window being on screen), any other windowed control painted by itself.
#pragma once

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TCanvas;
class TControl;
class TWinControl;

// A new bitmap of the control's size with the control drawn at (0, 0); the caller owns it. A failure to
// make a window or a bitmap propagates.
TBitmap* GetControlImage(TWinControl* control);
// A new bitmap of the control's size.
TBitmap* CreateControlBitmap(TControl* control);
// Draws the control with its top-left corner at (x, y) of the canvas, by its class.
void DrawControlImage(TWinControl* control, TCanvas* canvas, int x, int y);
void DrawButtonImage(TWinControl* control, TCanvas* canvas, int x, int y);
void DrawEditImage(TWinControl* control, TCanvas* canvas, int x, int y);
// The panel paints itself, then its children are drawn by this unit at their places.
void DrawPanelImage(TWinControl* control, TCanvas* canvas, int x, int y);
// Fills the box in color and frames it (sunken with ctl3D, else a pen rectangle); rect shrinks to its inside.
void DrawFramedBox(TCanvas* canvas, TRect& rect, TColor color, bool bordered, bool ctl3D);
// The control's window and those of all its windowed children, depth first.
void EnsureControlHandles(TWinControl* control);

}  // namespace tk
