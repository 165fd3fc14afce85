// What the editing document asks of the editor control that owns it, beyond what a viewer answers: the
// Modified flag, the change notification, the current styles (whose setters fire the control's events),
// clearing undo, live spelling, the editor's state and options, its permission to change, and its
// window's system caret.
#pragma once

#include "richtext/layout/ViewerHost.h"

namespace tk {

// The viewer host is a virtual base: the editor control is a viewer control too, with one viewer host.
class IRPEditorHost : public virtual IRPViewerHost {
 public:
  // Whether the document may change now (the editor asks its OnChanging handler); the key actions end
  // silently when it answers false.
  virtual bool CanChange() { return true; }
  // The same for a change that comes from outside the editor's own mouse handling (a table's border
  // drag ends while the table still holds the mouse).
  virtual bool CanChange(bool fromOutside) { return CanChange(); }
  // Live spelling hears of typed and deleted characters of rpData's item itemNo.
  virtual void LiveSpellingTextInserted(TCustomRPData* rpData, int itemNo, WideChar ch, Longint offs) {}
  virtual void LiveSpellingTextDeleted(TCustomRPData* rpData, int itemNo, Longint count, Longint first) {}
  virtual void SetModified(bool value) = 0;
  // After every edit; clearRedo drops the redo list (a new action, not an undo or redo).
  virtual void NotifyChanged(bool clearRedo) = 0;
  virtual void SetCurTextStyleNo(Longint value) = 0;
  virtual void SetCurParaStyleNo(Longint value) = 0;
  virtual void ClearUndo() = 0;
  // Live spelling checks the document again from (itemNo, offs) of rpData.
  virtual void LiveSpellingRecheckFrom(TCustomRPData* rpData, int itemNo, Longint offs) = 0;

  // The caret. The defaults are those of an editor without a window or focus.
  virtual bool HasFocus() { return false; }
  virtual bool IsReadOnly() { return false; }
  // EditorOptions: rpoHideReadOnlyCaret and rpoNoCaretHighlightJumps.
  virtual bool HidesReadOnlyCaret() { return false; }
  virtual bool NoCaretHighlightJumps() { return false; }
  // A table cell's editor is open over the document.
  virtual bool HasActiveInplaceEditor() { return false; }
  // The system caret of the editor's window, in client pixels.
  virtual void CreateSystemCaret(Longint width, Longint height) {}
  virtual void SetSystemCaretPos(Longint x, Longint y) {}
  virtual void ShowSystemCaret() {}
  virtual void HideSystemCaret() {}
  virtual void DestroySystemCaret() {}
  // OnCaretMove.
  virtual void FireCaretMove() {}
  // Before the selection of the document changes.
  virtual void SelectionChanging() {}
  // Live spelling checks the item that the caret leaves.
  virtual void LiveSpellingCheckModified(TCustomRPData* rpData, int itemNo) {}

  // ---- style commands
  // EditorOptions: rpoClearTagOnStyleApp (restyled text loses its tags).
  virtual bool ClearsTagOnStyleApp() { return false; }

  // Item resizing: EditorOptions hold rpoNoImageResize (no handles on pictures and controls).
  virtual bool NoImageResize() { return false; }
};

}  // namespace tk
