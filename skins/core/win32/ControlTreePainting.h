// Pictures of control trees: a control with its windowed children painted into a bitmap (for the
// animations' frames and a form's image), and the graphic children of a control painted into a DC.
//   auto picture = CreateBmp32(form->Width(), form->Height());
//   PaintControlToBitmap(picture.get(), form, 0, 0, provider);
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TControl;
class TsSkinProvider;
class TWinControl;

// Set while PaintGraphicControls paints: a child's paint that asks again paints nothing.
extern bool PaintingGraphicChildren;

// Paints `control` and its visible windowed children into `bitmap`, at the bitmap canvas's origin: a
// skinned window through WM_PRINT with the canvas as its print target, any other through PaintTo. A
// control hidden in its parent (without a provider) shows what lies behind it instead, at (x, y). With a
// provider whose border window surrounds the form, the picture is not clipped to the form and its client
// area is made opaque.
void PaintControlToBitmap(TBitmap* bitmap, TControl* control, int x, int y,
                          TsSkinProvider* provider = nullptr);

// Paints the visible graphic children of `control` into `dc`, each over its own background (what lies
// behind `control`, or its colour when opaque) and shifted by `offset`. A child whose top-left pixel is
// clFuchsia (transparent) leaves the DC as it was. With `checkVisible` a hidden control paints nothing;
// with nothing of the DC to paint, the control is told it is partly visible (CmdSetPartlyVisible).
void PaintGraphicControls(HDC dc, TWinControl* control, bool checkVisible, TPoint offset);

}  // namespace tk
