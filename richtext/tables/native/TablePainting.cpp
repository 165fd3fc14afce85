// The host build has no device to paint on: a table leaves the canvas as it is.
#include "richtext/tables/TableItemInfo.h"

namespace tk {

void TRPTableItemInfo::PaintFullWidth(Longint, Longint, Longint, TCanvas*, TRPItemDrawStates, TRPStyle*) {}
void TRPTableItemInfo::DrawTableBackgroundForCell(TCanvas*, const TRect&, TPoint) {}
void TRPTableItemInfo::DrawBackgroundForPrinting(TCanvas*, const TRect&, int, TRPColorMode, const TRect&) {}
void TRPTableItemInfo::Print(TCanvas*, Longint, Longint, Longint, bool, bool, const TRPScreenAndDevice&,
                             TObject*, TRPDrawLineInfo*, int, TRPColorMode, TCustomRPData*) {}

}  // namespace tk
