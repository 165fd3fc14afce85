// The editor's side of live spelling: its editing notifications and changes steer the root editor's
// spelling thread.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/LiveSpelling.h"

namespace tk {

void TCustomRichPaneEdit::LiveSpellingRecheckFrom(TCustomRPData* rpData, int itemNo, Longint offs) {
  // The spelling object is looked up on the root editor, while rpData names the document that
  // itemNo counts in. A nested editor therefore passes its own document along with its own item
  // numbers.
  if (TRPLiveSpelling* live = GetRootEditor()->LiveSpelling()) live->RecheckFrom(rpData, itemNo, offs);
}

void TCustomRichPaneEdit::LiveSpellingTextInserted(TCustomRPData* rpData, int itemNo, WideChar ch,
                                                   Longint offs) {
  if (TRPLiveSpelling* live = GetRootEditor()->LiveSpelling()) live->TextInserted(rpData, itemNo, ch, offs);
}

void TCustomRichPaneEdit::LiveSpellingTextDeleted(TCustomRPData* rpData, int itemNo, Longint count,
                                                  Longint first) {
  if (TRPLiveSpelling* live = GetRootEditor()->LiveSpelling())
    live->TextDeleted(rpData, itemNo, count, first);
}

void TCustomRichPaneEdit::LiveSpellingCheckModified(TCustomRPData* rpData, int itemNo) {
  if (TRPLiveSpelling* live = GetRootEditor()->LiveSpelling()) live->CheckModified(rpData, itemNo);
}

void TCustomRichPaneEdit::LiveSpellingBeforeChange() {
  TRPLiveSpelling* live = GetRootEditor()->LiveSpelling();
  if (!live) return;
  // The caret is taken from the active editor, which may be a nested one and not the editor that
  // was called.
  TRPEditRPData* active = GetActiveEditor()->EditData();
  live->BeforeChange(FTyping, active, active->GetCaretItemNo());
}

void TCustomRichPaneEdit::LiveSpellingBeforeUndo() {
  if (TRPLiveSpelling* live = GetRootEditor()->LiveSpelling()) live->BeforeUndo();
}

void TCustomRichPaneEdit::LiveSpellingAfterChange() {
  // Inside an undo group the change is not over yet.
  if (EditData()->UndoList->GroupModeCount > 0 || GetActiveEditor()->EditData()->UndoList->GroupModeCount > 0)
    return;
  TCustomRichPaneEdit* root = GetRootEditor();
  // A running check is continued whatever the mode. One that isn't running is started only when
  // this editor's own mode is rplspOnChange, and the start is made on the root.
  if (root->LiveSpelling() && root->LiveSpelling()->Running())
    root->ContinueLiveSpelling();
  else if (FLiveSpellingMode == rplspOnChange)
    root->StartLiveSpelling();
}

}  // namespace tk
