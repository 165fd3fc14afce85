// Putting one item at the caret: where it goes beside the caret's item (splitting a text item, replacing an
// empty one, taking over a line start), with the line and paragraph state it takes, and list marker copies.
#include "richtext/editing/EditRPData.h"
#include "richtext/model/ItemRegistry.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

bool IsMarker(const TCustomRPItemInfo* item) { return item && item->StyleNo == rpsnListMarker; }

bool HasPersistentCP(const TCustomRPItemInfo* item) {
  return item->Checkpoint && item->Checkpoint->Persistent;
}

TRPListInfo* ListStyleOf(TRPStyle* style, Longint listNo) {
  return style && listNo >= 0 && listNo < style->ListStyles()->Count() ? style->ListStyles()->GetItem(listNo)
                                                                       : nullptr;
}

// A numbered marker that goes where the previous paragraph ends with a marker of an equal list style
// takes that marker's list, so that the numbering goes on.
void ContinueNumbering(TCustomRPData& d, TRPMarkerItemInfo* marker, int prevItemNo) {
  if (prevItemNo < 0) return;
  TRPStyle* style = d.GetRPStyle();
  TRPListInfo* list = ListStyleOf(style, marker->ListNo);
  if (!list || !list->HasNumbering()) return;
  auto* prev = dynamic_cast<TRPMarkerItemInfo*>(d.GetItem(d.GetParaStart(prevItemNo)));
  TRPListInfo* prevList = prev ? ListStyleOf(style, prev->ListNo) : nullptr;
  if (prevList && (prevList == list || prevList->IsSimpleEqual(list, true))) marker->ListNo = prev->ListNo;
}

}  // namespace

// The item being placed and what the cases of PlaceItemAtCaret work out for it.
struct TRPEditRPData::TRPCaretPlacement {
  TCustomRPItemInfo* Item = nullptr;
  int CaretItemNo = 0;  // the item at the caret
  TCustomRPItemInfo* CaretItem = nullptr;
  Longint CaretOffs = 0;  // the caret's offset in it
  Longint DrawOffs = 0;   // the caret stop's offset in its draw item
  bool IsMarker = false, FullLine = false, Persistent = false;
  bool AfterMarker = false;          // the caret item follows a list marker
  bool GoesAfterMarkerLine = false;  // the marker's line keeps what it has before the item
  bool TakeTag = false, TagsArePChars = false;
  int Place = 0;  // where the item goes
  int CountChange = 1;
  // The paragraph style the item's paragraph gets at the end; -1 where it joins a paragraph that keeps
  // its own.
  Longint ParaStyleNo = -1;
  bool FullReformat = false;

  // A typed item beside text of its own style continues that text's tag.
  void TakeTagOf(const TCustomRPItemInfo* source) {
    if (TakeTag && Item->StyleNo >= 0 && IsNilTag(Item->Tag) && Item->StyleNo == source->StyleNo)
      Item->Tag = CopyTag(source->Tag, TagsArePChars);
  }
  // The item takes over the line start of the item it goes in front of.
  void TakeLineStart(const TCustomRPItemInfo* source, bool lineBreak) {
    Item->SetJoinsPrevious(false);
    if (lineBreak && source->GetLineBreakBefore()) {
      Item->SetLineBreakBefore(true);
      ParaStyleNo = -1;
    }
    if (source->GetPageBreakBefore()) Item->SetPageBreakBefore(true);
  }
};

TRPEditRPData::TRPItemPlaced TRPEditRPData::PlaceItemAtCaret(TCustomRPItemInfo*& item, AnsiString& text,
                                                             bool takeTag) {
  auto drop = [&] {
    Free(item);
    item = nullptr;
  };
  // Until the document holds the item, a primitive that raises on the way must not leave it unowned.
  ScopeGuard dropOnFailure([&] {
    if (!item) return;
    for (int i = 0; i < GetItemCount(); ++i)
      if (GetItem(i) == item) return;
    drop();
  });
  if (CaretStop < 0 || CaretStop >= CharEnds->Count()) {
    drop();
    return {};
  }
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  TRPCaretPlacement c;
  c.Item = item;
  c.DrawOffs = stop->DrawOffs;
  DrawItemToItem(stop->DrawItemNo, stop->DrawOffs, c.CaretItemNo, c.CaretOffs);
  c.CaretItem = GetItem(c.CaretItemNo);
  TRPStyle* style = GetRPStyle();

  TCustomRPItemInfo* newItem = item;
  c.IsMarker = IsMarker(newItem);
  c.FullLine = newItem->GetBoolProperty(TRPItemBoolProperty::ibpFullLine);
  c.Persistent = HasPersistentCP(newItem);
  c.ParaStyleNo = newItem->ParaNo;
  if (newItem->GetJoinsPrevious() || !style || c.ParaStyleNo < 0 ||
      c.ParaStyleNo >= style->ParaStyles()->Count())
    c.ParaStyleNo = -1;
  if (DrawItems.Count() > 0 && !c.FullLine && !c.Persistent && !c.IsMarker) {
    newItem->SetJoinsPrevious(true);
    newItem->ParaNo = c.CaretItem->ParaNo;
  } else {
    newItem->SetJoinsPrevious(false);
    newItem->ParaNo = CurParaStyleNo;
  }
  if (ParaHasOption(newItem->ParaNo, rppaoReadOnly)) {
    drop();
    return {};
  }
  c.TakeTag = takeTag;
  c.TagsArePChars = TagsArePChars();
  const bool untaggedText = newItem->StyleNo >= 0 && IsNilTag(newItem->Tag);
  if (takeTag && untaggedText && newItem->StyleNo == CurTextStyleNo)
    newItem->Tag = CopyTag(PendingTag, c.TagsArePChars);
  c.AfterMarker = c.CaretItemNo > 0 && IsMarker(GetItem(c.CaretItemNo - 1));
  c.GoesAfterMarkerLine =
      c.AfterMarker && (c.FullLine || (c.Persistent && HasPersistentCP(GetItem(c.CaretItemNo - 1))));
  c.Place = c.CaretItemNo;

  const TRPPlaceOutcome outcome = c.CaretItem->StyleNo < 0             ? PlaceBesideNonTextItem(c)
                                  : GetItemText(c.CaretItemNo).empty() ? PlaceAtEmptyTextItem(c)
                                                                       : PlaceInText(c);
  if (outcome != TRPPlaceOutcome::Placed) {
    drop();
    return {outcome};
  }

  const int place = c.Place;
  if (place > 0 && IsMarker(GetItem(place - 1)) && !c.FullLine) newItem->SetJoinsPrevious(true);
  if (c.FullLine && place < GetItemCount()) {
    c.FullReformat |= SetJoinsPreviousUndoable(place, false, -1);
    c.FullReformat |= SetLineBreakUndoable(place, false);
  }
  if (newItem->StyleNo == rpsnBreak) newItem->ParaNo = 0;
  c.FullReformat |= InsertItemUndoable(place, text, false, newItem);
  item = nullptr;  // the document owns it now
  if (place + 1 < GetItemCount() && HasPersistentCheckpoint(place + 1) && !IsParaStart(place + 1))
    MovePersistentCheckpointAway(place + 1, true);
  if (c.ParaStyleNo >= 0 && newItem->ParaNo != c.ParaStyleNo && newItem->StyleNo != rpsnBreak) {
    c.FullReformat |= ChangeParaNoRangeUndoable(GetParaStart(place), GetParaEndItemNo(place), c.ParaStyleNo);
  }
  if (place + 1 < GetItemCount() && !IsParaStart(place + 1) && HasPersistentCheckpoint(place + 1)) {
    c.FullReformat |= SetJoinsPreviousUndoable(place + 1, false, -1);
  }
  AfterTextChange(place, 0, true);
  return {TRPPlaceOutcome::Placed, place, c.CountChange, c.FullReformat};
}

TRPEditRPData::TRPPlaceOutcome TRPEditRPData::PlaceBesideNonTextItem(TRPCaretPlacement& c) {
  if (c.IsMarker) return TRPPlaceOutcome::Dropped;
  const int t = c.CaretItemNo;
  if (c.DrawOffs != 0) {
    c.Place = t + 1;
    c.ParaStyleNo = -1;
    if (c.CaretItem->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) c.Item->SetJoinsPrevious(false);
  } else if (c.CaretItem->GetJoinsPrevious()) {
    c.ParaStyleNo = -1;
    if (c.GoesAfterMarkerLine) {
      // The marker's line keeps a text item of its own before the item.
      InsertEmptyTextItemUndoable(t, TRPTag(), false, true, CurTextStyleNo, c.CaretItem->ParaNo);
      ++c.Place;
      ++c.CountChange;
    }
  } else {
    c.TakeLineStart(c.CaretItem, true);
    c.FullReformat |= SetJoinsPreviousUndoable(t, true, -1);
  }
  return TRPPlaceOutcome::Placed;
}

TRPEditRPData::TRPPlaceOutcome TRPEditRPData::PlaceAtEmptyTextItem(TRPCaretPlacement& c) {
  const int t = c.CaretItemNo;
  if (IsBoundarySticking(t - 1, true) || IsBoundarySticking(t, true)) return TRPPlaceOutcome::Refused;
  if (c.AfterMarker && (c.FullLine || (c.Persistent && ParaHasPersistentCheckpoint(t)))) {
    c.Place = t + 1;
    return TRPPlaceOutcome::Placed;
  }
  // The item replaces the empty one.
  if (auto* m = dynamic_cast<TRPMarkerItemInfo*>(c.Item))
    ContinueNumbering(*this, m, c.AfterMarker ? t - 2 : t - 1);
  if (!c.CaretItem->GetJoinsPrevious()) c.TakeLineStart(c.CaretItem, !c.IsMarker);
  c.FullReformat |= DeleteItemUndoable(t);
  c.CountChange = 0;
  c.Item->ParaNo = CurParaStyleNo;
  if (c.IsMarker && c.AfterMarker) {
    // A marker put on a marker's line replaces that marker too.
    const TCustomRPItemInfo* old = GetItem(t - 1);
    if (!old->GetJoinsPrevious() && !c.Item->GetLineBreakBefore() && old->GetPageBreakBefore())
      c.Item->SetPageBreakBefore(true);
    c.FullReformat |= DeleteItemUndoable(t - 1);
    c.Place = t - 1;
    c.CountChange = -1;
  }
  return TRPPlaceOutcome::Placed;
}

TRPEditRPData::TRPPlaceOutcome TRPEditRPData::PlaceInText(TRPCaretPlacement& c) {
  if (c.IsMarker) return TRPPlaceOutcome::Dropped;
  const int t = c.CaretItemNo;
  const TCustomRPItemInfo* text = c.CaretItem;
  const Longint offs = c.CaretOffs;
  const Longint length = GetItemTextLength(GetItemText(t), text->ItemOptions);
  if (offs <= 1 && !c.GoesAfterMarkerLine) {
    // In front of the text: the item takes over its line start.
    if (IsBoundarySticking(t - 1, true)) return TRPPlaceOutcome::Refused;
    if (c.FullLine || text->GetJoinsPrevious()) {
      c.ParaStyleNo = -1;
    } else {
      c.TakeLineStart(text, true);
      c.FullReformat |= SetJoinsPreviousUndoable(t, true, -1);
    }
  } else if (offs > length) {
    // Behind the text.
    if (IsBoundarySticking(t, true)) return TRPPlaceOutcome::Refused;
    c.ParaStyleNo = -1;
    c.Place = t + 1;
  } else {
    if (ItemHasProtection(t, rpprModifyProtect)) return TRPPlaceOutcome::Refused;
    // The text is split around the item.
    c.ParaStyleNo = -1;
    c.CountChange = 2;
    AnsiString tail = CopyItemText(GetItemText(t), offs, length - offs + 1, text->ItemOptions);
    DeleteSubstringUndoable(t, offs, -1);
    TCustomRPItemInfo* second = NewTextItemLike(text);
    second->SetJoinsPrevious(true);
    c.FullReformat |= InsertItemUndoable(t + 1, tail, false, second);
    c.Place = t + 1;
  }
  c.TakeTagOf(text);
  return TRPPlaceOutcome::Placed;
}

bool TRPEditRPData::InsertItemAtCaret(TCustomRPItemInfo* item, AnsiString& text, bool caretBefore,
                                      bool takeTag) {
  if (item->StyleNo != rpsnBreak && !HasPersistentCP(item)) item->ParaNo = CurParaStyleNo;
  if (GetPartialSelectedItemNo() >= 0 || !item->FitsInto(this)) {
    Free(item);
    Beep();
    return false;
  }
  // The caret line, as it is laid out before the change.
  const int firstDraw = CharEnds->Count() > 0 ? CharEnds->Items(0)->DrawItemNo : CaretDrawItemNo;
  const int lastDraw =
      CharEnds->Count() > 0 ? CharEnds->Items(CharEnds->Count() - 1)->DrawItemNo : CaretDrawItemNo;
  const bool wasText = item->StyleNo >= 0;
  const TRPItemPlaced placed = PlaceItemAtCaret(item, text, takeTag);
  if (placed.Outcome == TRPPlaceOutcome::Refused) {
    Beep();
    return false;
  }
  if (placed.Outcome == TRPPlaceOutcome::Dropped) return true;
  const int itemNo = placed.ItemNo, countChange = placed.CountChange;
  const bool full = placed.FullReformat;
  if ((!full && CalcParaMinWidth(itemNo) <= DocumentWidth) ||
      CalcDocumentMinWidth(nullptr, nullptr) == DocumentWidth) {
    FormatPartial(firstDraw, lastDraw, countChange);
  } else {
    FormatAll(false);
    InvalidateHost();
  }
  const Longint offs = caretBefore ? (wasText ? 1 : 0) : GetOffsAfterItem(itemNo);
  SetCaretPosition(itemNo, offs);
  UpdateCaret(true, false);
  return true;
}

bool TRPEditRPData::InsertTextItemAtCaret(AnsiString& text, Longint styleNo, bool caretBefore, bool takeTag) {
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(this));
  item->StyleNo = styleNo;
  TRPStyle* style = GetRPStyle();
  if (style && style->TextStyles()->GetItem(GetActualStyleNoFor(styleNo, CurParaStyleNo))->Unicode)
    item->ItemOptions |= rpioUnicode;
  return InsertItemAtCaret(item, text, caretBefore, takeTag);
}

TRPEditRPData::TRPMarkerCopy TRPEditRPData::InsertMarkerCopy(int sourceItemNo, int index, bool undoable) {
  if (sourceItemNo < 0 || sourceItemNo >= GetItemCount()) return {};
  const int start = GetParaStart(sourceItemNo);
  if (!IsMarker(GetItem(start))) return {};
  TCustomRPItemInfo* copy = DuplicateItem(GetItem(start), this, false);
  // A copy is an ordinary item of the list: removable, and counting on from the marker before it.
  copy->SetIntProperty(11, 0);
  if (auto* m = dynamic_cast<TRPMarkerItemInfo*>(copy)) m->Reset = false;
  copy->ItemOptions &= static_cast<Byte>(~(rpioJoinsPrevious | rpioLineBreakBefore | rpioPageBreakBefore));
  AnsiString text = GetItemText(start);
  if (undoable) return {true, InsertItemUndoable(index, text, false, copy)};
  copy->Inserting(this, text, false);
  InsertItemEntry(index, text, copy);
  copy->Inserted(this, index);
  AddMarkerToList(index);
  return {true};
}

}  // namespace tk
