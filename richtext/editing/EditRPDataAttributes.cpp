// The undoable primitives that change what items carry (paragraph and text styles, tags, checkpoints,
// extra properties), and the makers of new text items for the editing actions.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/model/ControlItemControls.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Changes item attributes so that they can be undone: what undo needs goes into a record when
// GetUndoDestList returns a list, and without a list the change still happens, unrecorded. The
// paragraph and resize calls also compare minimum widths with DocumentWidth to decide on a full
// reformat. A checkpoint is reached both from its slot (an item, or NotAddedCP) and from a linked
// list, so adding and deleting must handle both. The item makers set up style, flags and tag
// first, and the insert calls then pass the finished item to InsertItemUndoable.
const char* const SCheckpointError = "Checkpoint error";

// A null style gives false, so items made without one do not get rpioUnicode. The number is not
// range-checked here; callers pass the result of GetActualStyleNo.
bool IsUnicodeTextStyle(TRPStyle* style, Longint styleNo) {
  return style && style->TextStyles()->GetItem(styleNo)->Unicode;
}

}  // namespace

// ------------------------------------------------------------------------------------ paragraph styles

bool TRPEditRPData::ChangeParaNoRange(int first, int last, bool& fullReformat, Longint paraNo) {
  fullReformat = false;
  if (last < first) return false;
  TRPStyle* style = GetRPStyle();
  // Measured before the loop, because the old styles that produced this width are overwritten
  // there.
  const Longint oldWidth = CalcRangeMinWidth(first, last);
  bool changed = false;
  // Ascending order matters: an item that continues a line looks at its predecessor's style, which
  // this loop may just have changed. A last beyond the document's end is tolerated.
  for (int i = first; i <= last && i < GetItemCount(); ++i) {
    TCustomRPItemInfo* item = GetItem(i);
    const bool isProtected =
        style && style->ParaStyles()->GetItem(item->ParaNo)->Options.Contains(rppaoStyleProtect);
    // A protected paragraph changes only where an item continues a line that already has the style.
    if (isProtected && !(i > 0 && (item->GetJoinsPrevious() || item->GetLineBreakBefore()) &&
                         GetItem(i - 1)->ParaNo == paraNo))
      continue;
    if (item->ParaNo == paraNo) continue;
    item->ParaNo = paraNo;
    changed = true;
  }
  if (changed) {
    const Longint newWidth = CalcRangeMinWidth(first, last);
    // A full reformat is needed when the range now exceeds the document width, or when it may have
    // been what set that width. With DocumentWidth 600, going from 600 to 580 gives true, and
    // going from 500 to 560 gives false.
    fullReformat = newWidth > DocumentWidth || oldWidth >= DocumentWidth;
  }
  return changed;
}

// The result says whether a full reformat is needed, not whether any style changed.
bool TRPEditRPData::ChangeParaNoRangeUndoable(int first, int last, Longint paraNo) {
  bool fullReformat = false;
  if (last < first) return false;
  // The recording loop below has no end check of its own, so the range is cut to existing items
  // first.
  last = std::min(last, GetItemCount() - 1);
  if (TRPUndoList* dest = GetUndoDestList()) {
    // One number is kept per item, in item order, so a range of mixed styles can be restored. The
    // record is made even if no item ends up changing.
    auto* r = dest->AddRecord<TRPUndoParaListInfo>();
    r->StartItemNo = first;
    for (int i = first; i <= last; ++i) r->List->Add(GetItem(i)->ParaNo);
  }
  ChangeParaNoRange(first, last, fullReformat, paraNo);
  return fullReformat;
}

// Tells whether a single style number is enough to undo the coming change. With all items now in
// style 3 and a list of 3 and 5, it is enough unless style 5 has rppaoStyleProtect. Needs count of
// at least 1, since the first item is read at once.
bool TRPEditRPData::OneParaStyleRestores(int first, const TRPIntegerList& list, int count) {
  TRPStyle* style = GetRPStyle();
  const Longint paraNo = GetItem(first)->ParaNo;
  for (int i = 0; i < count; ++i) {
    if (GetItem(first + i)->ParaNo != paraNo) return false;
    if (list[i] != paraNo && style &&
        style->ParaStyles()->GetItem(list[i])->Options.Contains(rppaoStyleProtect))
      return false;
  }
  return true;
}

// Gives item first + i the style list[i], ignoring style protection, unlike ChangeParaNoRange.
// Returns whether anything changed; fullReformat is reported separately.
bool TRPEditRPData::SetParaNoListUndoable(int first, const TRPIntegerList& list, bool& fullReformat) {
  fullReformat = false;
  // Surplus list entries are dropped: with 10 items, first 8 and a list of 5, only 2 are used. An
  // empty list, or a first past the end, leaves before anything is recorded.
  const int count = std::min(list.Count(), GetItemCount() - first);
  if (count <= 0) return false;
  const int last = first + count - 1;
  if (TRPUndoList* dest = GetUndoDestList()) {
    if (OneParaStyleRestores(first, list, count)) {
      auto* r = dest->AddRecord<TRPUndoParaInfo>();
      r->ItemNo = first;
      r->Count = count;
      r->ParaNo = GetItem(first)->ParaNo;
      for (int i = first; i <= last; ++i)
        if (!GetItem(i)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) {
          r->ParaNo = GetItem(i)->ParaNo;
          break;
        }
    } else {
      // Styles that one style cannot bring back (mixed ones, or ones the protection would keep) are
      // kept one by one.
      auto* r = dest->AddRecord<TRPUndoParaListInfo>();
      r->StartItemNo = first;
      for (int i = first; i <= last; ++i) r->List->Add(GetItem(i)->ParaNo);
    }
  }
  const Longint oldWidth = CalcRangeMinWidth(first, last);
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    TCustomRPItemInfo* item = GetItem(first + i);
    if (item->ParaNo == list[i]) continue;
    item->ParaNo = list[i];
    changed = true;
  }
  if (changed) {
    const Longint newWidth = CalcRangeMinWidth(first, last);
    // Equal widths do not ask for a full reformat here: 620 before and after in a document 600
    // wide gives false, where ChangeParaNoRange would give true.
    fullReformat = newWidth != oldWidth && (newWidth > DocumentWidth || oldWidth >= DocumentWidth);
  }
  return changed;
}

// ------------------------------------------------------------------------------------ text styles and tags

void TRPEditRPData::ChangeStyleNoUndoable(int itemNo, Longint styleNo) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  // A negative StyleNo belongs to a non-text item, which has no text style to change.
  if (item->StyleNo < 0 || item->StyleNo == styleNo) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoStyleNoInfo>();
    r->ItemNo = itemNo;
    r->WasStyleNo = item->StyleNo;
  }
  // The stored text is converted by the caller; here the encoding bit follows the style.
  const bool wasUnicode = IsUnicodeTextStyle(GetRPStyle(), GetActualStyleNo(item));
  // Must stay between the two encoding checks: the one above reads the old style through the item,
  // the one below the new style.
  item->StyleNo = styleNo;
  const bool isUnicode = IsUnicodeTextStyle(GetRPStyle(), GetActualStyleNo(item));
  // Only rpioUnicode is touched, so line and join flags in ItemOptions survive a style change.
  if (wasUnicode && !isUnicode) item->ItemOptions &= static_cast<Byte>(~rpioUnicode);
  if (!wasUnicode && isUnicode) item->ItemOptions |= rpioUnicode;
}

void TRPEditRPData::ChangeAssociatedStyleNoUndoable(int itemNo, Longint styleNo) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (item->GetAssociatedTextStyleNo() == styleNo) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoAssociatedTextStyleNoInfo>();
    r->ItemNo = itemNo;
    r->WasStyleNo = item->GetAssociatedTextStyleNo();
  }
  item->SetAssociatedTextStyleNo(styleNo);
}

// With assignAsIs the item takes the given tag directly; otherwise it gets what CopyTag makes of
// it. An equal tag leaves neither a change nor a record.
void TRPEditRPData::SetTagUndoable(int itemNo, const TRPTag& tag, bool assignAsIs) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (item->Tag == tag) return;
  const bool pchars = TagsArePChars();
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoTagInfo>();
    r->ItemNo = itemNo;
    // The record gets its own copy, because the item's tag is replaced below, and it notes the tag
    // mode in force at this moment.
    r->WasTag = CopyTag(item->Tag, pchars);
    r->TagsArePChars = pchars;
  }
  item->Tag = assignAsIs ? tag : CopyTag(tag, pchars);
}

// ------------------------------------------------------------------------------------ checkpoints

void TRPEditRPData::AddCheckpointUndoable(int itemNo, TRPCPInfo* cp) {
  // Item number -1 stands for the checkpoint that belongs to no item yet. The slot is a reference,
  // so the assignment further down writes to the right place in both cases.
  TRPCPInfo*& slot = itemNo == -1 ? NotAddedCP : GetItem(itemNo)->Checkpoint;
  // A slot holds at most one checkpoint. The check comes before the record, so a refused call
  // leaves the undo list as it was.
  if (slot) throw ERichPaneError(SCheckpointError);
  if (!cp) return;
  if (TRPUndoList* dest = GetUndoDestList()) dest->AddRecord<TRPUndoAddCPInfo>()->ItemNo = itemNo;
  slot = cp;
  cp->ItemInfo = itemNo == -1 ? nullptr : GetItem(itemNo);
  // Neighbours from an earlier list must not survive, as InsertCheckpointByItemNo links the
  // checkpoint afresh.
  cp->Next = cp->Prev = nullptr;
  ++CPCount;
  InsertCheckpointByItemNo(cp, itemNo);
}

// An empty slot is an error here, so callers check for a checkpoint first.
void TRPEditRPData::DeleteCheckpointUndoable(int itemNo) {
  TRPCPInfo*& slot = itemNo == -1 ? NotAddedCP : GetItem(itemNo)->Checkpoint;
  if (!slot) throw ERichPaneError(SCheckpointError);
  TRPCPInfo* cp = slot;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoDeleteCPInfo>();
    r->ItemNo = itemNo;
    r->TagsArePChars = TagsArePChars();
    // With undo the object must outlive the deletion: it is only unlinked and then handed to the
    // record, not freed.
    UnlinkCheckpoint(cp, true);
    r->Checkpoint = cp;
  } else {
    FreeCheckpoint(cp, true, true);
  }
  // Both branches have taken the checkpoint away; a pointer left here would make the next
  // AddCheckpointUndoable on this slot throw.
  slot = nullptr;
}

// Built from a delete and an add, so one move can leave up to three undo records. A checkpoint
// already on the target is replaced. The two item numbers must differ, because the target is
// emptied before the source is copied.
void TRPEditRPData::MoveCheckpointUndoable(int fromItemNo, int toItemNo) {
  TRPCPInfo* cp = GetItem(fromItemNo)->Checkpoint;
  if (!cp) return;
  if (GetItem(toItemNo)->Checkpoint) DeleteCheckpointUndoable(toItemNo);
  // The original cannot be moved itself, since deleting it hands it to the undo record or frees
  // it. The copy stays owned here until adding has succeeded, so an exception does not leak it.
  TOwned<TRPCPInfo> copy(cp->CreateCopy(TagsArePChars()));
  AddCheckpointUndoable(toItemNo, copy.get());
  copy.release();
  DeleteCheckpointUndoable(fromItemNo);
}

bool TRPEditRPData::HasPersistentCheckpoint(int itemNo) const {
  const TRPCPInfo* cp = GetItem(itemNo)->Checkpoint;
  return cp && cp->Persistent;
}

bool TRPEditRPData::ParaHasPersistentCheckpoint(int itemNo) const {
  const int first = GetParaStart(itemNo);
  const int last = GetParaEndItemNo(itemNo);
  for (int i = first; i <= last; ++i)
    if (HasPersistentCheckpoint(i)) return true;
  return false;
}

// Returns true when the item may go: it has no persistent checkpoint, or the checkpoint was moved
// to a neighbour. The next item is tried before the previous one, and both must lie in the same
// paragraph and have no persistent checkpoint. On false the caller refuses the deletion.
bool TRPEditRPData::MovePersistentCheckpointAway(int itemNo, bool notForward) {
  if (!HasPersistentCheckpoint(itemNo)) return true;
  if (!notForward && itemNo + 1 < GetItemCount() && !IsParaStart(itemNo + 1) &&
      !HasPersistentCheckpoint(itemNo + 1)) {
    MoveCheckpointUndoable(itemNo, itemNo + 1);
    return true;
  }
  // A paragraph's first item has no predecessor of its own. In a paragraph of items 5 to 7, item 7
  // can fall back to 6, but item 5 has only 6 to go to.
  if (itemNo > 0 && !IsParaStart(itemNo) && !HasPersistentCheckpoint(itemNo - 1)) {
    MoveCheckpointUndoable(itemNo, itemNo - 1);
    return true;
  }
  return false;
}

// ------------------------------------------------------------------------------------ extra properties

void TRPEditRPData::SetExtraIntPropertyUndoable(int itemNo, int propId, Longint value) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  Longint old = 0;
  // GetIntProperty fails when the item does not have this property, and then nothing is set or
  // recorded.
  if (!item->GetIntProperty(propId, old) || old == value) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoExtraIntProperty>();
    r->ItemNo = itemNo;
    r->OldValue = old;
    // The record keeps the id in one byte, so ids must stay within 0 to 255.
    r->PropId = static_cast<Byte>(propId);
  }
  item->SetIntProperty(propId, value);
  // "width", "height" and "ainterval" change what an animated picture shows.
  if (propId == 3 || propId == 4 || propId == 13) item->UpdateAnimator(this);
}

void TRPEditRPData::ResizeControlUndoable(int itemNo, Longint width, bool reformat, Longint height) {
  // The class check must precede the static_cast, which verifies nothing itself.
  CheckItemClass(itemNo, &TRPControlItemInfo::ClassInfo);
  TComponent* control = static_cast<TRPControlItemInfo*>(GetItem(itemNo))->Control.get();
  const Longint oldWidth = HostedControlWidth(control);
  const Longint oldHeight = HostedControlHeight(control);
  if (oldWidth == width && oldHeight == height) return;
  if (TRPUndoList* dest = GetUndoDestList()) {
    auto* r = dest->AddRecord<TRPUndoResizeInfo>();
    r->ItemNo = itemNo;
    r->Width = oldWidth;
    r->Height = oldHeight;
  }
  {
    // The control's own size notification ignores what the engine does.
    TemporaryChange<TObject*> resizing(ResizingControl, control);
    SetHostedControlSize(control, width, height);
  }
  // Without reformat, both the layout and the repaint are left to the caller.
  if (!reformat) return;
  const Longint paraWidth = CalcParaMinWidth(itemNo);
  // paraWidth is measured after the resize, so adding oldWidth - width estimates the width before
  // it. With DocumentWidth 600, a control going from 300 to 200 and paraWidth 500, that is 600, so
  // the full reformat runs. A change of height alone does not cause one.
  const bool full =
      oldWidth != width && (paraWidth + oldWidth - width >= DocumentWidth || DocumentWidth < paraWidth);
  ReformatAfterItemChange(full, /*formatOption=*/false, /*updateCaret=*/true, itemNo,
                          /*secondFormatOption=*/false);
  InvalidateHost();
}

// ------------------------------------------------------------------------------------ new text items

TCustomRPItemInfo* TRPEditRPData::NewTextItemLike(const TCustomRPItemInfo* source) {
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(this));
  item->AssignItem(source);
  // Of the source's options only these two bits carry over.
  item->ItemOptions = source->ItemOptions & (rpioJoinsPrevious | rpioUnicode);
  item->Tag = CopyTag(source->Tag, TagsArePChars());
  return item;
}

TCustomRPItemInfo* TRPEditRPData::NewTextItem(TRPTag tag, Longint paraNo, bool lineBreak, bool joinsPrevious,
                                              Longint styleNo) {
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(this));
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  // Comes after StyleNo is set, because the actual style is looked up through the item.
  if (IsUnicodeTextStyle(GetRPStyle(), GetActualStyleNo(item))) item->ItemOptions |= rpioUnicode;
  item->SetJoinsPrevious(joinsPrevious);
  if (lineBreak) item->SetLineBreakBefore(true);
  item->Tag = std::move(tag);
  return item;
}

// Unlike NewTextItemLike, this clears the source's options and rebuilds them from the style and
// the arguments, and the tag comes from the caller. The caller owns the returned item.
TCustomRPItemInfo* TRPEditRPData::NewTextItemFrom(TRPTag tag, const TCustomRPItemInfo* source, bool lineBreak,
                                                  bool joinsPrevious) {
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(this));
  item->AssignItem(source);
  item->ItemOptions = 0;
  if (IsUnicodeTextStyle(GetRPStyle(), GetActualStyleNo(item))) item->ItemOptions |= rpioUnicode;
  item->SetJoinsPrevious(joinsPrevious);
  if (lineBreak) item->SetLineBreakBefore(true);
  item->Tag = std::move(tag);
  return item;
}

TCustomRPItemInfo* TRPEditRPData::InsertNewTextItemUndoable(AnsiString text, int itemNo, bool& fullReformat,
                                                            bool lineBreak, bool joinsPrevious,
                                                            Longint styleNo, Longint paraNo, TRPTag tag) {
  // Ownership is released only after the insertion has returned, so an exception on the way frees
  // the item.
  TOwned<TCustomRPItemInfo> item(NewTextItem(std::move(tag), paraNo, lineBreak, joinsPrevious, styleNo));
  fullReformat = InsertItemUndoable(itemNo, text, false, item.get());
  return item.release();
}

TCustomRPItemInfo* TRPEditRPData::InsertTextItemFromUndoable(AnsiString text, int itemNo, bool& fullReformat,
                                                             bool lineBreak, bool joinsPrevious,
                                                             const TCustomRPItemInfo* source, TRPTag tag) {
  TOwned<TCustomRPItemInfo> item(NewTextItemFrom(std::move(tag), source, lineBreak, joinsPrevious));
  fullReformat = InsertItemUndoable(itemNo, text, false, item.get());
  return item.release();
}

TCustomRPItemInfo* TRPEditRPData::InsertEmptyTextItemUndoable(int itemNo, TRPTag tag, bool lineBreak,
                                                              bool joinsPrevious, Longint styleNo,
                                                              Longint paraNo) {
  // The reformat answer is dropped; a caller that needs it must use InsertNewTextItemUndoable.
  bool full = false;
  return InsertNewTextItemUndoable("", itemNo, full, lineBreak, joinsPrevious, styleNo, paraNo,
                                   std::move(tag));
}

// After a join behind 5 characters the key actions pass offs 6, so word painters are cleared from
// 5 and spelling is rechecked from 6.
void TRPEditRPData::AfterTextChange(int itemNo, Longint offs, bool clearPainters) {
  if (clearPainters) GetItem(itemNo)->ClearWordPainters(offs - 1);
  RecheckSpellingFrom(itemNo, offs);
}

}  // namespace tk
