// The host build has no device to paint on: painting leaves the canvas as it is.
#include "richtext/layout/ControlData.h"

namespace tk {

void TCustomRPFormattedData::PaintTo(TCanvas*, const TRect&) {}
void TCustomRPFormattedData::PaintBackground(TCanvas*, const TRect&) {}
void TRPControlData::Paint() {}
void TRPControlData::DrawFocusMark(TCanvas*) {}

}  // namespace tk
