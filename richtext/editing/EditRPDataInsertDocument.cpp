// Inserting RPF and RTF at the caret: the reader inserts into the document at the caret's index, its first
// item placed at the caret like any inserted item (splitting the text there), the others following raw;
// the run is recorded as one insertion and its edges merge with the text around it.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void TRPEditRPData::InsertLoadedRPFItem(int& index, AnsiString text, TCustomRPItemInfo* item, bool& merged) {
  if (!FLoadingAtCaret) return TRichPaneRPData::InsertLoadedRPFItem(index, std::move(text), item, merged);
  merged = false;
  const TRPItemPlaced placed = PlaceItemAtCaret(item, text, false);
  if (placed.Outcome == TRPPlaceOutcome::Refused) {
    Beep();
    index = -1;
    return;
  }
  merged = placed.FullReformat;
  if (placed.Outcome == TRPPlaceOutcome::Dropped) return;  // a list marker where none can go
  InsertedLoadedItem = true;
  FLoadedItemNo = placed.ItemNo;
  index = placed.ItemNo + 1;
}

template <class Read>
bool TRPEditRPData::InsertDocumentAtCaret(Read read) {
  int firstDraw = 0, lastDraw = 0;
  GetCaretParagraphDrawRange(firstDraw, lastDraw);
  int index = GetCaretItemNo();
  if (index < 0) return false;
  // After the end of the caret's item the data goes behind it.
  if (GetCaretOffs() >= GetOffsAfterItem(index) && !(IsTextItem(index) && GetItemLength(index) == 0)) ++index;
  BeginUndoGroup(TRPUndoType::rputInsert, true);
  const int countBefore = GetItemCount();
  InsertedLoadedItem = false;
  FLoadedItemNo = -1;
  FLoadingAtCaret = true;
  bool refused = false, full = false, ok = false;
  int nonFirst = 0;
  {
    ScopeGuard done([&] { FLoadingAtCaret = false; });
    ok = read(index, refused, nonFirst, full);
  }
  if (!InsertedLoadedItem || FLoadedItemNo < 0) {
    // Nothing reached the document: a refusal has beeped already.
    if (refused) return true;
    if (!ok) Beep();
    return ok;
  }

  // The run after the first item came in raw: it is recorded as one insertion, whose record carries the
  // checkpoints (out of the chain until then).
  const int first = FLoadedItemNo;
  int last = std::min(first + nonFirst, GetItemCount() - 1);
  if (last > first) {
    for (int i = first + 1; i <= last; ++i)
      if (TRPCPInfo* cp = GetItem(i)->Checkpoint) UnlinkCheckpoint(cp, true);
    TRPUndoInsertItemsInfo* record = AddInsertItemsRecord(first + 1, last - first);
    full |= FinishInsertItems(first + 1, last - first, record);
  }
  // Data that broke off leaves what was read (undoable) and the whole document formatted again.
  full = full || !ok || CalcItemsMinWidth(first, last) > DocumentWidth;

  // The edges: the item after the run, the run's own neighbours from the end, then the item before it.
  TInsertedRange r;
  r.CaretItem = last;
  r.CaretOffs = GetOffsAfterItem(last);
  if (last + 1 < GetItemCount()) {
    if (CanMergeTextItems(last, GetItem(last), GetItem(last + 1), false)) {
      const Longint joint = GetItemLength(last);
      ConcateItemsUndoable(last);
      GetItem(last)->ClearWordPainters(joint);
    } else if (GetItem(last)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine) &&
               GetItem(last + 1)->GetJoinsPrevious()) {
      full |= SetJoinsPreviousUndoable(last + 1, false, GetItem(last + 1)->ParaNo);
    }
  }
  for (int i = last; i > first; --i) {
    NormalizeSubDocuments(i);
    if (!CanMergeTextItems(i - 1, GetItem(i - 1), GetItem(i), false)) continue;
    const Longint joint = GetItemLength(i - 1);
    if (r.CaretItem == i) r.CaretOffs += joint;
    if (r.CaretItem >= i) --r.CaretItem;
    ConcateItemsUndoable(i - 1);
    GetItem(i - 1)->ClearWordPainters(joint);
    --last;
  }
  int f = first;
  NormalizeSubDocuments(f);
  if (f > 0) {
    if (CanMergeTextItems(f - 1, GetItem(f - 1), GetItem(f), false)) {
      r.Joint = GetItemLength(f - 1);
      if (r.CaretItem == f) r.CaretOffs += r.Joint;
      --r.CaretItem;
      ConcateItemsUndoable(f - 1);
      GetItem(f - 1)->ClearWordPainters(r.Joint);
      --f;
      --last;
    } else if (IsTextItem(f) && GetItemLength(f) == 0 && GetItem(f)->GetJoinsPrevious() &&
               GetItem(f - 1)->StyleNo != rpsnListMarker) {
      full |= DeleteItemUndoable(f);
      if (r.CaretItem == f && last == f) r.CaretOffs = GetOffsAfterItem(f - 1);
      --r.CaretItem;
      --last;
      if (last < f) f = last = f - 1;
    }
  }
  r.First = std::clamp(f, 0, GetItemCount() - 1);
  r.Last = std::clamp(last, r.First, GetItemCount() - 1);
  r.CaretItem = std::clamp(r.CaretItem, 0, GetItemCount() - 1);
  r.CaretOffs = std::min<Longint>(r.CaretOffs, GetOffsAfterItem(r.CaretItem));
  r.Full = full;
  ReformatAfterDelete(full, firstDraw, GetItemCount() - countBefore, lastDraw);
  if (full) InvalidateHost();
  PlaceCaretAfterText(r);
  if (!ok) Beep();
  return ok;
}

bool TRPEditRPData::InsertRPFFromStream(TStream* stream) {
  return InsertDocumentAtCaret([&](int& index, bool& refused, int& nonFirst, bool&) {
    const bool ok = InsertRPFContent(this, stream, index);
    refused = index < 0;
    // The reader's index points behind what it inserted.
    nonFirst = FLoadedItemNo >= 0 && index > FLoadedItemNo ? index - FLoadedItemNo - 1 : 0;
    return ok;
  });
}

bool TRPEditRPData::InsertRTFFromStream(TStream* stream, TRPRTFReaderProperties* props) {
  if (stream->Position() >= stream->Size()) return true;
  if (!props) props = GetRTFReadProperties(this);
  return InsertDocumentAtCaret([&](int& index, bool& refused, int& nonFirst, bool& full) {
    const TRPRTFResult result = props->InsertRTFFromStream(stream, this, index);
    refused = props->Aborted();
    nonFirst = props->NonFirstItemCount();
    full = props->FullReformat();
    return result == TRPRTFResult::Ok;
  });
}

}  // namespace tk
