// The layout record of RPF data applied to a viewer, and to a print control, whose copy of a document may
// begin inside a list and end inside a paragraph.
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TOwned<TRPLayoutInfo> TCustomRichPane::CreateLayoutInfo() {
  TOwned<TRPLayoutInfo> layout(Create<TRPLayoutInfo>());
  layout->LeftMargin = LeftMargin();
  layout->RightMargin = RightMargin();
  layout->BottomMargin = BottomMargin();
  layout->TopMargin = TopMargin();
  layout->MinTextWidth = MinTextWidth();
  layout->MaxTextWidth = MaxTextWidth();
  layout->BiDiMode = BiDiMode();
  return layout;
}

void TCustomRichPane::ApplyLayoutInfo(TRPLayoutInfo* layout) {
  SetLeftMargin(layout->LeftMargin);
  SetRightMargin(layout->RightMargin);
  SetTopMargin(layout->TopMargin);
  SetBottomMargin(layout->BottomMargin);
  SetMinTextWidth(layout->MinTextWidth);
  SetMaxTextWidth(layout->MaxTextWidth);
  // A change of direction formats the document; the loaded data is formatted once, later.
  TRichPaneRPData* data = RPData();
  data->State |= rpstFormatting;
  ScopeGuard done([&] { data->State &= ~rpstFormatting; });
  SetBiDiMode(layout->BiDiMode);
}

void TCustomPrintableRP::ApplyLayoutInfo(TRPLayoutInfo* layout) {
  TCustomRichPane::ApplyLayoutInfo(layout);
  TCustomMainPtblRPData* data = PrintData();
  if (layout->FirstParaAborted != 0) {
    data->State |= rpstFirstParaContinuesList;
    data->ContinuedListNo = layout->FirstMarkerListNo;
    data->ContinuedListLevel = layout->FirstMarkerLevel;
  } else {
    data->State &= ~rpstFirstParaContinuesList;
    data->ContinuedListNo = -1;
    data->ContinuedListLevel = -1;
  }
  if (layout->LastParaAborted != 0)
    data->State |= rpstLastParaContinues;
  else
    data->State &= ~rpstLastParaContinues;
}

}  // namespace tk
