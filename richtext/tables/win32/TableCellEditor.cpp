// The cell editor control and its document. The editor is freed by its table while it may be handling one
// of its own messages (moving to another cell, a selection over several cells): closing then happens at
// once and the object goes with a message it posts itself, so no handler runs on a freed editor.
#include "richtext/tables/win32/TableCellEditor.h"

#include <richedit.h>

#include <utility>

#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/win32/RPMessageData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/Background.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Lays an editor control over one table cell; while it is open, its document holds the cell's
// items and asks the cell about parents, origin and background. Read-only state and leftover undo
// steps are answered by the editor around it, while clicks, jumps and drops are posted to the
// outermost control. AttachToTableDocument has to run before SetCellInfo, which looks the table up
// in the attached document. Moves and replays are messages the editor posts to itself and accepts
// only when it finds them among its own posts. Close runs once and has the table take the content
// back.
TK_IMPLEMENT_CLASS(TRPTableInplaceRPData, TRPEditRPData)
TK_IMPLEMENT_CLASS(TRPTableInplaceEdit, TRichPaneEdit)
TK_MESSAGES(TRPTableInplaceEdit, TK_MESSAGE(kRPCellMoveMessage, CellMove),
            TK_MESSAGE(kRPCellUndoReplayMessage, CellUndoReplay),
            TK_MESSAGE(kRPCellRedoReplayMessage, CellRedoReplay), TK_MESSAGE(CM_RELEASE, CellFree),
            TK_MESSAGE(WM_UNDO, UndoToParent), TK_MESSAGE(EM_UNDO, UndoToParent),
            TK_MESSAGE(EM_CANUNDO, UndoToParent), TK_MESSAGE(EM_REDO, UndoToParent),
            TK_MESSAGE(EM_CANREDO, UndoToParent))

namespace {

// The document flags a cell editor drops: a control's own root document (0x100) and every editor's 0x80.
constexpr Word kNotARootDocumentFlags = 0x0080 | 0x0100;

}  // namespace

// ------------------------------------------------------------------------------------- the document

TRPTableInplaceEdit* TRPTableInplaceRPData::Editor() const {
  // Null when the host's control is not a cell editor; the callers test for it and then behave
  // like a plain document or do nothing.
  return dynamic_cast<TRPTableInplaceEdit*>(Host()->GetControl());
}

// Reading clears the flag, so one change is answered once. The table also takes it again after its
// own relayout, to discard changes that relayout caused.
bool TRPTableInplaceRPData::TakeSizeChanged() { return std::exchange(FSizeChanged, false); }

TCustomRPData* TRPTableInplaceRPData::GetSourceData() {
  TRPTableInplaceEdit* editor = Editor();
  return editor && editor->Cell ? static_cast<TCustomRPData*>(editor->Cell) : this;
}

TCustomRPData* TRPTableInplaceRPData::GetAbsoluteParentData() {
  TRPTableInplaceEdit* editor = Editor();
  return editor && editor->Cell ? editor->Cell->GetAbsoluteParentData() : nullptr;
}

// Root and parent are looked up through the cell, so a nested table climbs on to the main
// document. Without a cell the document is its own root and has no parent.
TCustomRPData* TRPTableInplaceRPData::GetAbsoluteRootData() {
  TRPTableInplaceEdit* editor = Editor();
  return editor && editor->Cell ? editor->Cell->GetAbsoluteRootData() : this;
}

void TRPTableInplaceRPData::SetDocumentAreaSize(Longint width, Longint height, bool updateBars) {
  // Only a real change: the table is laid out again around its editor for each one.
  const bool changed = width != GetScrollRangeWidth() || height != DocumentHeight;
  // The sizes are compared before this call so that the test sees the old ones.
  TRPEditRPData::SetDocumentAreaSize(width, height, updateBars);
  // Set here and cleared only by TakeSizeChanged: several changes before the table looks count as
  // one.
  if (changed) FSizeChanged = true;
}

int TRPTableInplaceRPData::GetParentInfo(TRPStoreSubRPData*& location) {
  TRPTableInplaceEdit* editor = Editor();
  if (!editor || !editor->Cell) return TRPEditRPData::GetParentInfo(location);
  return editor->Cell->GetParentInfo(location);
}

AnsiString TRPTableInplaceRPData::DoItemHint(TCustomRPFormattedData* rpData, int itemNo,
                                             const AnsiString& hint) {
  TRPTableInplaceEdit* editor = Editor();
  return editor && editor->Cell ? editor->Cell->DoItemHint(rpData, itemNo, hint)
                                : TRPEditRPData::DoItemHint(rpData, itemNo, hint);
}

void TRPTableInplaceRPData::GetOriginOffset(Longint& x, Longint& y) {
  TRPTableInplaceEdit* editor = Editor();
  if (!editor || !editor->Cell || !editor->Table) return TRPEditRPData::GetOriginOffset(x, y);
  editor->Cell->GetOriginOffset(x, y);
  // The editor has the cell padding as its own margins (SetPadding), so it is taken off the cell's
  // origin to avoid counting it twice: a cell origin of 104 with padding 4 gives 100.
  x -= editor->Table->CellPadding;
  y -= editor->Table->CellPadding;
}

void TRPTableInplaceRPData::ScrollToShowRect(Longint x, Longint y, Longint height, Longint width) {
  TRPTableInplaceEdit* editor = Editor();
  auto* outer = editor ? dynamic_cast<TCustomRPFormattedData*>(editor->TableDocument) : nullptr;
  // An editor allowed to scroll shows the place itself; any other leaves it to the document around
  // the table, with the rectangle shifted by the editor's position.
  if (!outer || editor->VScrollAllowed) return TRPEditRPData::ScrollToShowRect(x, y, height, width);
  outer->ScrollToShowRect(x + GetHOffs() + editor->Left(), y + GetVOffs() + editor->Top(), height, width);
}

bool TRPTableInplaceRPData::IsDragging() {
  TCustomRPFormattedData* root = GetFormattedRoot();
  // The test against this document keeps a root from calling itself without end.
  return root != this ? root->IsDragging() : TRPEditRPData::IsDragging();
}

void TRPTableInplaceRPData::DoJump(Longint id) {
  TRPTableInplaceEdit* editor = Editor();
  if (!editor) return;
  // The jump is posted, not fired here: its handler may close this editor, which must first finish
  // the message it is in.
  TOwned<TRPJumpMessageData> data{Create<TRPJumpMessageData>()};
  data->Kind = static_cast<Byte>(TRPMessageKind::Jump);
  data->Id = id;
  editor->PostToOutermost(std::move(data));
}

void TRPTableInplaceRPData::DoRPDblClick(const AnsiString& word, Longint styleNo) {
  TRPTableInplaceEdit* editor = Editor();
  if (!editor) return;
  TOwned<TRPDblClickMessageData> data{Create<TRPDblClickMessageData>()};
  data->Kind = static_cast<Byte>(TRPMessageKind::RPDblClick);
  data->Word = word;
  data->StyleNo = styleNo;
  editor->PostToOutermost(std::move(data));
}

// The outer document may belong to a cell editor too, so the call climbs level by level through
// nested tables. The value returned is this editor's own; the outer one's is dropped.
Longint TRPTableInplaceRPData::ActivateJumps(bool force) {
  TRPTableInplaceEdit* editor = Editor();
  if (auto* outer = editor ? dynamic_cast<TRPEditRPData*>(editor->TableDocument) : nullptr)
    outer->ActivateJumps(force);
  // The cell's own jumps are live in the editor that holds its items.
  return TRPEditRPData::ActivateJumps(force);
}

void TRPTableInplaceRPData::DeactivateJumps() {
  TRPTableInplaceEdit* editor = Editor();
  if (auto* outer = editor ? dynamic_cast<TRPEditRPData*>(editor->TableDocument) : nullptr)
    outer->DeactivateJumps();
  TRPEditRPData::DeactivateJumps();
}

bool TRPTableInplaceRPData::ShowsSelected(const TRPTableCellData* cell) const {
  // The editor's selected look, or the cell flagged by a selection of the table's cells.
  return ((State | cell->State) & rpstCellSelected) != 0;
}

TRPBackground* TRPTableInplaceRPData::GetBackground() {
  TRPTableInplaceEdit* editor = Editor();
  TRPTableCellData* cell = editor ? editor->Cell : nullptr;
  // A cell shown as selected does not offer its own background, which leaves the answer to the
  // base class.
  if (cell && !ShowsSelected(cell))
    if (TRPBackground* own = cell->GetBackground()) return own;
  return TRPEditRPData::GetBackground();
}

// Two ways to paint: a cell with a colour, or in the selected look, gets one background or one
// fill and is done. A cell without a colour is built up from back to front: the control behind,
// the table's background, then the cell's own picture.
void TRPTableInplaceRPData::PaintBackground(TCanvas* canvas, const TRect& rect) {
  TRPTableInplaceEdit* editor = Editor();
  TRPTableCellData* cell = editor ? editor->Cell : nullptr;
  if (!cell || !editor->Table) return TRPEditRPData::PaintBackground(canvas, rect);
  // The canvas's origin is rect's corner; the editor's client area starts at the cell's corner lowered by
  // its vertical alignment, and its document scrolls under it.
  const TRect area{0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
  // For an unscrolled editor with rect's corner at (10, 20) and an alignment offset of 6, the
  // cell's corner is at (-10, -26). The sums are made in 64 bits because negating or adding
  // extreme coordinates could overflow 32, and are then clamped.
  const TPoint cellCorner{Clamp32(-Int64{rect.Left} - GetHOffs()),
                          Clamp32(-Int64{rect.Top} - GetVOffs() - cell->GetVAlignOffset())};
  auto drawCellPicture = [&](TRPBackground* picture, TColor color) {
    // The picture is laid out over the whole cell, not over the editor's area or the rectangle
    // being painted, so partial repaints line up with each other.
    picture->Draw(canvas, area, 0, 0, cellCorner.X, cellCorner.Y, cell->Width, cell->Height, color,
                  /*clip=*/false);
  };
  if (cell->Color != clNone || ShowsSelected(cell)) {
    // The editor's colour: the cell's own, or SelColor in the selected look.
    const TColor color = GetColor();
    // The background receives the colour as well, so no separate fill follows it.
    if (TRPBackground* background = GetBackground()) return drawCellPicture(background, color);
    if (color == clNone) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(area);
    // Left clear so that later drawing on this canvas does not inherit the solid fill.
    canvas->Brush()->SetStyle(bsClear);
    return;
  }
  // The rectangle is moved into the parent's coordinates: with the editor at Left 200, a rect.Left
  // of 10 becomes 210. This has to come first, as the layers below are drawn over it.
  if (editor->Transparent)
    if (auto* behind = dynamic_cast<TCustomRichPane*>(editor->Parent()))
      behind->RPData()->PaintBackground(canvas, {rect.Left + editor->Left(), rect.Top + editor->Top(),
                                                 rect.Right + editor->Left(), rect.Bottom + editor->Top()});
  // Going back by the cell's position gives the table's corner: a cell corner at -10 with cell
  // Left 120 puts the table at -130.
  editor->Table->DrawTableBackgroundForCell(
      canvas, area, {Clamp32(Int64{cellCorner.X} - cell->Left), Clamp32(Int64{cellCorner.Y} - cell->Top)});
  // No colour is passed, since a fill would cover the layers just painted.
  if (TRPBackground* picture = cell->GetBackground(); picture && picture->IsVisible())
    drawCellPicture(picture, clNone);
}

void TRPTableInplaceRPData::PrepareItemBackground(int itemNo, TRect& rect, bool forImage, TColor& color,
                                                  TOwned<TBitmap>& bitmap, bool& useBitmap) {
  TRPTableInplaceEdit* editor = Editor();
  if (!editor || !editor->Cell)
    return TRPEditRPData::PrepareItemBackground(itemNo, rect, forImage, color, bitmap, useBitmap);
  editor->Cell->PrepareItemBackground(itemNo, rect, forImage, color, bitmap, useBitmap);
}

// ------------------------------------------------------------------------------------- the control

TRPTableInplaceEdit::TRPTableInplaceEdit(TComponent* owner) : TRichPaneEdit(owner) {
  SetBorderStyle(bsNone);
  // Stays hidden until OpenCellEditor has placed it and filled it with the cell's items.
  SetVisible(false);
  SetDocFlags(GetDocFlags() & ~kNotARootDocumentFlags);
  SetWheelStep(0);
}

TRPTableInplaceEdit::~TRPTableInplaceEdit() = default;

// Covers an editor that is freed directly; if it was closed before, Close returns at once.
void TRPTableInplaceEdit::BeforeDestruction() {
  // While the control is whole: the viewer's own clears the document, which holds the cell's items.
  Close();
  TRichPaneEdit::BeforeDestruction();
}

TRichPaneRPData* TRPTableInplaceEdit::CreateRPData() {
  return Create<TRPTableInplaceRPData>(static_cast<IRPEditorHost*>(this));
}

TClass TRPTableInplaceEdit::GetDataClass() { return &TRPTableInplaceRPData::ClassInfo; }

void TRPTableInplaceEdit::Close() {
  if (FClosing) return;
  // Set before anything else: ending the editing below can lead back here through the table, whose
  // DestroyCellEditor leaves a closing editor alone.
  FClosing = true;
  TWinControl* parent = Parent();
  // A nested editor must know that everything is being cleared before it closes, or it would
  // restore selections and focus in controls that are going.
  if (FClearing)
    if (auto* nested = dynamic_cast<TRPTableInplaceEdit*>(GetInplaceEditor())) nested->SetClearing();
  // The nested editor closes first, so its items are back in their cell before this editor's
  // content returns to the table.
  DestroyInplaceEditor();
  // Hidden at once, because the object may live on until its posted release arrives.
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
  // A table that opened another editor since has no more business with this one.
  if (Table && Table->InplaceEditor == this) {
    // Cleared away (the document goes), the document only forgets the cell: nothing is deselected or
    // repainted in a control that may be going too.
    if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(TableDocument); doc && !FClearing)
      doc->ClearInplaceEditing(Cell);
    else if (doc && doc->GetInplaceItem() == Table)
      doc->AssignInplaceItem(nullptr);
    // Here the table takes the undo steps and the items back and forgets the editor; the document
    // has already ended the editing.
    Table->CellEditorClosing(FClearing);
  }
  if (!FClearing)
    if (auto* pane = dynamic_cast<TCustomRichPane*>(parent))
      if (!pane->ComponentState().Contains(csDestroying)) FocusViaParentForm(pane);
}

// Frees the editor at once when none of its messages is being handled, or when it has no window to
// post to. Otherwise it closes now and the object goes with the posted message. Callers must treat
// the editor as gone either way.
void TRPTableInplaceEdit::ReleaseAsInplaceEditor() {
  if (FHandlerDepth == 0 || !HandleAllocated()) return Free(this);
  Close();
  // One release is enough: a second would reach a freed editor's window.
  if (FReleasePosted) return;
  FReleasePosted = PostPrivateMessage(Handle(), CM_RELEASE, 0);
}

void TRPTableInplaceEdit::CellFree(TMessage&) {
  // The editor's own posts only: one it asked for to go, or one after a selection over several cells.
  if (FReleasePosted) {
    // A release asked for by ReleaseAsInplaceEditor: closing is done, only the object is left to
    // free.
    FReleasePosted = false;
    return Free(this);
  }
  if (!FFreePosted) return;
  FFreePosted = false;
  TWinControl* parent = Parent();
  // This path runs inside WndProc's counted part, so the release it asks for is not immediate: the
  // editor closes and posts a second message, which then frees it.
  if (Table && Table->InplaceEditor == this)
    Table->DestroyCellEditor(/*notify=*/true);
  else
    ReleaseAsInplaceEditor();
  if (parent && parent->Visible()) FocusViaParentForm(parent);
}

void TRPTableInplaceEdit::WndProc(TMessage& message) {
  // Handled ahead of the depth counter: the guard below would otherwise write to the freed editor
  // on its way out.
  if (message.Msg == CM_RELEASE && FReleasePosted) {
    TMessage copy = message;
    return CellFree(copy);  // nothing may touch the editor after this
  }
  if (message.Msg == WM_LBUTTONDOWN) {
    // Unsigned: the message clock wraps every 49.7 days.
    const DWORD elapsed = static_cast<DWORD>(GetMessageTime()) - FClickTime;
    // The click that opened the editor went to another window, so the system does not pair it with
    // this one. A click at 0xFFFFFFF0 and a press at 0x10 are 0x20, or 32 ms, apart, which counts
    // as a double click when the system's limit is longer.
    if (FClickTimeSet && elapsed < GetDoubleClickTime()) message.Msg = WM_LBUTTONDBLCLK;
    // Only the first press after opening is paired this way.
    FClickTimeSet = false;
  }
  // A count and not a flag, because messages can be sent to the editor while it handles another.
  // The guard also lowers it when a handler throws.
  ++FHandlerDepth;
  ScopeGuard handled([this] { --FHandlerDepth; });
  TRichPaneEdit::WndProc(message);
}

void TRPTableInplaceEdit::RecordClickTime() {
  FClickTime = static_cast<DWORD>(GetMessageTime());
  FClickTimeSet = true;
}

void TRPTableInplaceEdit::AttachToTableDocument(TCustomRPData* document) {
  TableDocument = document;
  SetOptions(document->GetOptions());
  SetRPFOptions(document->GetRPFOptions());
  SetRTFOptions(document->GetRTFOptions());
  SetStyle(document->GetRPStyle());
  SetVSmallStep(1);
}

void TRPTableInplaceEdit::SetCellInfo(int row, int col, TRPTableItemInfo* table, Longint cellPadding) {
  Row = row;
  Col = col;
  Table = table;
  // Set before the root is asked for below, since GetAbsoluteRootData goes through Cell.
  Cell = table->GetCell(row, col);
  TableItemNo = TableDocument ? TableDocument->FindItemNo(table) : -1;
  SetPadding(cellPadding);
  auto* root = dynamic_cast<TCustomRPFormattedData*>(EditData()->GetAbsoluteRootData());
  // The steps are handed to the table's document when the editor closes, so the lists refer to the
  // root document, which outlasts this editor.
  EditData()->UndoList->FRPData = root;
  EditData()->RedoList->FRPData = root;
}

void TRPTableInplaceEdit::SetPadding(Longint cellPadding) {
  SetLeftMargin(cellPadding);
  SetTopMargin(cellPadding);
  SetRightMargin(cellPadding);
  SetBottomMargin(cellPadding);
}

void TRPTableInplaceEdit::TakeCellLook(TColor color, bool transparent) {
  Transparent = transparent;
  // In the selected look the new colour is only remembered; SetSelectedLook applies it when that
  // look ends.
  if (EditData()->State & rpstCellSelected)
    FSavedColor = color;
  else
    SetColor(color);
  Invalidate();
}

bool TRPTableInplaceEdit::TakeSizeChanged() { return InplaceData()->TakeSizeChanged(); }

void TRPTableInplaceEdit::SetSelectedLook(bool on) {
  TRPEditRPData* data = EditData();
  // Turning the look on twice would save the selection colour as the cell's own, which could then
  // not be restored.
  if (static_cast<bool>(data->State & rpstCellSelected) == on) return;
  if (on) {
    data->State |= rpstCellSelected;
    FSavedColor = Color();
    if (TRPStyle* style = GetStyle()) SetColor(style->SelColor);
  } else {
    data->State &= ~rpstCellSelected;
    SetColor(FSavedColor);
  }
  data->UpdateCaret(/*scroll=*/false, /*keepStyles=*/true);
}

// Goes straight to the control of the root document, past the editors of nested tables; MainEditor
// goes up one level only.
TCustomRichPane* TRPTableInplaceEdit::OutermostControl() {
  return dynamic_cast<TCustomRichPane*>(EditData()->GetAbsoluteRootData()->GetParentControl());
}

TCustomRichPaneEdit* TRPTableInplaceEdit::MainEditor() {
  // Null when the table is shown by a document that cannot be edited.
  if (!dynamic_cast<TRPEditRPData*>(TableDocument)) return nullptr;
  return dynamic_cast<TCustomRichPaneEdit*>(TableDocument->GetParentControl());
}

void TRPTableInplaceEdit::PostToOutermost(TOwned<TRPMessageData> data) {
  // With no other control to receive it, the message is dropped and freed with its owner.
  if (TCustomRichPane* outer = OutermostControl(); outer && outer != this)
    outer->PostRPMessage(std::move(data));
}

void TRPTableInplaceEdit::PostUndoReplay(bool redo) {
  if (!HandleAllocated()) return;
  // Recorded as this editor's own post, so that the handler can tell it from a message sent by
  // someone else. Posting lets ReplayCellHistory finish before the steps are replayed.
  FOwnPosts.Post(Handle(), redo ? kRPCellRedoReplayMessage : kRPCellUndoReplayMessage, 0);
}

// ------------------------------------------------------------------------- editing answered by the main
// editor

bool TRPTableInplaceEdit::GetReadOnly() {
  // The editor's own flag, which ReplayCellHistory sets while a replay waits, plays no part in
  // this answer.
  TCustomRichPaneEdit* main = MainEditor();
  return main && main->GetReadOnly();
}

void TRPTableInplaceEdit::SetReadOnly(bool value) {
  if (TCustomRichPaneEdit* main = MainEditor()) main->SetReadOnly(value);
}

bool TRPTableInplaceEdit::CanChange(bool) {
  TCustomRichPaneEdit* main = MainEditor();
  // Without a main editor no change is allowed, although GetReadOnly answers false in that case.
  return main && main->CanChange(true);
}

void TRPTableInplaceEdit::NotifyChanged(bool clearRedo) {
  TRichPaneEdit::NotifyChanged(clearRedo);
  // The table lays itself out again from here if the size changed, so the base class handles the
  // change first.
  if (OnCellChanged) OnCellChanged(this, clearRedo);
}

void TRPTableInplaceEdit::Undo() {
  // The cell's own steps come first. Once they are used up, the same command goes on to the editor
  // around the table, level by level for nested tables.
  if (EditData()->UndoList->CurrentUndoType() != TRPUndoType::rputNone) return TRichPaneEdit::Undo();
  if (TCustomRichPaneEdit* main = MainEditor()) main->Undo();
}

void TRPTableInplaceEdit::Redo() {
  if (EditData()->RedoList->CurrentUndoType() != TRPUndoType::rputNone) return TRichPaneEdit::Redo();
  if (TCustomRichPaneEdit* main = MainEditor()) main->Redo();
}

TRPRTFReaderProperties* TRPTableInplaceEdit::RTFReadProperties() {
  auto* outer = TableDocument ? dynamic_cast<TCustomRichPane*>(TableDocument->GetParentControl()) : nullptr;
  // The comparison with this editor prevents endless recursion when no other control is found.
  return outer && outer != this ? outer->RTFReadProperties() : TRichPaneEdit::RTFReadProperties();
}

bool TRPTableInplaceEdit::HasSmartPopupProperties() {
  auto* outer = TableDocument ? dynamic_cast<TCustomRichPane*>(TableDocument->GetParentControl()) : nullptr;
  return outer && outer != this && outer->HasSmartPopupProperties();
}

void TRPTableInplaceEdit::SetVScrollPos(int pos, bool redraw) {
  // An editor that may not scroll ignores the request, so its text stays aligned with the cell
  // under it.
  if (VScrollAllowed) TRichPaneEdit::SetVScrollPos(pos, redraw);
}

void TRPTableInplaceEdit::RefreshWithEditors(bool refresh) {
  // Only a transparent editor shows what lies behind it, so the others need no refresh when that
  // changes.
  if (Transparent) TRichPaneEdit::RefreshWithEditors(refresh);
}

void TRPTableInplaceEdit::CellUndoReplay(TMessage& message) {
  // Another process can post the number too: only a replay this editor posted is performed.
  if (!FOwnPosts.Take(message)) return;
  // The undo record held the editor's own flag while it put the steps back; the main editor's stays.
  SetReadOnlyFlag(false);
  // ReplayCellHistory put the steps into this editor's own list, so Undo finds them here and does
  // not pass on to the main editor.
  Undo();
}

void TRPTableInplaceEdit::CellRedoReplay(TMessage& message) {
  if (!FOwnPosts.Take(message)) return;
  // Released before the redo, as in CellUndoReplay, so that the flag does not outlast the wait.
  SetReadOnlyFlag(false);
  Redo();
}

// Undo messages are sent on to the parent's window and its answer is returned, so EM_CANUNDO
// reports the parent's state. Without a window the answer is 0.
void TRPTableInplaceEdit::UndoToParent(TMessage& message) {
  TWinControl* parent = Parent();
  message.Result = parent && parent->HandleAllocated()
                       ? SendMessageW(parent->Handle(), message.Msg, message.WParam, message.LParam)
                       : 0;
}

// ------------------------------------------------------------------------------------- keys

void TRPTableInplaceEdit::KeyDown(Word& key, TShiftState shift) {
  // Ctrl+Tab stays with the base class. A plain Tab is posted as a move, because opening the next
  // cell closes this editor while it would still be handling the key.
  if (key != VK_TAB || shift.Contains(ssCtrl)) return TRichPaneEdit::KeyDown(key, shift);
  if (HandleAllocated())
    FOwnPosts.Post(Handle(), kRPCellMoveMessage,
                   shift.Contains(ssShift) ? kRPCellMovePrevious : kRPCellMoveNext);
  // Cleared even when there is no window to post to, so nothing else acts on the Tab.
  key = 0;
}

void TRPTableInplaceEdit::KeyPress(WideChar& key) {
  // The key state as the message stream left it, not as the keyboard is now: the tab character of Ctrl+Tab
  // comes in a posted message, by which time a quick hand may have let Ctrl go.
  if (key == u'\t' && GetKeyState(VK_CONTROL) >= 0) {
    key = 0;
    return;
  }
  TRichPaneEdit::KeyPress(key);
}

// ------------------------------------------------------------------------------------- events

void TRPTableInplaceEdit::Click() {
  // The click is the outermost control's: it fires there, once the editor's message is handled.
  TOwned<TRPClickMessageData> data{Create<TRPClickMessageData>()};
  data->Kind = static_cast<Byte>(TRPMessageKind::Click);
  PostToOutermost(std::move(data));
}

void TRPTableInplaceEdit::PostDragEvent(Byte kind, TObject* object, int x, int y) {
  TCustomRichPane* outer = OutermostControl();
  if (!outer || outer == this) return;
  TOwned<TRPDNDMessageData> data{Create<TRPDNDMessageData>()};
  data->Kind = kind;
  // Converted now, while the editor still has its place on the screen; it may be closed when the
  // message is handled.
  const TPoint p = outer->ScreenToClient(ClientToScreen(TPoint{x, y}));
  data->X = p.X;
  data->Y = p.Y;
  data->Obj = object;
  if (!data->HoldObject()) return;  // an object that cannot be watched cannot wait for the message
  outer->PostRPMessage(std::move(data));
}

void TRPTableInplaceEdit::EditorDragDrop(TObject*, TObject* source, int x, int y) {
  PostDragEvent(static_cast<Byte>(TRPMessageKind::DragDrop), source, x, y);
}

void TRPTableInplaceEdit::DoEndDrag(TObject* target, int x, int y) {
  PostDragEvent(static_cast<Byte>(TRPMessageKind::EndDrag), target, x, y);
}

void TRPTableInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if ((button == mbLeft || button == mbRight) && GetCaptureControl() == this) SetCaptureControl(nullptr);
  TRichPaneEdit::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  Busy = false;
  if (Table && Table->MouseSelecting) {
    // The table ends the selection; the control's own release event is the editor's, fired already.
    TCustomRichPane* control = TableControl();
    const TRPMouseEvent handler = control ? control->OnRPMouseUp : TRPMouseEvent{};
    // The handler is off while the forwarded release runs, so one release does not fire the event
    // twice. The guard puts it back even if that handling throws.
    ScopeGuard restore([&] {
      if (control) control->OnRPMouseUp = handler;
    });
    if (control) control->OnRPMouseUp = nullptr;
    SendMouseToTableControl(WM_LBUTTONUP, shift, x, y);
  }
  if (EditData()->State & rpstCellSelected) {
    // A selection over several cells ends the editing of this one. It is posted because the editor
    // is still inside its mouse message, and the flag prevents a second post; CellFree does the
    // rest.
    if (HandleAllocated() && !FFreePosted) FFreePosted = PostPrivateMessage(Handle(), CM_RELEASE, 0);
  } else {
    SetSelectedLook(false);
  }
}

// ------------------------------------------------------------------------------------- moving to another
// cell

void TRPTableInplaceEdit::CellMove(TMessage& message) {
  if (!FOwnPosts.Take(message)) return;  // another process's move would take the editing elsewhere
  // The editor may be closed on the way (opening another cell closes it): only locals after that.
  TWinControl* parent = Parent();
  TRPTableItemInfo* table = Table;
  TCustomRPData* document = TableDocument;
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(document);
  if (!table || !formatted || FClosing) return;
  const int direction = static_cast<int>(message.WParam);
  const int itemNo = TableItemNo, row = Row, col = Col;
  auto focusParent = [parent] {
    if (parent && parent->Visible()) FocusViaParentForm(parent);
  };
  if (direction == rpdTop || direction == rpdBottom) {
    // These two directions leave the table for the very start or end of the root document: with 5
    // items, the end is after item 4.
    auto* root = dynamic_cast<TCustomRPFormattedData*>(document->GetRootData());
    if (!root || root->GetItemCount() == 0) return;
    const int at = direction == rpdTop ? 0 : root->GetItemCount() - 1;
    const Longint offs = direction == rpdTop ? root->GetOffsBeforeItem(at) : root->GetOffsAfterItem(at);
    root->SetSelectionBounds(at, offs, at, offs);
    return focusParent();
  }
  // The direction comes from a message parameter, so values outside the known range are dropped
  // before the table sees them.
  if (direction < 0 || direction > static_cast<int>(kRPCellMovePrevious)) return;
  int toRow = row, toCol = col;
  if (table->GetCellTo(row, col, direction, toRow, toCol, /*noBeep=*/false)) {
    TRPTableItemInfo::TCellEditorOpening opening;
    // The caret enters on the side it comes from: moving right from cell (0, 0) to (0, 1) starts
    // at the beginning of the text, moving back starts at its end.
    opening.CaretAtStart = direction == rpdRight || direction == rpdDown || direction == kRPCellMoveNext;
    opening.CaretAtEnd = direction == rpdLeft || direction == rpdUp || direction == kRPCellMovePrevious;
    return table->OpenCellEditor(itemNo, toRow, toCol, opening);
  }
  if (direction == kRPCellMoveNext || direction == kRPCellMovePrevious) return;  // the table beeped
  const TRPTableCellData* cell = table->GetCell(row, col);
  // No cell lies further left or up, so the caret leaves the table and stands before it, at offset
  // 0 of its item; offset 1 below is after it.
  if ((direction == rpdLeft && col == 0) || (direction == rpdUp && row == 0)) {
    formatted->SetSelectionBounds(itemNo, 0, itemNo, 0);
    return focusParent();
  }
  // The spans are counted because a merged cell may reach the edge from further in: column 2
  // spanning 2 columns ends a table of 4.
  if (cell && ((direction == rpdRight && col + cell->ColSpan == table->Rows->GetColCount()) ||
               (direction == rpdDown && row + cell->RowSpan == table->Rows->Count()))) {
    formatted->SetSelectionBounds(itemNo, 1, itemNo, 1);
    focusParent();
  }
}

// ------------------------------------------------------------------------------------- forwarded events

TCustomRichPane* TRPTableInplaceEdit::TableControl() {
  return TableDocument ? dynamic_cast<TCustomRichPane*>(TableDocument->GetParentControl()) : nullptr;
}

int TRPTableInplaceEdit::GetRootItemNo() {
  int itemNo = Table ? Table->GetMyItemNo() : -1;
  // Each step replaces the number with that of the item one level further out. For a table at item
  // 2, inside a cell of a table at item 7 of the root, it goes from 2 to 7.
  for (TCustomRPData* doc = TableDocument; doc && doc->GetAbsoluteParentData();
       doc = doc->GetAbsoluteParentData()) {
    TRPStoreSubRPData* location = nullptr;
    itemNo = doc->GetParentInfo(location);
    // GetParentInfo hands out a location object on each step, which is the caller's to free.
    Free(location);
  }
  return itemNo;
}

void TRPTableInplaceEdit::TakeEventsOf(TCustomRichPane* control) {
  SetBiDiMode(control->BiDiMode());
  SetCursor(control->Cursor());
  SetDelimiters(control->Delimiters());
  SetRPFTextStylesReadMode(control->RPFTextStylesReadMode());
  SetRPFParaStylesReadMode(control->RPFParaStylesReadMode());
  // Copies the control's handlers first; the assignments below then replace those the editor must
  // answer or pass on itself, and would be overwritten if they came earlier.
  AssignEvents(control);
  OnRPMouseDown = {this, &TRPTableInplaceEdit::EditorRPMouseDown};
  OnRPMouseUp = {this, &TRPTableInplaceEdit::EditorRPMouseUp};
  OnControlAction = {this, &TRPTableInplaceEdit::EditorControlAction};
  OnMouseMove = {this, &TRPTableInplaceEdit::EditorMouseMove};
  OnDragOver = {this, &TRPTableInplaceEdit::EditorDragOver};
  OnDragDrop = {this, &TRPTableInplaceEdit::EditorDragDrop};
  OnCaretGetOut = {this, &TRPTableInplaceEdit::EditorCaretGetOut};
  if (auto* editor = dynamic_cast<TCustomRichPaneEdit*>(control)) {
    TRPEditorOptions options = editor->EditorOptions();
    // Tab has to reach KeyDown, which turns it into a move between cells, even if the main editor
    // does not take tabs.
    options.Include(rpoWantTabs);
    SetEditorOptions(options);
    // Only whether undo is on is taken over, not the count: a limit of 50 becomes -1 and 0 stays
    // 0.
    SetUndoLimit(editor->UndoLimit() != 0 ? -1 : 0);
  }
}

void TRPTableInplaceEdit::EditorCaretGetOut(TCustomRichPaneEdit*, TRPGetOutDirection direction) {
  // Posted for the same reason as Tab: the move may close the editor that is reporting the caret.
  // CellMove reads the direction back from WParam.
  if (HandleAllocated()) FOwnPosts.Post(Handle(), kRPCellMoveMessage, direction);
}

void TRPTableInplaceEdit::PostRPMouse(TRPMessageKind kind, TMouseButton button, TShiftState shift, Longint x,
                                      Longint y) {
  TCustomRichPane* outer = OutermostControl();
  if (!outer || outer == this || !dynamic_cast<TCustomRPFormattedData*>(TableDocument)) return;
  TOwned<TRPMouseUpDownMessageData> data{Create<TRPMouseUpDownMessageData>()};
  data->Kind = static_cast<Byte>(kind);
  const TPoint p = outer->ScreenToClient(ClientToScreen(TPoint{x, y}));
  data->X = p.X;
  data->Y = p.Y;
  // The item number the editor reported counts within the cell; listeners on the outermost control
  // need the root document's.
  data->ItemNo = GetRootItemNo();
  data->Shift = shift;
  data->Button = button;
  outer->PostRPMessage(std::move(data));
}

void TRPTableInplaceEdit::EditorRPMouseDown(TObject*, TMouseButton button, TShiftState shift, int, Longint x,
                                            Longint y) {
  PostRPMouse(TRPMessageKind::RPMouseDown, button, shift, x, y);
}

void TRPTableInplaceEdit::EditorRPMouseUp(TObject*, TMouseButton button, TShiftState shift, int, Longint x,
                                          Longint y) {
  PostRPMouse(TRPMessageKind::RPMouseUp, button, shift, x, y);
}

void TRPTableInplaceEdit::EditorMouseMove(TObject*, TShiftState shift, int x, int y) {
  // Called directly, with the position shifted to the control's: x 5 in an editor at Left 200
  // becomes 205. If that control is a cell editor too, its own handler adds its offset and passes
  // the event on.
  if (TCustomRichPane* control = TableControl(); control && control->OnMouseMove)
    control->OnMouseMove(control, shift, x + Left(), y + Top());
}

void TRPTableInplaceEdit::EditorDragOver(TObject*, TObject* source, int x, int y, TDragState state,
                                         bool& accept) {
  // This one cannot be posted, because the drag needs the value of accept before the call returns.
  if (TCustomRichPane* control = TableControl(); control && control->OnDragOver)
    control->OnDragOver(control, source, x + Left(), y + Top(), state, accept);
}

void TRPTableInplaceEdit::EditorControlAction(TCustomRichPane*, TRPControlAction action, int,
                                              TControl* control) {
  // The action is reported under the table's item number, since the number within the cell means
  // nothing to the outer document.
  if (TableDocument) TableDocument->DoControlAction(action, TableItemNo, control);
}

}  // namespace tk
