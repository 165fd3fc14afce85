// Changing the table's published properties: a plain store while the table is built or loaded, one undo
// step each in an editing document; and the notifications the table's changes send to that document.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void TRPTableItemInfo::SetIntPropertyUndoable(const AnsiString& propName, Longint value, bool affectsWidth,
                                              bool affectsSize) {
  TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr;
  // The property step follows the cell's own steps in the undo list.
  if (edit) TransferEditorUndo(/*final=*/false);
  {
    // While the property is set (and recorded once), the setter it reaches stores the value.
    const Word attached = State & rptsAttached;
    State &= ~rptsAttached;
    ScopeGuard reattach([&] { State |= attached; });
    if (edit) {
      edit->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/true);
      // An equal value (or a failed one) is no step.
      ScopeGuard dropEmpty([&] { edit->UndoList->DropEmptyLastGroup(); });
      edit->ModifyItemIntPropertyUndoable(GetMyItemNo(), nullptr, &TRPUndoModifyItemIntProperty::ClassInfo,
                                          affectsSize, affectsWidth, value, propName);
      edit->InvalidateHost();
    } else {
      SetOrdProp(this, propName, value);
    }
  }
  SetChangedFlag();
}

void TRPTableItemInfo::SetCellPadding(Longint value) {
  if (State & rptsAttached)
    return SetIntPropertyUndoable("CellPadding", value, /*affectsWidth=*/true, /*affectsSize=*/true);
  if (CellPadding == value) return;
  CellPadding = value;
  SetChangedFlag();
  PadCellEditor();
}

void TRPTableItemInfo::NotifyDocumentChanged(bool clearRedo) {
  if (TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr) edit->NotifyChanged(clearRedo);
}

Longint TRPTableItemInfo::SaveParaWidth(int itemNo) {
  Longint width = 0;
  if (TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr)
    edit->SaveItemParaWidth(itemNo, width);
  return width;
}

void TRPTableItemInfo::ReformatForParaWidth(int itemNo, Longint saved) {
  if (TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr)
    edit->ReformatIfParaWidthChanged(itemNo, saved);
}

void TRPTableItemInfo::RestartLiveSpelling() {
  const int itemNo = GetMyItemNo();
  if (itemNo < 0) return;
  TCustomRPData* doc = GetDocument();
  auto* root = dynamic_cast<TRPEditRPData*>(doc->GetAbsoluteRootData());
  if (root && root->EditorHost()) root->EditorHost()->LiveSpellingRecheckFrom(doc, itemNo, 0);
}

}  // namespace tk
