// The table's background picture and its placing: like its colour, a change is shown at the next paint.
#include "richtext/layout/FormattedData.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

void TRPTableItemInfo::NotifyLookChanged() {
  SetChangedFlag();
  if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) doc->NotifyAnimatorsViewChanged();
}

void TRPTableItemInfo::DefineProperties(TFiler* filer) {
  TRPFullLineItemInfo::DefineProperties(filer);
  Background.DefineImageProperty(filer, GetDocument());
}

void TRPTableItemInfo::SetBackgroundStyle(TRPItemBackgroundStyle value) {
  if (value == GetBackgroundStyle()) return;
  if (State & rptsAttached)
    return SetIntPropertyUndoable("BackgroundStyle", value, /*affectsWidth=*/false, /*affectsSize=*/false);
  if (!Background.SetStyle(value)) return;
  NotifyLookChanged();
  CellEditorLookChanged();
}

void TRPTableItemInfo::AssignBackgroundImage(TGraphic* picture, bool copy) {
  if (!Background.AssignImage(picture, copy)) return;
  NotifyLookChanged();
  CellEditorLookChanged();
}

}  // namespace tk
