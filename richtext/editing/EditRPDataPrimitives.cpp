// The undoable primitives that change items, their texts and their line state: each records what puts
// its change back (when the document has an undo destination), then makes the change.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// Deletes, inserts, merges and re-lines items one step at a time. A step asks GetUndoDestList
// where its record goes and stores item numbers as they stand at that moment, so the records make
// sense only when reversed last to first. Larger steps, such as merging two items, are built from
// smaller ones that write their own records. The bool results tell the caller whether the change
// may have altered the document width, which calls for a full reformat.
const char* const SUndoError = "Undo error";

}  // namespace

// ------------------------------------------------------------------------------------ items

bool TRPEditRPData::DeleteItemUndoable(int itemNo) {
  // Measured while the item is still there. A paragraph as wide as the document may be the one
  // that sets its width: at DocumentWidth 500, a minimum width of 500 asks for a full reformat,
  // 300 does not.
  const bool fullReformat = CalcParaMinWidth(itemNo) == DocumentWidth;
  // The checkpoint's removal goes first, so that undoing in reverse order brings the item back
  // before its checkpoint.
  if (GetItem(itemNo)->Checkpoint) DeleteCheckpointUndoable(itemNo);
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoDeleteItemInfo>();
    r->ItemNo = itemNo;
    r->Text = GetItemText(itemNo);
    // Both the text and this notification need the item at its old number; after RemoveItemEntry
    // the number belongs to the next item. The record then keeps the item instead of freeing it.
    GetItem(itemNo)->MovingToUndoList(itemNo, this);
    r->Item = RemoveItemEntry(itemNo);
  } else {
    FreeItems(itemNo, 1, false);
  }
  return fullReformat;
}

bool TRPEditRPData::DeleteItemsUndoable(int first, int last) {
  bool fullReformat = false;
  if (last < first) return false;
  fullReformat = CalcItemsMinWidth(first, last) == DocumentWidth;
  // All checkpoints go in a pass of their own, before the record for the items is added.
  for (int i = last; i >= first; --i)
    if (GetItem(i)->Checkpoint) DeleteCheckpointUndoable(i);
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoDeleteItemsInfo>();
    r->StartItemNo = first;
    // Going backwards keeps the lower numbers valid and leaves the list in the reverse order
    // InsertItemsUndoable expects: deleting 3 to 5 stores 5, 4, 3, and putting each back at 3
    // restores the sequence.
    for (int i = last; i >= first; --i) {
      r->List->AddObject(GetItemText(i), GetItem(i));
      GetItem(i)->MovingToUndoList(i, this);
      RemoveItemEntry(i);
    }
  } else {
    FreeItems(first, last - first + 1, false);
  }
  return fullReformat;
}

bool TRPEditRPData::InsertItemUndoable(int itemNo, AnsiString& text, bool fromUndo, TCustomRPItemInfo* item) {
  bool fullReformat = false;
  int lastAffected = -1;
  // A paragraph start placed inside a paragraph splits it, and the tail must take the new item's
  // ParaNo. The tail's end is found before the insertion, hence the + 1 later: inserting at 2 in a
  // paragraph of items 0 to 4 gives 4 here and restyles 3 to 5.
  if (item->StartsParagraph() && itemNo < GetItemCount() && !IsParaStart(itemNo))
    lastAffected = GetParaEndItemNo(itemNo);
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoInsertItemInfo>();
    r->ItemNo = itemNo;
    r->LastAffectedItemNo = lastAffected;
  }
  // The checkpoint comes back through its own primitive, so that it is recorded too.
  TRPCPInfo* cp = item->Checkpoint;
  item->Checkpoint = nullptr;
  if (cp) cp->ItemInfo = nullptr;
  item->Inserting(this, text, false);
  InsertItemEntry(itemNo, text, item);
  item->Inserted(this, itemNo);
  AddMarkerToList(itemNo);
  if (fromUndo) item->MovingFromUndoList(itemNo, this);
  item->UpdatePaletteInfo(GetDoInPaletteMode(), false);
  if (lastAffected != -1)
    fullReformat = ChangeParaNoRangeUndoable(itemNo + 1, lastAffected + 1, item->ParaNo);
  if (cp) AddCheckpointUndoable(itemNo, cp);
  return fullReformat;
}

// Returns null when there is nothing to record. LastAffectedItemNo is filled in later by
// FinishInsertItems, so each record made here has to be passed on to it.
TRPUndoInsertItemsInfo* TRPEditRPData::AddInsertItemsRecord(int first, int count) {
  TRPUndoList* dest = GetUndoDestList();
  if (count == 0 || !dest) return nullptr;
  auto* r = dest->AddRecord<TRPUndoInsertItemsInfo>();
  r->ItemNo = first;
  r->Count = count;
  return r;
}

bool TRPEditRPData::FinishInsertItems(int first, int count, TRPUndoInsertItemsInfo* record) {
  bool fullReformat = false;
  if (count == 0) return false;
  const int last = first + count - 1;
  int lastAffected = -1;
  // Items after the run that continue its last paragraph take that paragraph's style. For a run 4
  // to 6 followed by 7 and 8 in the same paragraph, 6 to 8 get the ParaNo of item 6.
  if (last + 1 < GetItemCount() && !IsParaStart(last + 1)) {
    lastAffected = GetParaEndItemNo(last);
    fullReformat = ChangeParaNoRangeUndoable(last, lastAffected, GetItem(last)->ParaNo);
  }
  if (record) record->LastAffectedItemNo = lastAffected;
  for (int i = first; i <= last; ++i) {
    TCustomRPItemInfo* item = GetItem(i);
    // The link is cut on both sides before the checkpoint is added again through its own
    // primitive, which puts its record after the one for the items.
    if (TRPCPInfo* cp = item->Checkpoint) {
      item->Checkpoint = nullptr;
      cp->ItemInfo = nullptr;
      AddCheckpointUndoable(i, cp);
    }
  }
  return fullReformat;
}

bool TRPEditRPData::InsertItemsUndoable(int itemNo, TStringList* list, bool fromUndo) {
  bool fullReformat = false;
  const int count = list->Count();
  if (count == 0) return false;
  TRPUndoInsertItemsInfo* r = AddInsertItemsRecord(itemNo, count);
  // The list is in reverse document order: each entry goes in front of the one before it.
  for (int i = 0; i < count; ++i) {
    auto* item = static_cast<TCustomRPItemInfo*>(list->Objects(i));
    AnsiString text = list->Strings(i);
    item->Inserting(this, text, false);
    InsertItemEntry(itemNo, text, item);
    item->Inserted(this, itemNo);
    if (fromUndo) item->MovingFromUndoList(itemNo, this);
    item->UpdatePaletteInfo(GetDoInPaletteMode(), false);
  }
  fullReformat = FinishInsertItems(itemNo, count, r);
  return fullReformat;
}

// ------------------------------------------------------------------------------------ text

void TRPEditRPData::DeleteSubstringUndoable(int itemNo, Longint position, Longint count) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  AnsiString text = GetItemText(itemNo);
  // Positions count from 1, and -1 means up to the end: with length 10 and position 4, count
  // becomes 7.
  if (count == -1) count = GetItemTextLength(text, item->ItemOptions) - position + 1;
  if (count <= 0) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoDeleteSubstringInfo>();
    r->ItemNo = itemNo;
    r->Position = position;
    r->Text = CopyItemText(text, position, count, item->ItemOptions);
  }
  DeleteItemChars(text, position, count, item->ItemOptions);
  // The item is shown the new text before it is stored; until SetItemText, the document still
  // holds the old one.
  DoItemAction(TRPItemAction::rpiaTextModifying, item, text, this);
  SetItemText(itemNo, std::move(text));
}

void TRPEditRPData::InsertSubstringUndoable(int itemNo, Longint position, const AnsiString& text) {
  if (text.empty()) return;
  // Checked before a record is added, so a bad item number leaves no trace in the undo list. Empty
  // text has already returned by then, whatever the number.
  if (itemNo < 0 || itemNo >= GetItemCount() || !IsTextItem(itemNo)) throw Exception(SUndoError);
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoInsertSubstringInfo>();
    r->ItemNo = itemNo;
    r->Position = position;
    // Measured with the target item's options, so the text must already be in that item's
    // encoding.
    r->Length = GetItemTextLength(text, item->ItemOptions);
  }
  AnsiString s = GetItemText(itemNo);
  InsertItemChars(text, s, position, item->ItemOptions);
  DoItemAction(TRPItemAction::rpiaTextModifying, item, s, this);
  SetItemText(itemNo, std::move(s));
}

void TRPEditRPData::ChangeTextUndoable(int itemNo, const AnsiString& text) {
  if (GetItemText(itemNo) == text) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoChangeTextInfo>();
    r->ItemNo = itemNo;
    r->Text = GetItemText(itemNo);
  }
  AnsiString s = text;
  DoItemAction(TRPItemAction::rpiaTextModifying, GetItem(itemNo), s, this);
  SetItemText(itemNo, std::move(s));
}

void TRPEditRPData::ConcateItemsUndoable(int itemNo) {
  bool full = false;
  TCustomRPItemInfo* item1 = GetItem(itemNo);
  TCustomRPItemInfo* item2 = GetItem(itemNo + 1);
  // The absorbed item's checkpoint stays with the survivor when that has none.
  auto deleteAbsorbed = [&](int absorbed, int survivor) {
    if (TRPCPInfo* cp = GetItem(absorbed)->Checkpoint; cp && !GetItem(survivor)->Checkpoint) {
      // A copy is needed because deleting the absorbed item also deletes its own checkpoint. The
      // copy is released only after AddCheckpointUndoable returns, so an exception there does not
      // leak it.
      TOwned<TRPCPInfo> copy(cp->CreateCopy(TagsArePChars()));
      AddCheckpointUndoable(survivor, copy.get());
      copy.release();
    }
    full = DeleteItemUndoable(absorbed);
  };
  if (item1->IsUnicode() != item2->IsUnicode() && !GetItemText(itemNo + 1).empty()) {
    // An empty item of the other encoding: the next item takes its place in the line.
    if (!item1->GetJoinsPrevious()) full = SetJoinsPreviousUndoable(itemNo + 1, false, item1->ParaNo);
    // Must follow the clearing of the join: on an item that still joins the previous one,
    // SetLineBreakUndoable with true returns at once.
    if (item1->GetLineBreakBefore()) full = SetLineBreakUndoable(itemNo + 1, true);
    // The first item goes together with its text, so this branch relies on that text being empty.
    deleteAbsorbed(itemNo, itemNo + 1);
    return;
  }
  // Read before the merge, which fills the first item and removes the second; without an undo
  // destination item2 is freed. An empty first item takes over the tag and style of the text it
  // receives.
  const bool empty = GetItemText(itemNo).empty();
  const Longint styleNo = item2->StyleNo;
  if (empty) SetTagUndoable(itemNo, item2->Tag, false);
  // Length + 1 appends: after "abc" the text goes in at position 4.
  InsertSubstringUndoable(itemNo, GetItemTextLength(GetItemText(itemNo), item1->ItemOptions) + 1,
                          GetItemText(itemNo + 1));
  deleteAbsorbed(itemNo + 1, itemNo);
  if (empty) ChangeStyleNoUndoable(itemNo, styleNo);
}

// ------------------------------------------------------------------------------------ line state

int TRPEditRPData::GetParaEndItemNo(int itemNo) const {
  while (itemNo + 1 < GetItemCount() && !IsParaStart(itemNo + 1)) ++itemNo;
  return itemNo;
}

bool TRPEditRPData::SetJoinsPreviousUndoable(int itemNo, bool value, Longint newParaNo) {
  bool fullReformat = false;
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) return false;
  // Only clearing an absent join stops here. Setting a join that exists goes on, so the ParaNo is
  // still matched to the previous item.
  if (!value && !item->GetJoinsPrevious()) return false;
  if (value) {
    static_cast<void>(SetLineBreakUndoable(itemNo, false));
    SetPageBreakUndoable(itemNo, false);
  }
  // The end of the rest of the paragraph, or -1 when no item follows in it. If 4 and 5 continue
  // item 3, this is 5, and 3 to 5 change style together.
  const int lastAffected =
      itemNo == GetItemCount() - 1 || IsParaStart(itemNo + 1) ? -1 : GetParaEndItemNo(itemNo + 1);
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoNewLineInfo>();
    r->ItemNo = itemNo;
    r->LastAffectedItemNo = lastAffected;
    r->WasJoinsPrevious = item->GetJoinsPrevious();
    r->ParaNo = item->ParaNo;
  }
  const int end = lastAffected == -1 ? itemNo : lastAffected;
  if (value && itemNo > 0)
    fullReformat = ChangeParaNoRangeUndoable(itemNo, end, GetItem(itemNo - 1)->ParaNo);
  else if (!value && newParaNo != -1)
    fullReformat = ChangeParaNoRangeUndoable(itemNo, end, newParaNo);
  item->SetJoinsPrevious(value);
  return fullReformat;
}

bool TRPEditRPData::SetLineBreakUndoable(int itemNo, bool value) {
  bool fullReformat = false;
  TCustomRPItemInfo* item = GetItem(itemNo);
  // A joined item counts as having the break already, so asking for one does nothing.
  if ((item->GetJoinsPrevious() || item->GetLineBreakBefore()) == value) return false;
  const Longint oldWidth = CalcParaMinWidth(itemNo);
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoBRInfo>();
    r->ItemNo = itemNo;
    r->WasLineBreak = item->GetLineBreakBefore();
  }
  item->SetLineBreakBefore(value);
  const Longint newWidth = CalcParaMinWidth(itemNo);
  // A changed width matters unless the old one was below the document width and the new one fits.
  // At DocumentWidth 500, 300 to 400 needs no full reformat, while 500 to 300 and 300 to 600 do.
  fullReformat = newWidth != oldWidth && !(newWidth <= DocumentWidth && oldWidth < DocumentWidth);
  return fullReformat;
}

void TRPEditRPData::SetPageBreakUndoable(int itemNo, bool value) {
  // A list marker carries the break of its paragraph.
  if (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpsnListMarker) --itemNo;
  TCustomRPItemInfo* item = GetItem(itemNo);
  if ((item->GetJoinsPrevious() || item->GetPageBreakBefore()) == value) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoPageBreakInfo>();
    // By now itemNo may be the marker's number, so the record names the item that really changes.
    r->ItemNo = itemNo;
    r->WasPageBreak = item->GetPageBreakBefore();
  }
  item->SetPageBreakBefore(value);
}

}  // namespace tk
