// The table's part in undo: whether it records undo and under which item number, and the undoable
// changes of its cells' properties.
#include "richtext/editing/EditRPData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Decides whether a table's edits go into undo and changes cell properties with or without a
// record. Each setter asks for edit data only while rptsAttached is set: with it, the change goes
// into an rputModifyItem group and its record is stamped with row and column; without it, the cell
// is written directly. Clearing rptsAttached for a while therefore also keeps the table's own
// setters from recording. An itemNo of -1 makes a setter look the number up itself.
TRPEditRPData* TRPTableItemInfo::GetEditData() const { return dynamic_cast<TRPEditRPData*>(GetDocument()); }

bool TRPTableItemInfo::IsUndoActive() const {
  // The limit is read from the root document's undo list, not from the list of the document that
  // holds the table; a limit of 0 turns recording off.
  TCustomRPData* doc = GetDocument();
  auto* root = doc ? dynamic_cast<TRPEditRPData*>(doc->GetAbsoluteRootData()) : nullptr;
  return (State & rptsAttached) && root && root->UndoList->Limit != 0;
}

// Here -1 means that nothing is to be recorded. GetEditData is asked as well because IsUndoActive
// looks at the root document only.
int TRPTableItemInfo::GetUndoItemNo() {
  return (State & rptsAttached) && GetEditData() && IsUndoActive() ? GetMyItemNo() : -1;
}

void TRPTableItemInfo::SetCellIntPropertyUndoable(int itemNo, const AnsiString& propName, Longint value,
                                                  int row, int col, bool affectsWidth, bool affectsSize) {
  TRPTableCellData* cell = GetCell(row, col);
  // This has to be read before the flag is cleared below, or the change would never be recorded.
  TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr;
  {
    // While the property is set (and recorded once), the table's own setters must not record again.
    const Word attached = State & rptsAttached;
    // Only the bit that was set is put back, so a detached table does not come out attached, and
    // the guard restores it on an exception too.
    State &= ~rptsAttached;
    ScopeGuard reattach([&] { State |= attached; });
    if (edit) {
      if (itemNo == -1) itemNo = GetMyItemNo();
      edit->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/false);
      // The two flags go in as size, then width, the reverse of this method's own parameters. A
      // null result means there is no record to stamp.
      if (auto* r =
              edit->ModifyItemIntPropertyUndoable(itemNo, cell, &TRPUndoModifyCellIntProperty::ClassInfo,
                                                  affectsSize, affectsWidth, value, propName)) {
        auto* record = As<TRPUndoModifyCellIntProperty>(r);
        record->Row = row;
        record->Col = col;
      }
      // An equal value is no step.
      edit->UndoList->DropEmptyLastGroup();
    } else {
      SetOrdProp(cell, propName, value);
    }
  }
  // This stands outside the block, so the table is attached again when the change is announced.
  SetChangedFlag();
}

void TRPTableItemInfo::SetCellVisibleBorders(int itemNo, bool left, bool top, bool right, bool bottom,
                                             int row, int col) {
  TRPTableCellData* cell = GetCell(row, col);
  TRPBooleanRect& borders = cell->VisibleBorders;
  // Equal borders return before a group is opened, so they leave neither an undo step nor a
  // changed flag.
  if (borders.IsEqualToValues(left, top, right, bottom)) return;
  if (TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr) {
    edit->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/false);
    const int tableItemNo = itemNo == -1 ? GetMyItemNo() : itemNo;
    // The record must take the borders before SetValues overwrites them; without a record the
    // change is still made.
    if (auto* r = AddTableUndoRecord<TRPUndoModifyVisibleBorders>(edit, tableItemNo, /*affectsSize=*/false,
                                                                  /*affectsWidth=*/false))
      r->Keep(row, col, cell, borders);
  }
  borders.SetValues(left, top, right, bottom);
  SetChangedFlag();
}

void TRPTableItemInfo::CopyCellAttributesUndoable(int itemNo, int row, int col,
                                                  const TRPTableCellData* source, bool withSizes,
                                                  Longint widthDivisor, Longint heightDivisor) {
  TRPTableCellData* cell = GetCell(row, col);
  TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr;
  if (!edit) {
    cell->CopyCellAttributes(source, withSizes, widthDivisor, heightDivisor);
    SetChangedFlag();
    return;
  }
  if (itemNo == -1) itemNo = GetMyItemNo();
  const TRPBooleanRect& borders = source->VisibleBorders;
  // Borders and image are set while the table is still attached, since SetCellVisibleBorders
  // records nothing on a detached one.
  SetCellVisibleBorders(itemNo, borders.Left, borders.Top, borders.Right, borders.Bottom, row, col);
  SetCellBackgroundImage(source->GetBackgroundImage(), row, col);
  // Each integer value travels in the object slot beside its property name; the list is freed when
  // this method ends.
  TOwned<TStringList> names(Create<TStringList>());
  names->AddObject("Color", IntToListObject(source->Color));
  names->AddObject("BorderColor", IntToListObject(source->BorderColor));
  names->AddObject("BorderLightColor", IntToListObject(source->BorderLightColor));
  names->AddObject("VAlign", IntToListObject(source->VAlign));
  names->AddObject("BackgroundStyle", IntToListObject(source->GetBackgroundStyle()));
  if (withSizes) {
    names->AddObject("BestWidth", IntToListObject(DivideCellSize(source->BestWidth, widthDivisor)));
    names->AddObject("BestHeight", IntToListObject(DivideCellSize(source->BestHeight, heightDivisor)));
  }
  {
    State &= ~rptsAttached;
    // The bit can be set without a saved copy, because edit is non-null only if the table was
    // attached.
    ScopeGuard reattach([&] { State |= rptsAttached; });
    edit->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/false);
    if (auto* r = edit->ModifyItemIntPropertiesUndoable(
            itemNo, cell, &TRPUndoModifyCellIntProperties::ClassInfo, withSizes, withSizes, names.get())) {
      auto* record = As<TRPUndoModifyCellIntProperties>(r);
      record->Row = row;
      record->Col = col;
    }
    edit->UndoList->DropEmptyLastGroup();
  }
  SetChangedFlag();
}

}  // namespace tk
