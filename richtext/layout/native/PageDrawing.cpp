// The host build has no printer canvas: pages are cut but not drawn.
#include "richtext/layout/PrintableData.h"

namespace tk {

void TCustomPrintableRPData::DrawPage(int pageNo, TCanvas*, bool, bool) { CurPageNo = pageNo; }
void TPrintableRPData::SetPageClip(TCanvas*, int, bool, bool) {}
void TPrintableRPData::RestorePageClip(TCanvas*, int, bool) {}
void TCustomPrintableRPData::DrawItemPartToBitmap(Longint, Longint, TBitmap*, const TRPScreenAndDevice&, int,
                                                  bool) {}
void TRectPtblRPData::DrawItemPartToBitmap(Longint, Longint, TBitmap*, const TRPScreenAndDevice&, int, bool) {
}

}  // namespace tk
