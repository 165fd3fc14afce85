// The painting of one item of an owner-drawn list box or combo box.
#include "toolkit/controls/OwnerDrawnItem.h"

#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void PaintOwnerDrawnItem(TControlCanvas& canvas, const DRAWITEMSTRUCT& item, TFont* font, TColor color,
                         const TDrawListItem& drawItem) {
  const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
  TCanvasLock lock(canvas);
  canvas.SetHandle(item.hDC);
  ScopeGuard release([&] { canvas.SetHandle(nullptr); });
  canvas.SetFont(font);
  // A handler may have changed the brush on the last item; each item starts from the control's look.
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(color);
  if (state.Contains(odSelected)) {
    canvas.Brush()->SetColor(clHighlight);
    canvas.Font()->SetColor(clHighlightText);
  }
  const TRect r{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
  if (static_cast<int>(item.itemID) >= 0)
    drawItem(static_cast<int>(item.itemID), r, state);
  else
    canvas.FillRect(r);
  if (state.Contains(odFocused)) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace tk
