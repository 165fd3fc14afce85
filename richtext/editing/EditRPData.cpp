// The editing document's life cycle, undo groups, caret queries, formatting with the caret kept, and the
// reformatting after one item changed.
#include "richtext/editing/EditRPData.h"

#include <algorithm>

#include "richtext/editing/EditorHost.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/StyleUsage.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Keeps an editing document's caret, current styles and undo groups consistent while its items are
// formatted again. The caret is a draw item number plus an index into CharEnds, and formatting
// makes both stale, so the formatting methods first turn them into an item number and offset and
// set the caret from those afterwards. Edits open a group, which sets UndoDest, and records then
// go to the list that GetUndoDestList picks. Changes to the modified state and current styles go
// through the editor host.
TK_IMPLEMENT_CLASS(TRPCharPos, TCollectionItem)
TK_IMPLEMENT_CLASS(TRPCharPosCollection, TCollection)
TK_IMPLEMENT_CLASS(TRPEditRPData, TRichPaneRPData)

void TRPCharPos::Assign(TPersistent* source) {
  // A null or foreign source fails the cast and changes nothing. MoveCaret is not copied and keeps
  // its value.
  if (auto* pos = dynamic_cast<TRPCharPos*>(source)) {
    X = pos->X;
    DrawItemNo = pos->DrawItemNo;
    DrawOffs = pos->DrawOffs;
  }
}

// ------------------------------------------------------------------------------------ life cycle

TRPEditRPData::TRPEditRPData(IRPEditorHost* host)
    : TRichPaneRPData(host), CharEnds(Create<TRPCharPosCollection>()), FEditorHost(host) {}

TRPEditRPData::~TRPEditRPData() = default;

void TRPEditRPData::AfterConstruction() {
  // The lists are created here and not in the constructor, where a virtual call would not yet
  // reach the derived class. Until then both pointers are null, which is why Clear checks them.
  TRichPaneRPData::AfterConstruction();
  // Here: the absolute root is answered by the most derived class.
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData());
  UndoList.reset(Create<TRPUndoList>(root));
  RedoList.reset(Create<TRPUndoList>(root));
}

void TRPEditRPData::BeforeDestruction() {
  // Set before the base class runs, so that a Clear during destruction stops before it calls the
  // host.
  FDestroying = true;
  TRichPaneRPData::BeforeDestruction();
}

void TRPEditRPData::ResetFormatting() {
  ItemResizer.reset();
  // The stops refer to draw items that the base class is about to discard; -1 in both caret fields
  // means that there is no caret position.
  CharEnds->Clear();
  CaretDrawItemNo = -1;
  CaretStop = -1;
  DropPendingTag();
  State &= ~rpstKeepPendingTag;
  TRichPaneRPData::ResetFormatting();
}

void TRPEditRPData::Clear() {
  TRichPaneRPData::Clear();
  if (UndoList) UndoList->Clear();
  if (RedoList) RedoList->Clear();
  LastAutoSwitchTextStyleNo = 0;
  // Format reads this flag to let the caret update choose the current styles anew, and drops it
  // after the next top-level formatting.
  State |= rpstJustCleared;
  // The editor going away hears nothing more.
  if (FDestroying) return;
  FEditorHost->SetModified(false);
  SetCurTextStyleNo(0);
  SetCurParaStyleNo(0);
}

void TRPEditRPData::EnsureNotEmpty() {
  // A document without a style cannot be formatted, so it stays empty. Callers such as
  // GetCaretItemNo must therefore still cope with having no items.
  if (GetItemCount() > 0 || !GetRPStyle()) return;
  AddText("", CurTextStyleNo, CurParaStyleNo);
  // Calls the base class's Format on purpose: the override calls EnsureNotEmpty itself and would
  // also move the caret.
  TRichPaneRPData::Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, GetCanvas(),
                          /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  if (DrawItems.Count() > 0) {
    CaretDrawItemNo = 0;
    RebuildCaretStops(GetOffsBeforeDrawItem(0));
  }
}

void TRPEditRPData::NotifyChanged(bool clearRedo) {
  FEditorHost->SetModified(true);
  // The pending tag belongs to the caret's present place, so a change discards it unless the flag
  // asks to keep it for this edit.
  if (!(State & rpstKeepPendingTag)) DropPendingTag();
  FEditorHost->NotifyChanged(clearRedo);
}

void TRPEditRPData::SetCurParaStyleNo(Longint value) { FEditorHost->SetCurParaStyleNo(value); }
void TRPEditRPData::SetCurTextStyleNo(Longint value) { FEditorHost->SetCurTextStyleNo(value); }

void TRPEditRPData::DropPendingTag() { PendingTag = TRPTag(); }

void TRPEditRPData::TakeCaretItemTag() {
  DropPendingTag();
  const int itemNo = GetCaretItemNo();
  // The tag is taken only when the caret's item has the current text style; otherwise the pending
  // tag stays empty. It is a copy, so dropping it later leaves the item's tag alone.
  if (itemNo >= 0 && itemNo < GetItemCount() && GetItem(itemNo)->StyleNo == CurTextStyleNo)
    PendingTag = CopyTag(GetItem(itemNo)->Tag, TagsArePChars());
}

Longint TRPEditRPData::GetActualCurTextStyleNo() {
  return GetActualStyleNoFor(CurTextStyleNo, CurParaStyleNo);
}

void TRPEditRPData::MarkStylesInUse(TRPStyleUsageData* usage) {
  TRichPaneRPData::MarkStylesInUse(usage);
  if (CurTextStyleNo != -1) {
    // The resolved style is stored as well as marked, so that the number renumbered later is one
    // that was marked as used.
    CurTextStyleNo = GetActualCurTextStyleNo();
    TRPStyleUsageData::Mark(usage->UsedTextStyles, CurTextStyleNo);
  }
  if (CurParaStyleNo != -1) TRPStyleUsageData::Mark(usage->UsedParaStyles, CurParaStyleNo);
}

void TRPEditRPData::AdjustToRenumberedStyles(TRPStyleUsageData* usage) {
  // Records name styles by their old numbers.
  FEditorHost->ClearUndo();
  CurTextStyleNo = TRPStyleUsageData::Renumbered(usage->UsedTextStyles, CurTextStyleNo);
  CurParaStyleNo = TRPStyleUsageData::Renumbered(usage->UsedParaStyles, CurParaStyleNo);
  // The current styles are kept by marking; the last automatic one may have gone with the unused styles.
  const Longint last = TRPStyleUsageData::Renumbered(usage->UsedTextStyles, LastAutoSwitchTextStyleNo);
  TRPStyle* style = GetRPStyle();
  // A number outside the remaining styles, such as -1 for a deleted one, falls back to style 0.
  LastAutoSwitchTextStyleNo = style && last >= 0 && last < style->TextStyles()->Count() ? last : 0;
  if (!GetActiveInplaceItemInfo()) {
    // Set again through the editor, so that its events fire.
    State |= rpstResettingCurStyles;
    SetCurTextStyleNo(CurTextStyleNo);
    State |= rpstResettingCurStyles;
    SetCurParaStyleNo(CurParaStyleNo);
  }
  TRichPaneRPData::AdjustToRenumberedStyles(usage);
}

// ------------------------------------------------------------------------------------ undo groups

TRPUndoList* TRPEditRPData::GetUndoDestList() {
  switch (UndoDest) {
    case TRPUndoDest::rpudUndo:
      // A limit of 0 turns undo off. Callers take null as "record nothing"; the redo list has no
      // such check.
      return UndoList->Limit != 0 ? UndoList.get() : nullptr;
    case TRPUndoDest::rpudRedo:
      return RedoList.get();
    case TRPUndoDest::rpudNone:
      break;
  }
  return nullptr;
}

bool TRPEditRPData::BeginUndoGroup(TRPUndoType undoType, bool finishInner) {
  return BeginNamedUndoGroup(undoType, "", finishInner);
}

bool TRPEditRPData::BeginNamedUndoGroup(TRPUndoType undoType, const AnsiString& caption, bool finishInner) {
  // Done before the group opens, because ending an inner edit can change the document and the
  // caret, and the group stores the caret position from before its own edit.
  if (finishInner) FinishInnerEditing();
  const bool opened = UndoList->BeginGroup(undoType, caption, GetCaretItemNo(), GetCaretOffs());
  // When no group was opened, the destination becomes none, so that later records are dropped and
  // do not land in an earlier group.
  UndoDest = opened ? TRPUndoDest::rpudUndo : TRPUndoDest::rpudNone;
  return opened;
}

bool TRPEditRPData::BeginRedoGroup(TRPUndoType undoType, const AnsiString& caption) {
  const bool opened = RedoList->BeginGroup(undoType, caption, GetCaretItemNo(), GetCaretOffs());
  UndoDest = opened ? TRPUndoDest::rpudRedo : TRPUndoDest::rpudNone;
  return opened;
}

// A counter, so calls can nest; each call with true needs one with false.
void TRPEditRPData::SetUndoGroupMode(bool on) { UndoList->GroupModeCount += on ? 1 : -1; }

void TRPEditRPData::FinishInnerEditing() {
  // Ending an inner edit can lead back here, for example through BeginNamedUndoGroup; the flag
  // stops that second entry. The guard clears it on an exception too.
  if (State & rpstFinishingInner) return;
  State |= rpstFinishingInner;
  ScopeGuard clear([&] { State &= ~rpstFinishingInner; });
  const int partial = GetPartialSelectedItemNo();
  if (partial >= 0 && partial < GetItemCount())
    GetItem(partial)->FinishInnerEditing(this);
  else if (TCustomRPItemInfo* inplace = GetActiveInplaceItemInfo())
    inplace->FinishInnerEditing(this);
}

void TRPEditRPData::AddReformatRangeRecord(int first, int last, bool fullDoc) {
  TRPUndoList* dest = GetUndoDestList();
  if (!dest) return;
  auto* r = Create<TRPUndoReformateRange>();
  r->ItemNo = first;
  r->LastAffectedItemNo = last;
  r->FullDoc = fullDoc;
  dest->AppendRecord(r);
}

// ------------------------------------------------------------------------------------ the caret

int TRPEditRPData::GetCaretItemNo() {
  // The sources are tried in order: a partially selected item, the active inplace item, then the
  // caret's draw item. -1 means that none applies.
  EnsureNotEmpty();
  const int partial = GetPartialSelectedItemNo();
  if (partial >= 0) return partial;
  if (TCustomRPItemInfo* inplace = GetActiveInplaceItemInfo()) {
    // When the caret's draw item already belongs to the inplace item, its number is at hand and
    // the search through the items is spared.
    if (CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count() &&
        GetItem(DrawItems[CaretDrawItemNo]->ItemNo) == inplace)
      return DrawItems[CaretDrawItemNo]->ItemNo;
    return FindItemNo(inplace);
  }
  if (CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count()) return DrawItems[CaretDrawItemNo]->ItemNo;
  return -1;
}

Longint TRPEditRPData::GetCaretOffs() {
  EnsureNotEmpty();
  // For a partially selected item the caret counts as standing after it, which is offset 1 for an
  // item that is not text.
  if (GetPartialSelectedItemNo() >= 0) return 1;
  if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count() || CaretStop < 0 ||
      CaretStop >= CharEnds->Count())
    return -1;
  const TRPDrawLineInfo* d = DrawItems[CaretDrawItemNo];
  const Longint offs = CharEnds->Items(CaretStop)->DrawOffs;
  if (!IsTextItem(d->ItemNo)) return offs;
  // Both offsets count from 1, hence the -1: offset 3 in a draw item that starts at character 11
  // of its item gives 11 + 3 - 1 = 13.
  return d->CharOffset + offs - 1;
}

void TRPEditRPData::PlaceCaretAfterUndo(int itemNo, Longint offs) {
  if (GetActiveInplaceItemInfo()) return;
  Deselect(nullptr, false);
  SetCaretPosition(itemNo, offs);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
}

void TRPEditRPData::RecheckSpellingFrom(int itemNo, Longint offs) {
  FEditorHost->LiveSpellingRecheckFrom(GetSourceData(), itemNo, offs);
}

// ------------------------------------------------------------------------------------ formatting

void TRPEditRPData::Format(bool keepSelection, bool force, bool noScrollRestore, int depth, TCanvas* canvas,
                           bool append, bool layoutOption2, bool layoutOption1) {
  if (State & rpstFormatting) return;
  EnsureNotEmpty();
  // Works once: the guard swallows a single Format call and resets itself, so the next call
  // formats as usual.
  if (SizingGuard) {
    SizingGuard = false;
    return;
  }
  const bool keepCaret = depth == 0 && GetRPStyle();
  int caretItem = -1;
  Longint caretOffs = 0;
  // Saved as item and offset, because the stops are lost in formatting. Without keepSelection,
  // caretItem stays -1 and the caret goes to the start of the document below.
  if (keepCaret && keepSelection && CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count() &&
      CaretStop >= 0 && CaretStop < CharEnds->Count())
    DrawItemToItem(CaretDrawItemNo, CharEnds->Items(CaretStop)->DrawOffs, caretItem, caretOffs);
  TRichPaneRPData::Format(keepSelection, force, noScrollRestore, depth, canvas, append, layoutOption2,
                          layoutOption1);
  if (keepCaret) {
    if (caretItem >= 0 && caretItem < GetItemCount()) {
      SetCaretPosition(caretItem, caretOffs);
    } else {
      Deselect(nullptr, true);
      if (DrawItems.Count() > 0)
        SetCaretPosition(0, GetOffsBeforeItem(0));
      else
        CaretDrawItemNo = CaretStop = -1;
    }
    UpdateResizer();
    UpdateCaret(false, !(State & rpstJustCleared));
  }
  // Cleared only at depth 0 and after UpdateCaret has read it, so nested formatting does not use
  // it up.
  if (depth == 0) State &= ~rpstJustCleared;
}

void TRPEditRPData::ReformatIfParaWidthChanged(int itemNo, Longint oldWidth) {
  ReformatAfterItemChange(ParaWidthNeedsFullReformat(this, itemNo, oldWidth), /*formatOption=*/true,
                          /*updateCaret=*/true, itemNo, /*secondFormatOption=*/false);
}

void TRPEditRPData::ReformatAfterItemChange(bool fullReformat, bool formatOption, bool updateCaret,
                                            int itemNo, bool secondFormatOption) {
  int caretItem = -1;
  Longint caretOffs = 0;
  if (CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count() && CaretStop >= 0 &&
      CaretStop < CharEnds->Count())
    DrawItemToItem(CaretDrawItemNo, CharEnds->Items(CaretStop)->DrawOffs, caretItem, caretOffs);
  if (fullReformat || DrawItems.Count() == 0) {
    Format(/*keepSelection=*/true, /*force=*/true, /*noScrollRestore=*/false, 0, GetCanvas(),
           /*append=*/false, formatOption, secondFormatOption);
    InvalidateHost();
  } else {
    // If the caret is in the changed item, its draw item is the one to reformat; otherwise the
    // item's first draw item stands for it.
    const int drawItemNo = itemNo == caretItem ? CaretDrawItemNo : GetItemFirstDrawItem(itemNo);
    FormatPartial(drawItemNo, drawItemNo, 0);
  }
  // Needed for the partial path, which does not restore the caret itself. An item number that is
  // out of range leaves the caret where formatting put it.
  if (caretItem >= 0 && caretItem < GetItemCount()) SetCaretPosition(caretItem, caretOffs);
  UpdateCaret(updateCaret, /*keepStyles=*/true, updateCaret);
}

}  // namespace tk
