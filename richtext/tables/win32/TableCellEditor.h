// TRPTableInplaceEdit, the editor control a table lays over the cell being edited, and its document
// TRPTableInplaceRPData, which holds the cell's items while it is open. Typing, selecting and undo stay in
// the cell; scrolling, jumps, events and moves to other cells go to the table and the controls around it.
//
//   table->OpenCellEditor(-1, row, col, /*jumpsActive=*/false, /*caretAtStart=*/true, ...);
//   table->InplaceEditor->InsertText("typed");  // lands in the cell
//   table->DestroyCellEditor(/*notify=*/true);   // the items go back into the cell
#pragma once

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/RPMessages.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

class TRPMessageData;
enum class TRPMessageKind : Byte;
class TRPTableCellData;
class TRPTableInplaceEdit;

// Moving to another cell (kRPCellMoveMessage, RPMessages.h) carries a TRPGetOutDirection in wParam, or
// one of the two below. The editor frees itself on the toolkit's CM_RELEASE, posted with its token.
constexpr WPARAM kRPCellMoveNext = rpdNextCell;
constexpr WPARAM kRPCellMovePrevious = rpdPreviousCell;

// After every change of the editor's content (the table reformats around it).
using TRPCellChangedEvent = TMethodPtr<void(TRPTableInplaceEdit* editor, bool clearRedo)>;

class TRPTableInplaceRPData : public TRPEditRPData {
  TK_CLASS(TRPTableInplaceRPData)
  using TRPEditRPData::TRPEditRPData;

  // The document area was sized since the table last asked; asking clears it.
  bool TakeSizeChanged();

  TCustomRPData* GetSourceData() override;
  TCustomRPData* GetAbsoluteParentData() override;
  TCustomRPData* GetAbsoluteRootData() override;
  void SetDocumentAreaSize(Longint width, Longint height, bool updateBars) override;
  bool IsMainControlData() const override { return false; }
  int GetParentInfo(TRPStoreSubRPData*& location) override;
  AnsiString DoItemHint(TCustomRPFormattedData* rpData, int itemNo, const AnsiString& hint) override;
  void GetOriginOffset(Longint& x, Longint& y) override;
  void ScrollToShowRect(Longint x, Longint y, Longint height, Longint width) override;
  // A press inside the cell's selection starts the drag from the outermost document's control, whose
  // drag source renders and deletes the cell's selection: that drag is this document's too.
  bool IsDragging() override;
  // Jumps and double-clicks fire on the control of the outermost document.
  void DoJump(Longint id) override;
  void DoRPDblClick(const AnsiString& word, Longint styleNo) override;
  // The table's document keeps the jumps of the edited cell live.
  Longint ActivateJumps(bool force) override;
  void DeactivateJumps() override;
  // Under the content the cell's look: its colour with its picture (the editor's own background in the
  // selected look); for a cell without colour what lies behind it, the control under a transparent
  // editor and the table's background, with the cell's picture over them.
  TRPBackground* GetBackground() override;
  void PaintBackground(TCanvas* canvas, const TRect& rect) override;
  // The items are the cell's while it is edited: the cell answers what lies behind them.
  void PrepareItemBackground(int itemNo, TRect& rect, bool forImage, TColor& color, TOwned<TBitmap>& bitmap,
                             bool& useBitmap) override;

 private:
  TRPTableInplaceEdit* Editor() const;
  bool ShowsSelected(const TRPTableCellData* cell) const;
  bool FSizeChanged = false;
};

class TRPTableInplaceEdit : public TRichPaneEdit {
  TK_CLASS(TRPTableInplaceEdit)
  TK_MESSAGE_MAP

  explicit TRPTableInplaceEdit(TComponent* owner);
  ~TRPTableInplaceEdit() override;
  void BeforeDestruction() override;

  // ---- set by the table while it opens the editor
  // The document that holds the table: its options and style sheet, one pixel per vertical step.
  void AttachToTableDocument(TCustomRPData* document);
  // The edited cell, the table's item number and the cell padding as all four margins; the undo lists
  // record for the outermost document.
  void SetCellInfo(int row, int col, TRPTableItemInfo* table, Longint cellPadding);
  void SetClearing() { FClearing = true; }
  // The cell padding as all four margins.
  void SetPadding(Longint cellPadding);
  // The colour behind the cell and whether the control behind shows through; kept aside while the
  // selected look shows.
  void TakeCellLook(TColor color, bool transparent);
  bool TakeSizeChanged();
  // The selected look while a mouse selection covers several cells: the style sheet's SelColor.
  void SetSelectedLook(bool on);
  void RecordClickTime();
  // The press that opened the editor, in its client coordinates: the editor captures the mouse and
  // handles the press as its own.
  void ReceivePress(TMouseButton button, TShiftState shift, int x, int y);
  TRPTableInplaceRPData* InplaceData() { return static_cast<TRPTableInplaceRPData*>(RPData()); }

  TCustomRPData* TableDocument = nullptr;  // borrowed: the document that holds the table
  TRPTableItemInfo* Table = nullptr;       // borrowed
  TRPTableCellData* Cell = nullptr;        // borrowed: the edited cell
  int Row = -1, Col = -1;
  int TableItemNo = -1;
  bool Transparent = false;     // neither cell nor table has a colour: the control behind paints first
  bool VScrollAllowed = false;  // the content is taller than the editor (or the cell than the limit)
  bool Busy = false;            // a cell selection started inside the editor is not released yet
  TRPCellChangedEvent OnCellChanged;

  // The control of the outermost document, where the editor's events fire; nil when none.
  TCustomRichPane* OutermostControl();
  // The editor that holds the table's document; nil in a viewer.
  TCustomRichPaneEdit* MainEditor();
  // Posts a record of an event to the outermost control; freed unposted when there is none.
  void PostToOutermost(TOwned<TRPMessageData> data);
  // The cell's step replayed by undo or redo: posted to this editor, performed once per post.
  void PostUndoReplay(bool redo);
  // The editor is closing or closed: its content is back in the cell and only its release is pending.
  bool IsClosing() const { return FClosing; }
  // The current text and paragraph style notifications, once the caret is placed.
  void FireCurrentStyles() {
    FireCurTextStyleChanged();
    FireCurParaStyleChanged();
  }
  // Takes the control's settings and handlers, then routes the events that concern the table's control
  // through the forwarders below.
  void TakeEventsOf(TCustomRichPane* control);

  // ---- the editor's events forwarded to the control that shows the table (client points converted)
  void EditorCaretGetOut(TCustomRichPaneEdit* sender, TRPGetOutDirection direction);
  void EditorRPMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int itemNo, Longint x,
                         Longint y);
  void EditorRPMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int itemNo, Longint x,
                       Longint y);
  void EditorMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void EditorDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  // A drop reaches the control once, as an event posted to it: the source may be gone when it arrives,
  // and the editor under the drop may be freed by the control's handling.
  void EditorDragDrop(TObject* sender, TObject* source, int x, int y);
  void EditorControlAction(TCustomRichPane* sender, TRPControlAction action, int itemNo, TControl* control);

  // ---- editing answered by the main editor
  bool GetReadOnly() override;
  void SetReadOnly(bool value) override;
  bool CanChange(bool fromOutside) override;
  void NotifyChanged(bool clearRedo) override;
  void Undo() override;
  void Redo() override;
  TRPRTFReaderProperties* RTFReadProperties() override;
  bool HasSmartPopupProperties() override;
  void SetVScrollPos(int pos, bool redraw) override;
  void SetHScrollPos(int pos) override {}  // the editor never scrolls sideways
  void RefreshWithEditors(bool refresh) override;
  void ReleaseAsInplaceEditor() override;

 protected:
  TRichPaneRPData* CreateRPData() override;
  TClass GetDataClass() override;
  void WndProc(TMessage& message) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(WideChar& key) override;
  void Click() override;
  void DoEndDrag(TObject* target, int x, int y) override;
  // A left press anchors a cell selection in the table; moves with the button down reach the table's
  // control so that it extends the selection, and the release ends it there (win32/TableMouse.cpp).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  void CellMove(TMessage& message);
  void CellUndoReplay(TMessage& message);
  void CellRedoReplay(TMessage& message);
  void CellFree(TMessage& message);
  void UndoToParent(TMessage& message);

 private:
  // What the destructor would do, once: the nested editor goes, the table's document and the table hear
  // that the editing ended (the content goes back), the focus goes back to the parent.
  void Close();
  void PostDragEvent(Byte kind, TObject* object, int x, int y);
  // The control that shows the table receives a mouse message at an editor point, in its own client
  // coordinates; nothing when there is no such control.
  void SendMouseToTableControl(UINT message, TShiftState shift, int x, int y);
  void PostRPMouse(TRPMessageKind kind, TMouseButton button, TShiftState shift, Longint x, Longint y);
  // The control that shows the table's document; nil when none.
  TCustomRichPane* TableControl();
  // The number, in the outermost document, of the item that holds the table (the table when not nested).
  int GetRootItemNo();

  bool FClearing = false;
  bool FClosing = false;
  bool FReleasePosted = false;
  int FHandlerDepth = 0;          // messages being handled: the editor is not freed under them
  TSelfPostedMessages FOwnPosts;  // moves and replays posted and not yet performed
  bool FFreePosted = false;
  bool FClickTimeSet = false;
  DWORD FClickTime = 0;
  TColor FSavedColor = clNone;
};

}  // namespace tk
