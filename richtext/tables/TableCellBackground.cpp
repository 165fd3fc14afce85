// A cell's background picture and its placing: the view that shows the cell follows every change.
#include "richtext/layout/FormattedData.h"
#include "richtext/tables/TableCellData.h"

namespace tk {

void TRPTableCellData::NotifyViewChanged() {
  if (auto* host = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteParentData()))
    host->NotifyAnimatorsViewChanged();
}

void TRPTableCellData::SetBackgroundStyle(TRPItemBackgroundStyle value) {
  if (Background.SetStyle(value)) NotifyViewChanged();
}

void TRPTableCellData::AssignBackgroundImage(TGraphic* picture, bool copy) {
  if (Background.AssignImage(picture, copy)) NotifyViewChanged();
}

}  // namespace tk
