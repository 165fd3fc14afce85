// The editor's style commands over a table's cells: each cell's items go through a hidden editor that
// applies the command and keeps its steps, which one undo record collects and replays cell by cell.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The style commands as the hook's mode numbers them.
enum class TStyleCommand : Byte {
  ParaStyle,       // one paragraph style
  TextStyle,       // one text style
  ParaConversion,  // OnParaStyleConversion answers each paragraph style
  TextConversion,  // OnStyleConversion answers each text style
  ParaTemplate,    // a style template for the paragraphs
  TextTemplate,    // a style template for the text
};

bool ChangesTextStyles(TStyleCommand command) {
  return command == TStyleCommand::TextStyle || command == TStyleCommand::TextConversion ||
         command == TStyleCommand::TextTemplate;
}

// A hidden editor over the control that shows the table's document, with its options and style sheet,
// keeping undo when that editor does; nil when the document is shown by no editor.
TOwned<TCustomRichPaneEdit> CreateTempEditor(TRPTableItemInfo& table) {
  TCustomRPData* doc = table.GetDocument();
  auto* control = doc ? dynamic_cast<TCustomRichPaneEdit*>(doc->GetParentControl()) : nullptr;
  if (!control) return nullptr;
  TOwned<TCustomRichPaneEdit> editor(new TRichPaneEdit(nullptr));
  editor->SetVisible(false);
  editor->SetParent(control);
  if (control->HandleAllocated()) editor->HandleNeeded();  // it formats on its own canvas
  editor->SetOptions(control->Options());
  editor->SetEditorOptions(control->EditorOptions());
  editor->SetStyle(control->GetStyle());
  editor->SetUndoLimit(control->UndoLimit() != 0 ? -1 : 0);
  return editor;
}

// The editor's document takes the cell's items and is formatted; the items go back with Restore.
void LoadCell(TCustomRichPaneEdit& editor, TRPTableCellData* cell) {
  editor.Clear();
  editor.EditData()->MoveItemsFrom(cell);
  editor.Format();
}

void Apply(TCustomRichPaneEdit& editor, TStyleCommand command, Longint userData) {
  switch (command) {
    case TStyleCommand::ParaStyle:
      return editor.ApplyParaStyle(userData);
    case TStyleCommand::TextStyle:
      return editor.ApplyTextStyle(userData);
    case TStyleCommand::ParaConversion:
      return editor.ConvertParaStyles(userData);
    case TStyleCommand::TextConversion:
      return editor.ConvertTextStyles(userData);
    case TStyleCommand::ParaTemplate:
      return editor.ApplyParaTemplate(static_cast<int>(userData));
    case TStyleCommand::TextTemplate:
      return editor.ApplyTextTemplate(static_cast<int>(userData), /*wholeParagraphs=*/false);
  }
}

// Runs f with the document's caret updates held back.
template <class F>
void WithoutCaretUpdates(TRPEditRPData* data, F f) {
  const Cardinal held = data->State & rpstFormatting;
  data->State |= rpstFormatting;
  ScopeGuard release([&] { data->State = (data->State & ~rpstFormatting) | held; });
  f();
}

}  // namespace

void TRPTableItemInfo::ApplyStyleConversionInside(TCustomRPData*, Longint userData, bool selectedOnly,
                                                  Byte mode) {
  if (!Options.Contains(rptoEditing) || mode > static_cast<Byte>(TStyleCommand::TextTemplate)) return;
  const auto command = static_cast<TStyleCommand>(mode);
  const int itemNo = GetMyItemNo();
  Longint paraWidth = 0;
  if (selectedOnly) {
    int top, left, cols, rows;
    if (!GetSelectionBounds(/*includeEditedCell=*/false, top, left, cols, rows) || !CanChangeDocument())
      return;
    paraWidth = SaveParaWidth(itemNo);
    BeginTableUndoGroup();
  }
  ScopeGuard ended([&] {
    if (!selectedOnly) return;
    if (State & rptsChanged) ReformatForParaWidth(itemNo, paraWidth);
    EndTableUndoGroup();
    NotifyDocumentChanged(/*clearRedo=*/true);
  });
  TOwned<TCustomRichPaneEdit> editor = CreateTempEditor(*this);
  if (!editor) return;
  TRPEditRPData* data = editor->EditData();

  TRPUndoMultiCellsModify* record = nullptr;
  TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr;
  TRPUndoList* dest = edit ? edit->GetUndoDestList() : nullptr;
  if (dest) {
    record = Create<TRPUndoMultiCellsModify>();
    record->ItemNo = itemNo;
    record->UndoList =
        Create<TRPUndoList>(dynamic_cast<TCustomRPFormattedData*>(edit->GetAbsoluteRootData()));
    dest->AppendRecord(record);
  }
  // A command that changed no cell leaves no record.
  ScopeGuard dropUnused([&] {
    if (!record || record->RowIndexes.Count() > 0) return;
    TRPUndoInfos* group = dest->LastGroup();
    if (const int index = group ? group->IndexOf(record) : -1; index >= 0) group->Delete(index);
  });
  auto* control = static_cast<TCustomRichPaneEdit*>(editor->Parent());
  if (command == TStyleCommand::ParaConversion)
    editor->OnParaStyleConversion = control->OnParaStyleConversion;
  if (command == TStyleCommand::TextConversion) editor->OnStyleConversion = control->OnStyleConversion;

  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if ((selectedOnly && !IsCellSelected(r, c)) || !AllowCellEditing(r, c, /*automatic=*/true)) return;
    LoadCell(*editor, cell);
    ScopeGuard restore([&] { cell->MoveItemsFrom(data); });
    editor->SelectAll();
    const int before = data->UndoList->Count();
    WithoutCaretUpdates(data, [&] { Apply(*editor, command, userData); });
    if (data->UndoList->Count() == before) return;
    if (record) record->TakeGroups(r, c, data->UndoList.get(), before);
    SetChangedFlag();
  });
  if (ChangesTextStyles(command)) RestartLiveSpelling();
}

void TRPTableItemInfo::ReplayMultiCellHistory(TRPUndoMultiCellsModify* record, TRPEditRPData* rpData) {
  TRPUndoMultiCellsModify* inverse = nullptr;
  if (TRPUndoList* dest = rpData->GetUndoDestList()) {
    inverse = Create<TRPUndoMultiCellsModify>();
    inverse->ItemNo = record->ItemNo;
    inverse->ForRedo = !record->ForRedo;
    inverse->UndoList = Create<TRPUndoList>(record->UndoList->FRPData);
    dest->AppendRecord(inverse);
  }
  TOwned<TCustomRichPaneEdit> editor = CreateTempEditor(*this);
  if (!editor) return;
  TRPEditRPData* data = editor->EditData();
  TRPUndoList* held = record->UndoList;
  while (held->Count() > 0 && record->RowIndexes.Count() > 0) {
    const int row = record->RowIndexes[0], col = record->ColIndexes[0];
    const int groups = std::min(static_cast<int>(record->GroupCounts[0]), held->Count());
    record->RowIndexes.Delete(0);
    record->ColIndexes.Delete(0);
    record->GroupCounts.Delete(0);
    TRPTableCellData* cell = GetCell(row, col);
    if (!cell) {
      // A cell the grid no longer has: its steps go with it.
      for (int i = 0; i < groups; ++i) held->Delete(0);
      continue;
    }
    LoadCell(*editor, cell);
    ScopeGuard restore([&] { cell->MoveItemsFrom(data); });
    for (int i = 0; i < groups; ++i) {
      data->UndoList->AppendGroup(held->Groups(0));
      held->DetachAt(0);
    }
    const int redoBefore = data->RedoList->Count();
    WithoutCaretUpdates(data, [&] {
      while (data->UndoList->Count() > 0) data->UndoList->Undo(data);
    });
    if (inverse) inverse->TakeGroups(row, col, data->RedoList.get(), redoBefore);
  }
  SetChangedFlag();
}

}  // namespace tk
