// The undo records: what each keeps, and the primitive each calls to put its change back.
#include "richtext/editing/UndoRecords.h"

#include "richtext/editing/EditRPData.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Keeps what each kind of change needs to be taken back, and takes it back by calling an undoable
// primitive of the document, so that the inverse gets recorded in turn. The typing records differ:
// they edit the item's text themselves and report to the opposite list by hand. The tests before
// and after a record's Perform compare paragraph widths with the document width to decide on a
// full format. Removed items and checkpoints belong to their record until Perform gives them to
// the document; a record destroyed before that frees them.
TK_IMPLEMENT_CLASS(TRPUndoItemNoInfo, TRPUndoInfo)
TK_IMPLEMENT_CLASS(TRPUndoReformateRange, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoStringInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoChangeTextInfo, TRPUndoStringInfo)
TK_IMPLEMENT_CLASS(TRPUndoSubStringInfo, TRPUndoStringInfo)
TK_IMPLEMENT_CLASS(TRPUndoDeleteSubstringInfo, TRPUndoSubStringInfo)
TK_IMPLEMENT_CLASS(TRPUndoInsertSubstringInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoTypingInfo, TRPUndoInsertSubstringInfo)
TK_IMPLEMENT_CLASS(TRPRedoTypingInfo, TRPUndoSubStringInfo)
TK_IMPLEMENT_CLASS(TRPUndoItemInfo, TRPUndoStringInfo)
TK_IMPLEMENT_CLASS(TRPUndoDeleteItemInfo, TRPUndoItemInfo)
TK_IMPLEMENT_CLASS(TRPUndoStringItemListInfo, TRPUndoInfo)
TK_IMPLEMENT_CLASS(TRPUndoItemRangeInfo, TRPUndoStringItemListInfo)
TK_IMPLEMENT_CLASS(TRPUndoDeleteItemsInfo, TRPUndoItemRangeInfo)
TK_IMPLEMENT_CLASS(TRPUndoInsertItemInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoInsertItemsInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoNewLineInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoBRInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoPageBreakInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoExtraIntProperty, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoResizeInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoListInfo, TRPUndoInfo)
TK_IMPLEMENT_CLASS(TRPUndoParaListInfo, TRPUndoListInfo)
TK_IMPLEMENT_CLASS(TRPUndoParaInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoStyleNoInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoAssociatedTextStyleNoInfo, TRPUndoStyleNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoTagInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoAddCPInfo, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoDeleteCPInfo, TRPUndoItemNoInfo)

namespace {

// An item that never went back to its document: the document hears of its end, then it goes with its
// checkpoint (string tags are values and go with their owners).
void FreeUndoItem(TCustomRPItemInfo* item, TCustomRPData* rpData) {
  // The pointer is null once Perform has given the item back.
  if (!item) return;
  // The document is told first, while the item is still complete. A record outside any list has no
  // document, and the item is then freed without notice.
  if (rpData) {
    AnsiString text;
    rpData->DoItemAction(TRPItemAction::rpiaDestroying, item, text, rpData);
    rpData->NotifyControlAction(TRPControlAction::rpcaDestroyInUndoList, -1, item);
  }
  item->Tag = TRPTag();
  if (item->Checkpoint) {
    Free(item->Checkpoint);
    item->Checkpoint = nullptr;
  }
  Free(item);
}

}  // namespace

bool ParaWidthNeedsFullReformat(TCustomRPFormattedData* rpData, int itemNo, Longint oldWidth) {
  // The change may have removed the paragraph, and then there is nothing to measure.
  if (itemNo < 0 || itemNo >= rpData->GetItemCount()) return false;
  const Longint newWidth = rpData->CalcParaMinWidth(itemNo);
  const Longint d = rpData->DocumentWidth;
  // A full format is due when a paragraph that may have set the document width changes, or when
  // one outgrows it. With a document width of 500, going from 520 to 400 or from 300 to 600 needs
  // it, from 300 to 400 does not.
  return newWidth != oldWidth && (oldWidth >= d || newWidth > d);
}

bool TRPUndoItemNoInfo::GetAffectedItems(int& first, int& last, TCustomRPFormattedData*) {
  if (ItemNo < 0) return false;
  first = ItemNo;
  // A negative LastAffectedItemNo means that the record touches ItemNo alone.
  last = LastAffectedItemNo < 0 ? ItemNo : LastAffectedItemNo;
  return true;
}

void TRPUndoReformateRange::Perform(TRPEditRPData* rpData) {
  // No content changes here; the range is recorded again for the opposite direction, and the
  // group's Perform does the formatting.
  rpData->AddReformatRangeRecord(ItemNo, LastAffectedItemNo, FullDoc);
}

void TRPUndoChangeTextInfo::Perform(TRPEditRPData* rpData) {
  // Measured before the text changes, as the old width cannot be found afterwards. The other
  // Perform methods that set OldWidth follow the same order.
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  rpData->ChangeTextUndoable(ItemNo, Text);
}

void TRPUndoDeleteSubstringInfo::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  // The record is named after the change that was made, so a deletion is undone by inserting.
  rpData->InsertSubstringUndoable(ItemNo, Position, Text);
}

void TRPUndoInsertSubstringInfo::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  rpData->DeleteSubstringUndoable(ItemNo, Position, Length);
}

namespace {

// Whether the 1-based character n of Unicode text ends a surrogate pair that starts at n - 1.
bool IsSurrogatePairEnd(std::string_view text, Longint n, Byte options) {
  // The first character has no predecessor, and only Unicode text can hold surrogates.
  if (!(options & rpUnicodeOption) || n < 2) return false;
  const WideChar low = GetItemChar(text, static_cast<int>(n), options);
  const WideChar high = GetItemChar(text, static_cast<int>(n - 1), options);
  // The units D83D DE00 are such a pair: the first lies in the high range, the second in the low
  // one.
  return low >= 0xDC00 && low <= 0xDFFF && high >= 0xD800 && high <= 0xDBFF;
}

}  // namespace

void TRPUndoTypingInfo::Perform(TRPEditRPData* rpData) {
  SecondOldWidth = rpData->CalcParaMinWidth(ItemNo);
  if (Length <= 0) return;
  const Byte options = Unicode ? rpUnicodeOption : 0;
  AnsiString text = rpData->GetItemText(ItemNo);
  // A typed surrogate pair goes back as one character.
  const Longint n = Length >= 2 && IsSurrogatePairEnd(text, Position + Length - 1, options) ? 2 : 1;
  // The character comes off the end of the run: position 5 and length 3 give 7, or 6 for a
  // surrogate pair.
  const Longint at = Position + Length - n;
  const AnsiString cut = CopyItemText(text, at, n, options);
  DeleteItemChars(text, at, n, options);
  // The shortened record stays in its group, and IsExhausted reports the group used up when Length
  // reaches 0.
  Length -= n;
  rpData->SetItemText(ItemNo, text);
  // Length is already reduced, so adding n gives the old end of the run: 5 + 2 + 1 = 8.
  // AddUntyping expects this offset behind the cut, and the next step passes 7, which continues
  // the same record.
  rpData->RedoList->AddUntyping(cut, ItemNo, Position + Length + n);
}

void TRPRedoTypingInfo::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  if (Text.empty()) return;
  const Byte options = Unicode ? rpUnicodeOption : 0;
  const int n = GetItemTextLength(Text, options);
  // The untyped characters are kept last first; a surrogate pair among them keeps its order.
  const int k = n >= 2 && IsSurrogatePairEnd(Text, n, options) ? 2 : 1;
  // After "abc" is untyped the text reads "cba", so the next character to retype is the last one.
  const AnsiString ch = CopyItemText(Text, n - k + 1, k, options);
  DeleteItemChars(Text, n - k + 1, k, options);
  AnsiString text = rpData->GetItemText(ItemNo);
  // Position is the end of the untyped run and n the count before the cut: position 8 with 3
  // characters left inserts at 5, then with 2 left at 6.
  InsertItemChars(ch, text, Position - n, options);
  rpData->SetItemText(ItemNo, text);
  // AddTyping extends a run by one unit, so a surrogate pair is reported as two neighbouring
  // positions.
  for (int i = 0; i < k; ++i) rpData->UndoList->AddTyping(ItemNo, Position - n + i, Unicode);
}

// Frees the item only if the record still holds it, which is why Perform must clear the pointer
// after handing it over.
TRPUndoItemInfo::~TRPUndoItemInfo() { FreeUndoItem(Item, GetOwnerRPData()); }

// Replaying a record formats as its NeedsFullReformatBefore and After say, so the primitives' own answers
// whether to format the whole document are not needed here.
void TRPUndoDeleteItemInfo::Perform(TRPEditRPData* rpData) {
  AnsiString text = Text;
  static_cast<void>(rpData->InsertItemUndoable(ItemNo, text, true, Item));
  Item = nullptr;  // the document has it now
}

bool TRPUndoDeleteItemInfo::NeedsFullReformatAfter(TCustomRPFormattedData* rpData) {
  // The item is back in the document by now, so its paragraph can be measured.
  return FullReformat || rpData->CalcParaMinWidth(ItemNo) > rpData->DocumentWidth;
}

TRPUndoStringItemListInfo::TRPUndoStringItemListInfo() : List(Create<TStringList>()) {}

TRPUndoStringItemListInfo::~TRPUndoStringItemListInfo() {
  // The items are freed through the list, so the list itself has to go last.
  for (int i = 0; i < List->Count(); ++i)
    FreeUndoItem(static_cast<TCustomRPItemInfo*>(List->Objects(i)), GetOwnerRPData());
  Free(List);
}

bool TRPUndoItemRangeInfo::GetAffectedItems(int& first, int& last, TCustomRPFormattedData*) {
  first = StartItemNo;
  // Without a set end the range runs one item past the restored ones: 3 items at 4 give 4 to 7,
  // which takes in the item that follows them.
  last = LastAffectedItemNo >= 0 ? LastAffectedItemNo : StartItemNo + List->Count();
  return true;
}

void TRPUndoDeleteItemsInfo::Perform(TRPEditRPData* rpData) {
  // The end has to be kept before the list is emptied, because the width test afterwards needs it:
  // 3 items at 4 end at 6.
  EndItemNo = StartItemNo + List->Count() - 1;
  static_cast<void>(rpData->InsertItemsUndoable(StartItemNo, List, true));
  List->Clear();  // the document has the items now
}

// Correct only until Perform clears the list; the group asks for it before it runs any record.
int TRPUndoDeleteItemsInfo::ItemCountDelta() { return List->Count(); }

bool TRPUndoDeleteItemsInfo::NeedsFullReformatAfter(TCustomRPFormattedData* rpData) {
  return FullReformat || rpData->CalcItemsMinWidth(StartItemNo, EndItemNo) > rpData->DocumentWidth;
}

void TRPUndoInsertItemInfo::Perform(TRPEditRPData* rpData) {
  static_cast<void>(rpData->DeleteItemUndoable(ItemNo));
}

bool TRPUndoInsertItemInfo::NeedsFullReformatBefore(TCustomRPFormattedData* rpData) {
  // Asked beforehand, since the item is gone afterwards. Equality counts here, because a paragraph
  // exactly as wide as the document may be the one that set its width.
  return rpData->CalcParaMinWidth(ItemNo) >= rpData->DocumentWidth;
}

void TRPUndoInsertItemsInfo::Perform(TRPEditRPData* rpData) {
  // Count items starting at ItemNo: 3 from 4 removes 4 to 6.
  static_cast<void>(rpData->DeleteItemsUndoable(ItemNo, ItemNo + Count - 1));
}

bool TRPUndoInsertItemsInfo::NeedsFullReformatBefore(TCustomRPFormattedData* rpData) {
  return rpData->CalcItemsMinWidth(ItemNo, ItemNo + Count - 1) >= rpData->DocumentWidth;
}

void TRPUndoNewLineInfo::Perform(TRPEditRPData* rpData) {
  // The join flag and the paragraph style number go back in one call, as splitting a paragraph can
  // change both.
  static_cast<void>(rpData->SetJoinsPreviousUndoable(ItemNo, WasJoinsPrevious, ParaNo));
}

void TRPUndoBRInfo::Perform(TRPEditRPData* rpData) {
  static_cast<void>(rpData->SetLineBreakUndoable(ItemNo, WasLineBreak));
}

void TRPUndoPageBreakInfo::Perform(TRPEditRPData* rpData) {
  rpData->SetPageBreakUndoable(ItemNo, WasPageBreak);
}

void TRPUndoExtraIntProperty::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  rpData->SetExtraIntPropertyUndoable(ItemNo, PropId, OldValue);
}

void TRPUndoResizeInfo::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  rpData->ResizeControlUndoable(ItemNo, Width, false, Height);
}

// Created empty along with the record, since records are made without arguments and filled
// afterwards; the destructor owns it.
TRPUndoListInfo::TRPUndoListInfo() : List(Create<TRPIntegerList>()) {}
TRPUndoListInfo::~TRPUndoListInfo() { Free(List); }

void TRPUndoParaListInfo::Perform(TRPEditRPData* rpData) {
  bool full = false;
  // The value left in full is not read, because the group decides about formatting from the
  // records' own tests.
  rpData->SetParaNoListUndoable(StartItemNo, *List, full);
}

bool TRPUndoParaListInfo::GetAffectedItems(int& first, int& last, TCustomRPFormattedData*) {
  first = StartItemNo;
  last = StartItemNo + List->Count();
  return true;
}

void TRPUndoParaInfo::Perform(TRPEditRPData* rpData) {
  static_cast<void>(rpData->ChangeParaNoRangeUndoable(ItemNo, ItemNo + Count - 1, ParaNo));
}

bool TRPUndoParaInfo::GetAffectedItems(int& first, int& last, TCustomRPFormattedData*) {
  first = ItemNo;
  // One item more than Perform changes: ItemNo 4 with Count 2 changes 4 and 5 but reports 4 to 6.
  // The group cuts the range at the end of the document.
  last = ItemNo + Count;
  return true;
}

void TRPUndoStyleNoInfo::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  rpData->ChangeStyleNoUndoable(ItemNo, WasStyleNo);
}

void TRPUndoAssociatedTextStyleNoInfo::Perform(TRPEditRPData* rpData) {
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  rpData->ChangeAssociatedStyleNoUndoable(ItemNo, WasStyleNo);
}

void TRPUndoTagInfo::Perform(TRPEditRPData* rpData) { rpData->SetTagUndoable(ItemNo, WasTag, false); }

void TRPUndoAddCPInfo::Perform(TRPEditRPData* rpData) { rpData->DeleteCheckpointUndoable(ItemNo); }

TRPUndoDeleteCPInfo::~TRPUndoDeleteCPInfo() {
  // Still set only when the record was never performed.
  if (Checkpoint) Free(Checkpoint);
}

void TRPUndoDeleteCPInfo::Perform(TRPEditRPData* rpData) {
  rpData->AddCheckpointUndoable(ItemNo, Checkpoint);
  Checkpoint = nullptr;  // the document has it now
}

}  // namespace tk

namespace tk {

TK_IMPLEMENT_CLASS(TRPUndoModifyItemProps, TRPUndoItemNoInfo)
TK_IMPLEMENT_CLASS(TRPUndoModifyItemTerminator, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoModifyItemIntProperty, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPUndoModifyItemIntProperties, TRPUndoModifyItemProps)
TK_IMPLEMENT_CLASS(TRPCompositeUndo, TRPUndoInfo)

bool TRPUndoModifyItemProps::NeedsFullReformatBefore(TCustomRPFormattedData* rpData) {
  // Without both flags nothing is measured and OldWidth keeps its value; the test afterwards
  // leaves on the same condition, so it does not use it.
  if (!AffectsSize || !AffectsDocWidth) return false;
  OldWidth = rpData->CalcParaMinWidth(ItemNo);
  return OldWidth >= rpData->DocumentWidth;
}

bool TRPUndoModifyItemProps::NeedsFullReformatAfter(TCustomRPFormattedData* rpData) {
  if (!AffectsSize || !AffectsDocWidth) return false;
  const Longint width = rpData->CalcParaMinWidth(ItemNo);
  // An unchanged width asks for nothing here, as the test before the change has already dealt with
  // a paragraph that was wide enough.
  return width != OldWidth && width > rpData->DocumentWidth;
}

void TRPUndoModifyItemTerminator::Perform(TRPEditRPData* rpData) {
  // The inverse records are appended in the reverse order, so the closing terminator, met first,
  // must become the opening one for the new pair to nest properly.
  rpData->AddModifyItemTerminator(ItemNo, !Opening);
}

void TRPUndoModifyItemIntProperty::Perform(TRPEditRPData* rpData) {
  // The primitive creates the inverse with the class this record names and returns it, or null
  // when there is none to fill. InitInverse then completes it.
  if (TRPUndoModifyItemProps* inverse = rpData->ModifyItemIntPropertyUndoable(
          ItemNo, SubObject, GetInverseClass(), AffectsSize, AffectsDocWidth, OldValue, PropertyName))
    InitInverse(inverse);
}

TRPUndoModifyItemIntProperties::TRPUndoModifyItemIntProperties() : PropList(Create<TStringList>()) {}
TRPUndoModifyItemIntProperties::~TRPUndoModifyItemIntProperties() { Free(PropList); }

void TRPUndoModifyItemIntProperties::Perform(TRPEditRPData* rpData) {
  if (TRPUndoModifyItemProps* inverse = rpData->ModifyItemIntPropertiesUndoable(
          ItemNo, SubObject, GetInverseClass(), AffectsSize, AffectsDocWidth, PropList))
    InitInverse(inverse);
}

TRPCompositeUndo::~TRPCompositeUndo() { Free(UndoList); }

void TRPCompositeUndo::Perform(TRPEditRPData* rpData) {
  // Each call undoes one group of the inner list, so the composite stays in its outer group until
  // the inner list is empty. The count is checked because Undo throws on an empty list.
  if (UndoList && UndoList->Count() > 0) UndoList->Undo(rpData);
}

}  // namespace tk
