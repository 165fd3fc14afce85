// The host build paints nothing: the item resizer's drawing is the Windows build's.
#include "richtext/editing/ItemResizer.h"

namespace tk {

void TRPItemResizer::PaintHandles(TCanvas*, Longint, Longint) const {}
void TRPItemResizer::DrawDragRect(TCanvas*, Longint, Longint) const {}

}  // namespace tk
