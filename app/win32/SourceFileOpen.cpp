// The source pane's Open, recorded for undo: the plain-text reader appends the lines without records of
// its own, so the appended run (and the caret's empty paragraph it replaces) is recorded afterwards as one
// insertion group. Without it the undo list's records would name items by numbers that no longer hold
// what they held, and Ctrl+Z would undo earlier typing in the wrong place.
#include "app/win32/SourceFileOpen.h"

#include "app/win32/MainForm.h"
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void AppendTextFileUndoable(TCustomRichPaneEdit* editor, const WideString& fileName) {
  // Stops live spelling and keeps at least the caret's empty paragraph.
  if (!editor->CanChange(false)) return;
  TRPEditRPData* data = editor->EditData();
  const bool onlyCaretParagraph = TfrmMain::HoldsNoText(editor) && editor->GetItemCount() == 1;
  const int first = editor->GetItemCount();
  ScopeGuard format([&] { editor->Format(); });
  editor->LoadText(fileName, 0, 0, true);
  const int count = editor->GetItemCount() - first;
  if (count <= 0) return;

  data->BeginUndoGroup(TRPUndoType::rputInsert, true);
  data->SetUndoGroupMode(true);
  ScopeGuard endGroup([&] {
    data->SetUndoGroupMode(false);
    editor->Change();
  });
  if (TRPUndoInsertItemsInfo* record = data->AddInsertItemsRecord(first, count)) {
    static_cast<void>(data->FinishInsertItems(first, count, record));
    record->FullReformat = true;  // a file's worth of lines: its removal formats the whole document
  }
  // The file's first line starts the document, as it does when nothing was typed. Undone first, the
  // deletion puts the empty paragraph back before the run, where the insertion record expects it.
  if (onlyCaretParagraph) static_cast<void>(data->DeleteItemUndoable(0));
}

}  // namespace tk
