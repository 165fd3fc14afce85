// The table's side of cell editing: opening the editor over a cell, placing it, following its changes,
// closing it with the content and the history going back, and leaving the edited table.
#include "richtext/editing/EditRPData.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

TRPUndoMultiCellsModify* NewMultiCellRecord(TCustomRPFormattedData* data, int itemNo, bool redo) {
  auto* record = Create<TRPUndoMultiCellsModify>();
  record->ItemNo = itemNo;
  record->ForRedo = redo;
  record->UndoList = Create<TRPUndoList>(data);
  return record;
}

// Steps of another of the table's cells that the open group holds already (text dragged from one cell to
// another: the source cell's editor closed inside the drop's group) and the cell's steps become one record
// that replays both at once: two records that each open an editor to replay would close each other's.
// Entries of different cells only, whose order does not matter. False when nothing was joined.
bool JoinCellSteps(TRPUndoInfos* group, TRPUndoList* history, int itemNo, int row, int col, bool redo) {
  for (int i = group ? group->Count() - 1 : -1; i >= 0; --i) {
    TRPUndoInfo* held = group->Records(i);
    if (auto* multi = dynamic_cast<TRPUndoMultiCellsModify*>(held);
        multi && multi->ItemNo == itemNo && multi->ForRedo == redo) {
      for (int e = 0; e < multi->RowIndexes.Count(); ++e)
        if (multi->RowIndexes[e] == row && multi->ColIndexes[e] == col) return false;
      multi->TakeGroups(row, col, history, 0);
      return true;
    }
    auto* single = dynamic_cast<TRPUndoCellModify*>(held);
    if (!single || single->ItemNo != itemNo || single->IsRedo != redo || !single->UndoList) continue;
    if (single->Row == row && single->Col == col) return false;
    auto* joined = NewMultiCellRecord(single->UndoList->FRPData, itemNo, redo);
    joined->TakeGroups(single->Row, single->Col, single->UndoList, 0);
    joined->TakeGroups(row, col, history, 0);
    TRPUndoList* list = single->FList;
    group->Delete(i);
    group->Add(joined);
    joined->FList = list;
    return true;
  }
  return false;
}

// The cell's steps become one step of the document's list: a group of the editor's last action's type and
// caption holding one record. Handed over on its own, the record opens the cell's editor again and gives
// the steps back to it (ReplayCellHistory), which undoes them one by one from there. Into a group held
// open (a move's, whose deletion from the outer text or from a cell of another table is undone in the same
// step) they go as a record that replays them at once in a scratch editor (ReplayMultiCellHistory): a
// record that waited for its editor would see it closed by the group's other records, and what it undid
// would come back as a redo step of its own.
void HandOverCellHistory(TRPEditRPData* document, TRPUndoList* destination, TOwned<TRPUndoList> history,
                         TRPTableItemInfo* table, TRPTableInplaceEdit* editor, bool redo) {
  const TRPUndoInfos* last = history->LastGroup();
  const TRPUndoType undoType = last->UndoType;
  const AnsiString caption = last->Caption;
  const bool opened = redo ? document->BeginRedoGroup(TRPUndoType::rputModifyItem, "")
                           : document->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/false);
  if (!opened) return;
  TRPUndoInfos* group = destination->LastGroup();
  const int itemNo = table->GetUndoItemNo();
  if (JoinCellSteps(group, history.get(), itemNo, editor->Row, editor->Col, redo)) return;
  if (destination->GroupModeCount > 0) {
    TRPUndoMultiCellsModify* record = NewMultiCellRecord(history->FRPData, itemNo, redo);
    record->TakeGroups(editor->Row, editor->Col, history.get(), 0);
    destination->AppendRecord(record);
    return;
  }
  auto* record = Create<TRPUndoCellModify>();
  record->Kind = TRPUndoKind::rpukModifyItem;
  record->Row = editor->Row;
  record->Col = editor->Col;
  record->CaretItem = editor->EditData()->GetCaretItemNo();
  record->CaretOffset = editor->EditData()->GetCaretOffs();
  record->ItemNo = itemNo;
  record->IsRedo = redo;
  record->UndoList = history.release();
  destination->AppendRecord(record);
  if (TRPUndoInfos* own = destination->LastGroup()) {
    own->UndoType = undoType;
    own->Caption = caption;
  }
}

}  // namespace

TObject* TRPTableItemInfo::GetInplaceEditorObject() const { return InplaceEditor; }

TCustomRPData* TRPTableItemInfo::GetEditorDataOf(const TRPTableCellData* cell) const {
  return InplaceEditor && InplaceEditor->Cell == cell && !InplaceEditor->IsClosing() ? InplaceEditor->RPData()
                                                                                     : nullptr;
}

TRPTableInplaceEdit* TRPTableItemInfo::GetEditedCell(int& row, int& col) const {
  row = InplaceEditor ? InplaceEditor->Row : -1;
  col = InplaceEditor ? InplaceEditor->Col : -1;
  return InplaceEditor;
}

void TRPTableItemInfo::OpenCellEditor(int itemNo, int row, int col, const TCellEditorOpening& opening) {
  auto* doc = dynamic_cast<TRPEditRPData*>(GetDocument());
  // The editor is a window laid over the control that shows the document: without one, no cell opens.
  auto* control = doc ? dynamic_cast<TCustomRichPane*>(doc->GetParentControl()) : nullptr;
  if (!(State & rptsAttached) || !control) return;
  if (!opening.SkipEditingEvent && !AllowCellEditing(row, col, /*automatic=*/false)) return;
  TRPTableCellData* cell = GetCell(row, col);
  if (!cell) return;
  if (itemNo < 0) itemNo = GetMyItemNo();
  if (itemNo < 0) return;

  DestroyCellEditor(/*notify=*/true);
  DeselectPartial();
  doc->SetSelectionBounds(itemNo, 1, itemNo, 1);
  doc->AfterSelectionChange(/*scroll=*/false);
  DeselectPartial();

  auto* mainEditor = dynamic_cast<TCustomRichPaneEdit*>(control);
  const bool jumpsActive = opening.JumpsActive || (mainEditor && mainEditor->GetReadOnly());
  TableParaMinWidth = doc->CalcParaMinWidth(itemNo);

  auto* editor = new TRPTableInplaceEdit(nullptr);
  InplaceEditor = editor;
  editor->SetOptions(doc->GetOptions());
  editor->OnCellChanged = {this, &TRPTableItemInfo::CellEditorChanged};
  editor->TakeEventsOf(control);
  editor->SetColor(GetCellColor(cell));
  editor->Transparent = IsCellTransparent(cell);
  editor->SetParent(control);
  if (control->HandleAllocated()) editor->HandleNeeded();  // it formats on its own canvas
  editor->SetVScrollVisible(false);
  editor->SetHScrollVisible(false);

  doc->GetItemClientPosition(itemNo, DocLeft, DocTop);
  editor->AttachToTableDocument(doc);
  const Longint vAlignOffset = cell->GetVAlignOffset();
  SetEditorBounds(DocLeft + cell->Left, DocTop + cell->Top + vAlignOffset, cell->Height - vAlignOffset,
                  cell->Width);
  editor->Clear();  // a new editor holds one empty item
  editor->RPData()->MoveItemsFrom(cell);
  cell->PrintCopiesFollow(editor->RPData());
  editor->SetCellInfo(row, col, this, CellPadding);
  editor->Format();
  if (editor->ClientHeight() < editor->RPData()->DocumentHeight) editor->VScrollAllowed = true;
  if (opening.RecordClickTime) editor->RecordClickTime();
  if (jumpsActive) editor->EditData()->ActivateJumps(/*force=*/true);

  editor->SetVisible(true);
  doc->SetInplaceEditing(cell, this);
  PartialRow = row;
  PartialCol = col;
  EditorDocMinWidth = editor->RPData()->CalcDocumentMinWidth(nullptr, nullptr);
  TRPEditRPData* data = editor->EditData();
  if (data->GetItemCount() > 0) {
    if (opening.CaretAtEnd) {
      const int last = data->GetItemCount() - 1;
      data->SetSelectionBounds(last, data->GetOffsAfterItem(last), last, data->GetOffsAfterItem(last));
    }
    if (opening.CaretAtStart)
      data->SetSelectionBounds(0, data->GetOffsBeforeItem(0), 0, data->GetOffsBeforeItem(0));
  }
  editor->FireCurrentStyles();
  FocusViaParentForm(editor);
}

void TRPTableItemInfo::SetEditorBounds(Longint left, Longint top, Longint height, Longint width) {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor) return;
  if (height > kMaxCellEditorHeight) {
    height = kMaxCellEditorHeight;
    editor->VScrollAllowed = true;
  }
  editor->SetBounds(left, top, width, height);
  if (State & rptsPaddingChanged) editor->Reformat();
  if (editor->RPData()->DocumentHeight > height) editor->VScrollAllowed = true;
  State &= ~rptsPaddingChanged;
}

void TRPTableItemInfo::PlaceEditorAt(Longint x, Longint y) {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor || !editor->Cell) return;
  const TRPTableCellData* cell = editor->Cell;
  const Longint vAlignOffset = const_cast<TRPTableCellData*>(cell)->GetVAlignOffset();
  editor->SetTag(y + cell->Top + vAlignOffset);
  SetEditorBounds(x + cell->Left, ClampedControlTop(editor), cell->Height - vAlignOffset, cell->Width);
  editor->Reformat();
}

void TRPTableItemInfo::DestroyCellEditor(bool notify) {
  if (!InplaceEditor || InplaceEditor->IsClosing()) return;
  if (notify) {
    if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument()))
      doc->ClearInplaceEditing(InplaceEditor->Cell);
  } else {
    InplaceEditor->SetClearing();
  }
  // Ending the editing may have closed the editor already (the document tells the table, which closes it).
  if (TRPTableInplaceEdit* editor = InplaceEditor; editor && !editor->IsClosing())
    editor->ReleaseAsInplaceEditor();
  InplaceEditor = nullptr;
}

void TRPTableItemInfo::CellEditorClosing(bool clearing) {
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor) return;
  TCustomRPData* doc = GetDocument();
  auto* control = doc ? dynamic_cast<TCustomRichPane*>(doc->GetParentControl()) : nullptr;
  if (!doc || (doc->State & rpstClearing) || !control || !control->HandleAllocated()) clearing = true;
  const int row = editor->Row, col = editor->Col;
  TRPTableCellData* cell = editor->Cell;

  // A table being freed has left its document already: the cell's steps go with it, where handing them
  // over would open an undo group in a document that is being emptied (and refill it to hold a caret).
  if (GetMyItemNo() >= 0) TransferEditorUndo(/*final=*/true);
  // Cleared away, the selection is not put back, and asking for it may need a window that is going.
  TSavedSelection saved;
  if (!clearing) saved = SaveEditorSelection(editor->RPData());
  if (cell) {
    cell->MoveItemsFrom(editor->RPData());
    cell->PrintCopiesFollow(cell);
  }
  InplaceEditor = nullptr;
  if (!clearing && cell) {
    if (auto* formatted = dynamic_cast<TCustomRPFormattedData*>(doc)) {
      const int itemNo = GetMyItemNo();
      if (itemNo >= 0) formatted->GetItemClientPosition(itemNo, ViewLeft, ViewTop);
    }
    cell->FormatAll(/*flag=*/false);
    RestoreEditorSelection(cell, saved);
  }
  if (!clearing) {
    control->Invalidate();
    if (auto* main = dynamic_cast<TCustomRichPaneEdit*>(control)) {
      TCustomRichPaneEdit* root = main->GetRootEditor();
      root->FireCaretMove();
      if (root->GetReadOnly()) root->EditData()->ActivateJumps(/*force=*/true);
    }
  }
  if (OnCellEndEdit) OnCellEndEdit(this, row, col, clearing);
}

void TRPTableItemInfo::TransferEditorUndo(bool final) {
  TRPTableInplaceEdit* editor = InplaceEditor;
  auto* doc = dynamic_cast<TRPEditRPData*>(GetDocument());
  if (!editor || !doc) return;
  TRPEditRPData* data = editor->EditData();
  auto handOver = [&](TOwned<TRPUndoList>& from, TRPUndoList* to, bool redo) {
    const Longint limit = from->Limit;
    TOwned<TRPUndoList> fresh{Create<TRPUndoList>(from->FRPData)};
    fresh->Limit = final ? 0 : limit;
    TOwned<TRPUndoList> history = std::exchange(from, std::move(fresh));
    if (history->Count() == 0) return to->DropEmptyLastGroup();
    HandOverCellHistory(doc, to, std::move(history), this, editor, redo);
  };
  handOver(data->UndoList, doc->UndoList.get(), /*redo=*/false);
  handOver(data->RedoList, doc->RedoList.get(), /*redo=*/true);
}

void TRPTableItemInfo::ReplayCellHistory(TRPUndoCellModify* record) {
  int row, col;
  if (GetEditedCell(row, col) == nullptr || row != record->Row || col != record->Col) {
    TCellEditorOpening opening;
    opening.SkipEditingEvent = true;
    OpenCellEditor(-1, record->Row, record->Col, opening);
  }
  TRPTableInplaceEdit* editor = InplaceEditor;
  if (!editor) return;
  TRPEditRPData* data = editor->EditData();
  record->HandGroupsTo(record->IsRedo ? data->RedoList.get() : data->UndoList.get());
  if (record->CaretItem >= 0 && record->CaretItem < data->GetItemCount())
    data->SetSelectionBounds(record->CaretItem, record->CaretOffset, record->CaretItem, record->CaretOffset);
  // The editor's own flag only, while the replay waits: the main editor's read-only state is not touched.
  editor->SetReadOnlyFlag(true);
  editor->PostUndoReplay(record->IsRedo);
}

void TRPTableItemInfo::CellEditorChanged(TRPTableInplaceEdit* editor, bool clearRedo) {
  auto* doc = dynamic_cast<TRPEditRPData*>(GetDocument());
  if (!(State & rptsEditorChanging) && InplaceEditor && InplaceEditor->TakeSizeChanged() && doc) {
    FormattingInfo->TableWidth = 0;
    State |= rptsEditorChanging;
    TRPTableInplaceEdit* open = InplaceEditor;
    ScopeGuard done([&] {
      if (InplaceEditor) InplaceEditor->TakeSizeChanged();
      State &= ~rptsEditorChanging;
    });
    const TRect before = open->BoundsRect();
    const int itemNo = GetMyItemNo();
    bool full = false;
    const Longint minWidth = open->RPData()->CalcDocumentMinWidth(nullptr, nullptr);
    if (minWidth != EditorDocMinWidth) {
      EditorDocMinWidth = minWidth;
      const Longint paraMinWidth = doc->CalcParaMinWidth(itemNo);
      full = !(paraMinWidth == TableParaMinWidth ||
               (doc->TextWidth >= paraMinWidth && TableParaMinWidth < doc->TextWidth));
      TableParaMinWidth = paraMinWidth;
    }
    doc->ReformatAfterItemChange(full, /*formatOption=*/false, /*updateCaret=*/false, itemNo,
                                 /*secondFormatOption=*/false);
    if (InplaceEditor && InplaceEditor->BoundsRect() != before) doc->RefreshHost();
  }
  if (doc && (State & rptsAttached)) doc->NotifyChanged(clearRedo);
}

}  // namespace tk
