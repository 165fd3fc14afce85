// The undo list, its groups and the record base: grouping, the group limit, typing runs and performing
// a group with the smallest reformatting that covers what it changed.
#include "richtext/editing/UndoList.h"

#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

// Collects changes as groups of records and plays them back. BeginGroup opens or joins a group and
// AppendRecord fills it, so a group must be open before a record is added. Undo and Redo first
// open a group in the opposite list, then run the last group's records newest first, while the
// inverse changes are recorded there, and finally PopPerformedGroup drops the group if it is used
// up. Typing goes another way: AddTyping and AddUntyping extend a single record, which is played
// back a character at a time and accepts no other records beside it.
TK_IMPLEMENT_CLASS(TRPUndoInfo, TObject)
TK_IMPLEMENT_CLASS(TRPUndoInfos, TRPList)
TK_IMPLEMENT_CLASS(TRPUndoList, TRPList)

namespace {

const char* const SEmptyUndoList = "Can't modify empty undo list";
const char* const SIncorrectUndoAdding = "Incorrect adding into undo list";
const char* const SUndoBufferEmpty = "Undo buffer is empty";

bool IsTypingRecord(const TRPUndoInfo* r) { return Is<TRPUndoTypingInfo>(r); }

}  // namespace

// A record that was never appended has no list, so callers must cope with null.
TCustomRPFormattedData* TRPUndoInfo::GetOwnerRPData() const { return FList ? FList->FRPData : nullptr; }

// ------------------------------------------------------------------------------------------ TRPUndoInfos

void TRPUndoInfos::PerformUndo(TRPEditRPData* rpData, bool reformat) {
  // The group has to be open before Perform runs, because the records' inverses are appended to
  // it.
  rpData->BeginRedoGroup(UndoType, Caption);
  Perform(rpData, reformat);
}

void TRPUndoInfos::PerformRedo(TRPEditRPData* rpData, bool reformat) {
  rpData->BeginNamedUndoGroup(UndoType, Caption, true);
  Perform(rpData, reformat);
}

// The first record decides. An ordinary group is used up by one pass, while a typing run lasts
// until its characters are gone and a composite until its inner list is empty.
bool TRPUndoInfos::IsExhausted() const {
  if (Count() == 0) return true;
  const TRPUndoInfo* first = Records(0);
  if (auto* t = dynamic_cast<const TRPUndoTypingInfo*>(first)) return t->Length == 0;
  if (auto* t = dynamic_cast<const TRPRedoTypingInfo*>(first)) return t->Text.empty();
  if (auto* c = dynamic_cast<const TRPCompositeUndo*>(first))
    return !c->UndoList || c->UndoList->Count() == 0;
  return true;
}

// Records find their document through FList, so a group built elsewhere needs this once it joins a
// list.
void TRPUndoInfos::SetOwner(TRPUndoList* list) {
  for (int i = 0; i < Count(); ++i) Records(i)->FList = list;
}

void TRPUndoInfos::Perform(TRPEditRPData* rpData, bool reformat) {
  if (Count() == 0) return;
  rpData->Deselect(nullptr, true);

  // Which items the records touch, counted as they stand after all of them ran.
  int startItem = rpData->GetItemCount() - 1, endItem = 0, delta = 0;
  bool needFormat = false, needRoot = false;
  int first = 0, last = 0;
  // Newest first: an older record's item numbers hold only once the later changes are taken back.
  for (int i = Count() - 1; i >= 0; --i) {
    TRPUndoInfo* r = Records(i);
    if (!needFormat) needFormat = r->NeedsFormat();
    needRoot = needRoot || r->NeedsRootFormat();
    r->GetAffectedItems(first, last, rpData);  // one that reports nothing keeps the previous pair
    // Items added by the records already walked push the end further. With delta 2, a reported
    // last item of 5 becomes 7, and 8 if this record adds one itself.
    if (delta > 0) last += delta;
    const int d = r->ItemCountDelta();
    if (d > 0) last += d;
    delta += d;
    startItem = std::min(startItem, first);
    endItem = std::max(endItem, last);
  }
  if (endItem < startItem) std::swap(startItem, endItem);
  startItem = std::max(startItem, 0);
  endItem = std::max(endItem, startItem);
  // When more items go than the range spans, the end is moved out to cover them: start 4, end 5
  // and delta -3 give 2, which is below 4, so the end becomes 7.
  if (endItem + delta < startItem) endItem = startItem - delta;
  if (endItem >= rpData->GetItemCount()) endItem = rpData->GetItemCount() - 1;

  // The draw item range has to be found now, while the draw items still match the items;
  // FormatPartial gets it later together with delta.
  int firstDraw = 0, lastDraw = rpData->DrawItems.Count() - 1;
  if (rpData->DrawItems.Count() > 0 && startItem <= endItem) {
    Longint offs;
    rpData->ItemToDrawItem(startItem, rpData->GetOffsBeforeItem(startItem), firstDraw, offs);
    if (firstDraw < 0) firstDraw = 0;
    rpData->ItemToDrawItem(endItem, rpData->GetOffsAfterItem(endItem), lastDraw, offs);
    if (lastDraw < 0) lastDraw = rpData->DrawItems.Count() - 1;
    rpData->ExpandToParagraphs(firstDraw, lastDraw, firstDraw, lastDraw);
  }

  // Records between a pair of modify-item terminators add no width tests of their own: the pair measures
  // the paragraph once before and once after all of them.
  bool fullReformat = false;
  int depth = 0;
  Longint pairWidth = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    TRPUndoInfo* r = Records(i);
    // Widths are asked for right around each record's Perform, because its item numbers fit the
    // document only at that moment. Once the answer is yes, no more paragraphs are measured.
    if (depth == 0) fullReformat = needFormat && (fullReformat || r->NeedsFullReformatBefore(rpData));
    if (auto* t = dynamic_cast<TRPUndoModifyItemTerminator*>(r)) {
      // Played backwards, a pair starts with its closing terminator and ends with its opening one.
      // The width measured at the first is handed to the last, whose test after the run compares
      // against it. Only the outermost pair counts.
      if (!t->Opening) {
        if (depth++ == 0) pairWidth = t->OldWidth;
      } else if (depth > 0 && --depth == 0) {
        t->OldWidth = pairWidth;
      }
    }
    r->Perform(rpData);
    if (depth == 0) fullReformat = needFormat && (fullReformat || r->NeedsFullReformatAfter(rpData));
  }

  const int count = rpData->GetItemCount();
  if (count > 0) {
    // The item count has changed since the range was worked out, so it is fitted again.
    startItem = std::clamp(startItem, 0, count - 1);
    endItem = std::clamp(endItem, startItem, count - 1);
    rpData->ExpandToPara(startItem, endItem, startItem, endItem);
    for (int i = startItem; i <= endItem; ++i) rpData->GetItem(i)->ClearMisspellings();
    rpData->RecheckSpellingFrom(startItem, 0);
  }

  if (reformat && needFormat) {
    bool partial = !fullReformat;
    // If the document's minimum width still equals the width it was formatted with, the change did
    // not alter the layout width and a partial format is enough.
    if (fullReformat) partial = rpData->CalcDocumentMinWidth(nullptr, nullptr) == rpData->DocumentWidth;
    if (!partial || rpData->DrawItems.Count() == 0)
      rpData->FormatAll(false);
    else
      rpData->FormatPartial(firstDraw, lastDraw, delta);
  }
  rpData->PlaceCaretAfterUndo(CaretItemNo, CaretOffs);
  rpData->InvalidateHost();
  if (needRoot)
    if (auto* root = dynamic_cast<TCustomRPFormattedData*>(rpData->GetAbsoluteRootData()))
      root->FormatAll(false);
}

// ------------------------------------------------------------------------------------------- TRPUndoList

bool TRPUndoList::BeginGroup(TRPUndoType undoType, const AnsiString& caption, int caretItemNo,
                             Longint caretOffs) {
  // With recording off no group is opened, and AppendRecord must not be counted on to find one.
  if (Limit == 0) return false;
  const TRPUndoInfos* last = LastGroup();
  // A new group is needed outside group mode, in an empty list, or after a typing run, which takes
  // no other records. Otherwise the caller's records join the last group.
  const bool open = GroupModeCount < 1 || !last || (last->Count() == 1 && IsTypingRecord(last->Records(0)));
  if (!open) return true;
  // The limit may have been lowered below the number of groups held: drop down to it.
  while (Limit > 0 && Count() >= Limit) Delete(0);
  AnsiString cap = caption;
  // An unused group is replaced rather than left behind. Its caption and caret position win over
  // the arguments, but the undo type is the new one.
  if (TRPUndoInfos* empty = LastGroup(); empty && empty->Count() == 0) {
    cap = empty->Caption;
    caretItemNo = empty->CaretItemNo;
    caretOffs = empty->CaretOffs;
    Delete(Count() - 1);
  }
  auto* group = Create<TRPUndoInfos>();
  group->UndoType = undoType;
  group->Caption = cap;
  group->CaretItemNo = caretItemNo;
  group->CaretOffs = caretOffs;
  Add(group);
  return true;
}

TRPUndoType TRPUndoList::CurrentUndoType() const {
  const TRPUndoInfos* last = LastGroup();
  return last ? last->UndoType : TRPUndoType::rputNone;
}

bool TRPUndoList::LastIsTypingGroup() const {
  const TRPUndoInfos* last = LastGroup();
  return last && last->Count() == 1 && last->Records(0)->Kind == TRPUndoKind::rpukTyping;
}

void TRPUndoList::DropEmptyLastGroupAlways() {
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() == 0) Delete(Count() - 1);
}

void TRPUndoList::AddTyping(int itemNo, Longint position, bool unicode) {
  // BeginGroup opens nothing at limit 0, and AppendRecord would throw on the empty list.
  if (Limit == 0) return;
  DropEmptyLastGroupAlways();
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() > 0) {
    auto* t = dynamic_cast<TRPUndoTypingInfo*>(last->Records(0));
    // A run continues only right behind its end: position 5 with length 3 is extended by a
    // character at 8. The sum is made in 64 bits so that it cannot overflow.
    if (t && t->ItemNo == itemNo && Int64{t->Position} + t->Length == position) {
      ++t->Length;
      ++last->CaretOffs;
      return;
    }
  }
  BeginGroup(TRPUndoType::rputTyping, "", itemNo, position);
  auto* t = Create<TRPUndoTypingInfo>();
  t->ItemNo = itemNo;
  t->Position = position;
  t->Length = 1;
  t->Unicode = unicode;
  AppendRecord(t);
}

void TRPUndoList::AddUntyping(const AnsiString& text, int itemNo, Longint position) {
  const size_t length = text.size();
  DropEmptyLastGroupAlways();
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() > 0) {
    auto* t = dynamic_cast<TRPRedoTypingInfo*>(last->Records(0));
    if (t && t->ItemNo == itemNo) {
      size_t chars = t->Text.size();
      // A single character of more than one byte is Unicode text, stored with two bytes per unit,
      // so the byte count is halved to get characters.
      if (length > 1) {
        CheckUnicodeByteLength(chars);
        chars /= 2;
      }
      // Untyping runs backwards: a record at position 9 that holds 3 characters is continued at 6.
      if (Int64{t->Position} - static_cast<Int64>(chars) == position) {
        t->Text += text;
        --last->CaretOffs;
        return;
      }
    }
  }
  BeginGroup(TRPUndoType::rputTyping, "", itemNo, position);
  auto* t = Create<TRPRedoTypingInfo>();
  t->ItemNo = itemNo;
  t->Position = position;
  t->Text = text;
  t->Unicode = length > 1;
  AppendRecord(t);
}

void TRPUndoList::AppendRecord(TRPUndoInfo* record) {
  TRPUndoInfos* last = LastGroup();
  // The record belongs to the list from the call on, even when it is refused, so a caller must not
  // touch it after the exception.
  if (!last || LastIsTypingGroup()) {
    Free(record);  // the caller handed it over
    throw ERichPaneError(last ? SIncorrectUndoAdding : SEmptyUndoList);
  }
  last->Add(record);
  record->FList = this;
}

void TRPUndoList::AppendGroup(TRPUndoInfos* group) {
  Add(group);
  group->SetOwner(this);
}

void TRPUndoList::DropEmptyLastGroup() {
  // In group mode the empty group stays, as records may still be added to it.
  if (GroupModeCount <= 0) DropEmptyLastGroupAlways();
}

void TRPUndoList::Undo(TRPEditRPData* rpData) {
  if (Count() == 0) throw ERichPaneError(SUndoBufferEmpty);
  // The group leaves the list only after performing, so an exception in between keeps it.
  LastGroup()->PerformUndo(rpData, true);
  PopPerformedGroup();
}

void TRPUndoList::Redo(TRPEditRPData* rpData) {
  if (Count() == 0) throw ERichPaneError(SUndoBufferEmpty);
  LastGroup()->PerformRedo(rpData, true);
  PopPerformedGroup();
}

void TRPUndoList::PopPerformedGroup() {
  TRPUndoInfos* last = LastGroup();
  if (!last) return;
  if (last->IsExhausted()) {
    Delete(Count() - 1);
  } else if (IsTypingRecord(last->Records(0))) {
    // A partly undone typing run stays in the list, and its caret offset steps back with the text;
    // in the other branch it steps forward. An empty group never gets here, as it counts as
    // exhausted.
    --last->CaretOffs;
  } else {
    ++last->CaretOffs;
  }
}

}  // namespace tk
