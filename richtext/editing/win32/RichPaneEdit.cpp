// The editor control: construction and published properties, state and current styles, focus and the
// system caret, permission to change and the change notification, deleting the selection, undo and redo,
// and the edit-control messages.
#include "richtext/editing/win32/RichPaneEdit.h"

#include <richedit.h>

#include "richtext/editing/EditRPData.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/layout/win32/SmartPopupProperties.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Turns the document view into an editor by answering window messages and public calls through the
// editing document, which holds the caret, the current styles and the undo and redo lists. A cell
// being edited is a nested editor of this same class, so calls may have to go down to the
// innermost editor or up to the root one. DeleteSelection asks CanChange first, while Undo and
// Redo test read-only themselves and report through NotifyChanged. An outer undo that finds a cell
// editor open is posted as a message and runs once that editor is destroyed. The focus and scroll
// handlers keep the system caret in step with the document.
TK_IMPLEMENT_CLASS(TCustomRichPaneEdit, TCustomRichPane)
TK_IMPLEMENT_CLASS(TRichPaneEdit, TCustomRichPaneEdit)
TK_MESSAGES(TCustomRichPaneEdit, TK_MESSAGE(WM_SETFOCUS, WMSetFocusEdit),
            TK_MESSAGE(WM_KILLFOCUS, WMKillFocusEdit), TK_MESSAGE(WM_GETDLGCODE, WMGetDlgCodeEdit),
            TK_MESSAGE(WM_KEYDOWN, WMKeyDownEdit), TK_MESSAGE(WM_CHAR, WMCharEdit),
            TK_MESSAGE(WM_SYSCHAR, WMSysCharEdit), TK_MESSAGE(WM_INPUTLANGCHANGE, WMInputLangChangeEdit),
            TK_MESSAGE(WM_IME_STARTCOMPOSITION, WMImeStartCompositionEdit),
            TK_MESSAGE(WM_IME_COMPOSITION, WMImeCompositionEdit), TK_MESSAGE(WM_CUT, WMCutEdit),
            TK_MESSAGE(WM_PASTE, WMPasteEdit), TK_MESSAGE(WM_CLEAR, WMClearEdit),
            TK_MESSAGE(WM_UNDO, WMUndoEdit), TK_MESSAGE(EM_UNDO, WMUndoEdit),
            TK_MESSAGE(EM_CANUNDO, EMCanUndoEdit), TK_MESSAGE(EM_REDO, EMRedoEdit),
            TK_MESSAGE(EM_CANREDO, EMCanRedoEdit), TK_MESSAGE(EM_CANPASTE, EMCanPasteEdit),
            TK_MESSAGE(kRPUndoAfterInplaceMessage, UndoAfterInplaceEdit),
            TK_MESSAGE(kRPRedoAfterInplaceMessage, RedoAfterInplaceEdit))

namespace {

const char* const SNotSupportedInEditor = "Not supported in editor";

constexpr TRPEditorOptions kDefaultEditorOptions{rpoCtrlJumps, rpoWantTabs};
constexpr TRPDragDropFormats kDefaultDragDropFormats{rpddRPF,    rpddRTF,      rpddText, rpddUnicodeText,
                                                     rpddBitmap, rpddMetafile, rpddFiles};

// The document flags an editor starts with: links are not live (bit 0) and bit 3 is off; bit 7 on.
constexpr Word kEditorFlagsCleared = 0x0009;
constexpr Word kEditorFlagsSet = 0x0080;

// Forms name the control by its class.
const TUnitRegistration kRichPaneEditUnit({TUnitId::RichText,
                                           [] { RegisterClass(&TRichPaneEdit::ClassInfo); },
                                           [] { UnregisterClass(&TRichPaneEdit::ClassInfo); }});

}  // namespace

TK_PROPERTIES(TCustomRichPaneEdit,
              TK_PROPERTY(AcceptDragDropFormats, AcceptDragDropFormats, SetAcceptDragDropFormats,
                          TK_DEFAULT(kDefaultDragDropFormats)),
              TK_PROPERTY(EditorOptions, EditorOptions, SetEditorOptions, TK_DEFAULT(kDefaultEditorOptions)),
              TK_PROPERTY(ReadOnly, GetReadOnly, SetReadOnly, TK_DEFAULT(false)),
              TK_PROPERTY(UndoLimit, UndoLimit, SetUndoLimit, TK_DEFAULT(-1)),
              TK_PROPERTY(TabNavigation, TabNavigation, SetTabNavigation, TK_DEFAULT(rptnNone)),
              TK_PROPERTY(LiveSpellingMode, LiveSpellingMode, SetLiveSpellingMode, TK_DEFAULT(rplspOnChange)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnChanging, OnChanging, OnChanging),
              TK_PROPERTY(OnCaretMove, OnCaretMove, OnCaretMove),
              TK_PROPERTY(OnCurTextStyleChanged, OnCurTextStyleChanged, OnCurTextStyleChanged),
              TK_PROPERTY(OnCurParaStyleChanged, OnCurParaStyleChanged, OnCurParaStyleChanged),
              TK_PROPERTY(OnCaretGetOut, OnCaretGetOut, OnCaretGetOut),
              TK_PROPERTY(OnStyleConversion, OnStyleConversion, OnStyleConversion),
              TK_PROPERTY(OnParaStyleConversion, OnParaStyleConversion, OnParaStyleConversion),
              TK_PROPERTY(SmartPopupProperties, SmartPopupProperties, SetSmartPopupProperties),
              TK_PROPERTY(OnSmartPopupClick, OnSmartPopupClick, OnSmartPopupClick),
              TK_PROPERTY(OnPaste, OnPaste, OnPaste), TK_PROPERTY(OnDropFiles, OnDropFiles, OnDropFiles))

TCustomRichPaneEdit::TCustomRichPaneEdit(TComponent* owner) : TCustomRichPane(owner) {
  SetCursor(crIBeam);
  // Clears first and sets second, leaving the other flags as the base constructor put them: 0x000F
  // would become 0x0006 and then 0x0086.
  SetDocFlags(static_cast<Word>((GetDocFlags() & ~kEditorFlagsCleared) | kEditorFlagsSet));
  // The navigation keys move the caret; the vertical bar stays, disabled, when nothing scrolls.
  SetKeyboardScroll(false);
  SetKeepVScrollBar(true);
}

// The document holds this control as its host, so it is destroyed here, while the editor part of
// the object still exists to be called back. Left to the base destructor, those calls would come
// after this part is gone.
TCustomRichPaneEdit::~TCustomRichPaneEdit() {
  // OLE may hold the drop target a little longer than the window: it must not reach this control then.
  if (auto* target = dynamic_cast<TRPDropTarget*>(DropTarget())) target->Detach();
  // The editing document tells its editor of the clearing.
  DestroyRPData();
}

TRichPaneEdit::TRichPaneEdit(TComponent* owner) : TCustomRichPaneEdit(owner) {}

TRichPaneEdit::~TRichPaneEdit() = default;

// The document gets the control as its IRPEditorHost, without owning it. The class created here,
// the one GetDataClass names and the one EditData casts to must stay the same, as that cast is
// unchecked.
TRichPaneRPData* TCustomRichPaneEdit::CreateRPData() {
  return Create<TRPEditRPData>(static_cast<IRPEditorHost*>(this));
}

TClass TCustomRichPaneEdit::GetDataClass() { return &TRPEditRPData::ClassInfo; }

TRPEditRPData* TCustomRichPaneEdit::EditData() { return static_cast<TRPEditRPData*>(RPData()); }

// ------------------------------------------------------------------------------------ state

bool TCustomRichPaneEdit::GetReadOnly() { return FReadOnly; }

// The links change on this editor's own document, but the caret is renewed on the innermost
// editor, since that is where it stands while a cell is edited. Without draw items there is no
// place to put a caret, so that step is left out.
void TCustomRichPaneEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  // A read-only document shows its links live, as a viewer does; a writable one only with Ctrl.
  if (value)
    EditData()->ActivateJumps(true);
  else
    EditData()->DeactivateJumps();
  TCustomRichPaneEdit* active = GetActiveEditor();
  if (active->EditData()->DrawItems.Count() > 0)
    active->EditData()->UpdateCaret(/*scroll=*/false, /*keepStyles=*/true, /*refresh=*/false);
  Invalidate();
}

// Only rptnNone is accepted, which is also the published default; another value raises
// ERichPaneError and changes nothing.
void TCustomRichPaneEdit::SetTabNavigation(TRPTabNavigationType value) {
  if (value != rptnNone) throw ERichPaneError(SNotSupportedInEditor);
}

// Null both when no inplace editor is open and when the open one is some other kind of control, so
// callers then treat this editor as the innermost.
TCustomRichPaneEdit* TCustomRichPaneEdit::InnerEditor() {
  return dynamic_cast<TCustomRichPaneEdit*>(GetInplaceEditor());
}

// Follows the chain of cell editors down to the last one. The answer is never null: with no cell
// editor open it is this editor itself.
TCustomRichPaneEdit* TCustomRichPaneEdit::GetActiveEditor() {
  TCustomRichPaneEdit* editor = this;
  while (TCustomRichPaneEdit* inner = editor->InnerEditor()) editor = inner;
  return editor;
}

// Climbs through all window parents, as other windows may lie between two editors. A parent counts
// only if its inner editor is the one reached so far. With C edited inside B and B inside A, the
// walk from C moves to B, then to A; an editor that merely sits on another one's window does not
// match and stays its own root.
TCustomRichPaneEdit* TCustomRichPaneEdit::GetRootEditor() {
  // A cell editor's root document belongs to the editor whose window holds the cell editor's.
  TCustomRichPaneEdit* editor = this;
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (auto* outer = dynamic_cast<TCustomRichPaneEdit*>(p); outer && outer->InnerEditor() == editor)
      editor = outer;
  return editor;
}

// This index and the offset below refer to this editor's own document, even while a cell editor is
// open; GetCurrentItem, in contrast, looks in the innermost one.
int TCustomRichPaneEdit::GetCaretItemIndex() { return EditData()->GetCaretItemNo(); }
Longint TCustomRichPaneEdit::GetCaretOffset() { return EditData()->GetCaretOffs(); }

TCustomRPItemInfo* TCustomRichPaneEdit::GetCurrentItem() {
  TRPEditRPData* data = GetActiveEditor()->EditData();
  const int itemNo = data->GetCaretItemNo();
  // The caret's item number is checked against both ends of the item list, so a document without
  // items, or one with no caret item, gives null.
  return itemNo >= 0 && itemNo < data->GetItemCount() ? data->GetItem(itemNo) : nullptr;
}

Longint TCustomRichPaneEdit::GetCurTextStyleNo() { return GetActiveEditor()->EditData()->CurTextStyleNo; }
Longint TCustomRichPaneEdit::GetCurParaStyleNo() { return GetActiveEditor()->EditData()->CurParaStyleNo; }
Longint TCustomRichPaneEdit::GetActualCurTextStyleNo() {
  return GetActiveEditor()->EditData()->GetActualCurTextStyleNo();
}

// Passed down until the innermost editor takes it, matching where GetCurTextStyleNo reads. Setting
// the number already current is silent, except while rpstResettingCurStyles is set: then the event
// fires once even for an equal number, and the flag is dropped.
void TCustomRichPaneEdit::SetCurTextStyleNo(Longint value) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->SetCurTextStyleNo(value);
  TRPEditRPData* data = EditData();
  const bool renew = (data->State & rpstResettingCurStyles) != 0;
  if (value == data->CurTextStyleNo && !renew) return;
  data->State &= ~rpstResettingCurStyles;
  data->CurTextStyleNo = value;
  FireCurTextStyleChanged();
}

void TCustomRichPaneEdit::SetCurParaStyleNo(Longint value) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->SetCurParaStyleNo(value);
  TRPEditRPData* data = EditData();
  const bool renew = (data->State & rpstResettingCurStyles) != 0;
  if (value == data->CurParaStyleNo && !renew) return;
  data->State &= ~rpstResettingCurStyles;
  data->CurParaStyleNo = value;
  // Fired after the new number is stored, so a handler that reads the current paragraph style sees
  // the new one.
  FireCurParaStyleChanged();
}

void TCustomRichPaneEdit::FireCurTextStyleChanged() {
  if (!Style() || ComponentState().Contains(csDestroying)) return;
  // The handler is this editor's own, but the sender is the root editor, so a handler shared with
  // cell editors gets the outermost control. FireCaretMove differs: it passes the editor whose
  // caret moved.
  if (OnCurTextStyleChanged) OnCurTextStyleChanged(GetRootEditor());
}

void TCustomRichPaneEdit::FireCurParaStyleChanged() {
  if (!Style() || ComponentState().Contains(csDestroying)) return;
  if (OnCurParaStyleChanged) OnCurParaStyleChanged(GetRootEditor());
}

void TCustomRichPaneEdit::FireCaretMove() {
  if (ComponentState().Contains(csDestroying)) return;
  if (OnCaretMove) OnCaretMove(this);
}

// Takes over the handlers of another control. A source that is a plain view gives only what
// CopyEventHandlers copies; the editor events follow only when the source is an editor too.
void TCustomRichPaneEdit::AssignEvents(TCustomRichPane* source) {
  CopyEventHandlers(source);
  auto* editor = dynamic_cast<TCustomRichPaneEdit*>(source);
  if (!editor) return;
  OnStyleConversion = editor->OnStyleConversion;
  OnParaStyleConversion = editor->OnParaStyleConversion;
  OnPaste = editor->OnPaste;
  OnCaretGetOut = editor->OnCaretGetOut;
  OnCurParaStyleChanged = editor->OnCurParaStyleChanged;
  OnCurTextStyleChanged = editor->OnCurTextStyleChanged;
  OnCaretMove = editor->OnCaretMove;
  OnDropFiles = editor->OnDropFiles;
  OnOleDragEnter = editor->OnOleDragEnter;
  OnOleDragOver = editor->OnOleDragOver;
  OnOleDrop = editor->OnOleDrop;
  OnOleDragLeave = editor->OnOleDragLeave;
}

// ------------------------------------------------------------------------------------ changes

bool TCustomRichPaneEdit::CanChange(bool fromOutside) {
  TRPEditRPData* data = EditData();
  // With fromOutside false, a document that has a CaptureItem refuses the change; with true that
  // item does not matter. Read-only and a missing style refuse in both cases.
  bool allowed = !GetReadOnly() && Style() && (fromOutside || !data->CaptureItem);
  // Asked only when the built-in conditions already hold, so a handler is not called for a
  // read-only editor. Its refusal ends in the same beep and false answer as theirs.
  if (allowed && OnChanging) OnChanging(this, allowed);
  if (!allowed) {
    data->Beep();
    return false;
  }
  // Reached only once the change is allowed, so a refused change leaves the spelling state, the
  // items and the soft page breaks as they were.
  LiveSpellingBeforeChange();
  GetActiveEditor()->EditData()->EnsureNotEmpty();
  // Soft page breaks show where pages would end; the change moves them.
  ClearSoftPageBreaks();
  return true;
}

// Asks the root document about the selection, whereas DeleteSelection works in the innermost
// editor.
bool TCustomRichPaneEdit::CanDelete() { return GetRootEditor()->EditData()->CanDeleteSelection(); }

// Called after the document has changed. An ordinary change passes true, since the redo steps no
// longer fit the new content; Undo and Redo pass false to keep them. FModified is set before
// OnChange runs, so a handler already sees the document as modified.
void TCustomRichPaneEdit::NotifyChanged(bool clearRedo) {
  FModified = true;
  ClearSoftPageBreaks();
  EditData()->DeactivateJumps();
  if (clearRedo) EditData()->RedoList->Clear();
  if (OnChange) OnChange(this);
  LiveSpellingAfterChange();
  // The button belonged to the item as it was.
  DestroySmartPopupButton();
}

void TCustomRichPaneEdit::DeleteSelection() {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->DeleteSelection();
  // The selection is tested first, so that deleting nothing neither beeps nor calls OnChanging.
  if (!SelectionExists() || !CanChange(false)) return;
  EditData()->DeleteSelectionUndoable();
  Invalidate();
}

// ------------------------------------------------------------------------------------ undo

Longint TCustomRichPaneEdit::UndoLimit() { return EditData()->UndoList->Limit; }

void TCustomRichPaneEdit::SetUndoLimit(Longint value) { EditData()->UndoList->Limit = value; }

void TCustomRichPaneEdit::BeginUndoGroup(TRPUndoType undoType) {
  GetActiveEditor()->EditData()->BeginUndoGroup(undoType, true);
}

void TCustomRichPaneEdit::SetUndoGroupMode(bool on) { GetActiveEditor()->EditData()->SetUndoGroupMode(on); }

// The innermost editor with something to undo answers first; an outer one answers only when those
// inside it have nothing. This is the same order in which Undo picks its target.
TRPUndoType TCustomRichPaneEdit::CurrentUndoType() {
  if (TCustomRichPaneEdit* inner = InnerEditor(); inner && inner->CurrentUndoType() != TRPUndoType::rputNone)
    return inner->CurrentUndoType();
  return EditData()->UndoList->CurrentUndoType();
}

TRPUndoType TCustomRichPaneEdit::CurrentRedoType() {
  if (TCustomRichPaneEdit* inner = InnerEditor(); inner && inner->CurrentRedoType() != TRPUndoType::rputNone)
    return inner->CurrentRedoType();
  return EditData()->RedoList->CurrentUndoType();
}

// There are four cases: the cell editor has steps and undoes its own; only this document has steps
// while a cell editor is open, and the work is posted; only this document has steps and none is
// open, and they are undone here; or nothing is left, and it beeps. Except when read-only, a
// visible editor then asks for the focus.
void TCustomRichPaneEdit::Undo() {
  if (GetReadOnly()) return EditData()->Beep();
  TCustomRichPaneEdit* inner = InnerEditor();
  const bool own = EditData()->UndoList->CurrentUndoType() != TRPUndoType::rputNone;
  if (inner && inner->CurrentUndoType() != TRPUndoType::rputNone) {
    inner->Undo();
  } else if (inner && own) {
    // The cell editor goes first; the message comes back when it is gone.
    if (HandleAllocated()) FAfterInplacePosts.Post(Handle(), kRPUndoAfterInplaceMessage, 0);
  } else if (own) {
    LiveSpellingBeforeUndo();
    EditData()->UndoList->Undo(EditData());
    // False keeps the redo list, without which the step just undone could not be redone.
    NotifyChanged(false);
  } else {
    EditData()->Beep();
  }
  if (Visible()) FocusViaParentForm(this);
}

// Mirrors Undo with the redo lists, including the posted message when a cell editor without redo
// steps of its own is in the way.
void TCustomRichPaneEdit::Redo() {
  if (GetReadOnly()) return EditData()->Beep();
  TCustomRichPaneEdit* inner = InnerEditor();
  const bool own = EditData()->RedoList->CurrentUndoType() != TRPUndoType::rputNone;
  if (inner && inner->CurrentRedoType() != TRPUndoType::rputNone) {
    inner->Redo();
  } else if (inner && own) {
    if (HandleAllocated()) FAfterInplacePosts.Post(Handle(), kRPRedoAfterInplaceMessage, 0);
  } else if (own) {
    LiveSpellingBeforeUndo();
    EditData()->RedoList->Redo(EditData());
    NotifyChanged(false);
  } else {
    EditData()->Beep();
  }
  if (Visible()) FocusViaParentForm(this);
}

// Clears the open cell editors as well, level by level, so that no inner step stays available
// after the outer lists are emptied.
void TCustomRichPaneEdit::ClearUndo() {
  EditData()->UndoList->Clear();
  EditData()->RedoList->Clear();
  if (TCustomRichPaneEdit* inner = InnerEditor()) inner->ClearUndo();
}

// A message that FAfterInplacePosts does not recognise as its own is ignored. The cell editor must
// be destroyed before Undo is called again: with it still open, Undo would take the posting branch
// once more instead of reaching this document's list.
void TCustomRichPaneEdit::UndoAfterInplaceEdit(TMessage& message) {
  if (!FAfterInplacePosts.Take(message)) return;
  DestroyInplaceEditor();
  Undo();
}

void TCustomRichPaneEdit::RedoAfterInplaceEdit(TMessage& message) {
  if (!FAfterInplacePosts.Take(message)) return;
  DestroyInplaceEditor();
  Redo();
}

void TCustomRichPaneEdit::WMUndoEdit(TMessage& message) {
  // The answer is taken before the undo, which may use up the last step. Undo is called even with
  // nothing to undo, and then beeps; EMRedoEdit stays silent in that case.
  message.Result = CurrentUndoType() != TRPUndoType::rputNone;
  Undo();
}

void TCustomRichPaneEdit::EMCanUndoEdit(TMessage& message) {
  message.Result = CurrentUndoType() != TRPUndoType::rputNone;
}

void TCustomRichPaneEdit::EMRedoEdit(TMessage& message) {
  message.Result = CurrentRedoType() != TRPUndoType::rputNone;
  if (message.Result) Redo();
}

void TCustomRichPaneEdit::EMCanRedoEdit(TMessage& message) {
  message.Result = CurrentRedoType() != TRPUndoType::rputNone;
}

// ------------------------------------------------------------------------------------ focus and caret

void TCustomRichPaneEdit::WMSetFocusEdit(TMessage& message) {
  // The inherited handling runs first; a control being destroyed then stops here, before its
  // document is touched.
  Inherited(&ClassInfo, message);
  if (ComponentState().Contains(csDestroying)) return;
  TRPEditRPData* data = EditData();
  data->EnsureNotEmpty();
  if (Style() && data->DrawItems.Count() > 0)
    data->UpdateCaret(/*scroll=*/false, /*keepStyles=*/true, /*refresh=*/false);
  Invalidate();
}

void TCustomRichPaneEdit::WMKillFocusEdit(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (ComponentState().Contains(csDestroying)) return;
  TRPEditRPData* data = EditData();
  data->DeactivateJumps();
  SimulateMouseMove();
  // The same condition as on gaining focus. Windows keeps one caret per message queue, so it is
  // given up here for the window that takes the focus next.
  if (Style() && data->DrawItems.Count() > 0) {
    HideSystemCaret();
    DestroySystemCaret();
  }
}

void TCustomRichPaneEdit::WMGetDlgCodeEdit(TMessage& message) {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // Asking for all keys lets Enter reach the editor instead of the dialog's default button;
  // rpoDoNotWantReturns leaves Enter to the dialog.
  if (!FEditorOptions.Contains(rpoDoNotWantReturns)) code |= DLGC_WANTALLKEYS;
  if (FEditorOptions.Contains(rpoWantTabs)) code |= DLGC_WANTTAB;
  message.Result = code;
}

bool TCustomRichPaneEdit::HasFocus() { return HandleAllocated() && ::GetFocus() == Handle(); }

void TCustomRichPaneEdit::CreateSystemCaret(Longint width, Longint height) {
  // A width of zero or less falls back to kCaretWidth. Windows creates the caret hidden, so
  // ShowSystemCaret has to follow, and creating one replaces the caret that was there before.
  if (HandleAllocated()) ::CreateCaret(Handle(), nullptr, width > 0 ? width : kCaretWidth, height);
}

void TCustomRichPaneEdit::SetSystemCaretPos(Longint x, Longint y) {
  if (HandleAllocated()) ::SetCaretPos(x, y);
}

void TCustomRichPaneEdit::ShowSystemCaret() {
  if (HandleAllocated()) ::ShowCaret(Handle());
}

void TCustomRichPaneEdit::HideSystemCaret() {
  // Hiding adds up in Windows: after two calls, two ShowSystemCaret calls are needed before the
  // caret is seen again.
  if (HandleAllocated()) ::HideCaret(Handle());
}

void TCustomRichPaneEdit::DestroySystemCaret() { ::DestroyCaret(); }

// ------------------------------------------------------------------------------------ scrolling

void TCustomRichPaneEdit::DoVScrolled() {
  TCustomRichPane::DoVScrolled();
  // The caret moves with the text, without scrolling back to it.
  if (EditData()->DrawItems.Count() > 0)
    EditData()->UpdateCaret(/*scroll=*/false, /*keepStyles=*/true, /*refresh=*/false);
  // The text has moved under a mouse that stood still, so a move is simulated after the caret
  // update.
  SimulateMouseMove();
}

void TCustomRichPaneEdit::DoHScrolled() {
  TCustomRichPane::DoHScrolled();
  if (EditData()->DrawItems.Count() > 0)
    EditData()->UpdateCaret(/*scroll=*/false, /*keepStyles=*/true, /*refresh=*/false);
  SimulateMouseMove();
}

// ------------------------------------------------------------------------------------ messages

void TCustomRichPaneEdit::WMCutEdit(TMessage&) { CutToClipboard(); }
void TCustomRichPaneEdit::WMPasteEdit(TMessage&) { Paste(); }
void TCustomRichPaneEdit::WMClearEdit(TMessage&) { DeleteSelection(); }

void TCustomRichPaneEdit::EMCanPasteEdit(TMessage& message) {
  message.Result = 0;
  if (GetReadOnly()) return;
  const Word format = static_cast<Word>(message.WParam);
  // A zero wParam asks whether anything at all can be pasted; otherwise one clipboard format is
  // meant. Formats outside the list below answer 0, even when the clipboard holds them.
  if (message.WParam == 0) {
    // The full wParam is compared with zero, but the format is only its low word: 0x10000 skips
    // this branch and yields format 0. The format != 0 test below keeps that from matching a rich
    // text format whose number is 0.
    message.Result = CanPaste();
  } else if (format == CF_TEXT || format == CF_BITMAP || format == CF_METAFILEPICT ||
             format == CF_UNICODETEXT || (format != 0 && (format == CFRP_RTF || format == CFRP_RPF))) {
    message.Result = Clipboard()->HasFormat(format);
  }
}

}  // namespace tk
