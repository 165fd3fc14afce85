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

bool TRPEditRPData::PlaceItemAtCaret(TCustomRPItemInfo*& item, AnsiString& text, int& spareIndex,
                                     bool& fullReformat, int& countChange, int& itemNo, bool takeTag) {
  countChange = 1;
  fullReformat = false;
  spareIndex = -1;
  itemNo = -1;
  bool full = false;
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
    return false;
  }
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  int t = 0;
  Longint p = 0;
  DrawItemToItem(stop->DrawItemNo, stop->DrawOffs, t, p);
  TCustomRPItemInfo* T = GetItem(t);
  TRPStyle* style = GetRPStyle();

  TCustomRPItemInfo* N = item;
  const bool isMarker = IsMarker(N);
  const bool fullLine = N->GetBoolProperty(TRPItemBoolProperty::ibpFullLine);
  const bool persistent = HasPersistentCP(N);
  // The paragraph style N's paragraph gets at the end; -1 where N joins a paragraph that keeps its own.
  Longint G = N->ParaNo;
  if (N->GetJoinsPrevious() || !style || G < 0 || G >= style->ParaStyles()->Count()) G = -1;
  if (DrawItems.Count() > 0 && !fullLine && !persistent && !isMarker) {
    N->SetJoinsPrevious(true);
    N->ParaNo = T->ParaNo;
  } else {
    N->SetJoinsPrevious(false);
    N->ParaNo = CurParaStyleNo;
  }
  if (ParaHasOption(N->ParaNo, rppaoReadOnly)) {
    drop();
    return false;
  }
  const bool pchars = TagsArePChars();
  const bool untaggedText = N->StyleNo >= 0 && IsNilTag(N->Tag);
  if (takeTag && untaggedText && N->StyleNo == CurTextStyleNo) N->Tag = CopyTag(PendingTag, pchars);
  // A typed item beside text of its own style continues that text's tag.
  auto takeTagOf = [&](const TCustomRPItemInfo* source) {
    if (takeTag && N->StyleNo >= 0 && IsNilTag(N->Tag) && N->StyleNo == source->StyleNo)
      N->Tag = CopyTag(source->Tag, pchars);
  };
  // N takes over the line start of the item it goes in front of.
  auto takeLineStart = [&](const TCustomRPItemInfo* source, bool lineBreak) {
    N->SetJoinsPrevious(false);
    if (lineBreak && source->GetLineBreakBefore()) {
      N->SetLineBreakBefore(true);
      G = -1;
    }
    if (source->GetPageBreakBefore()) N->SetPageBreakBefore(true);
  };
  const bool afterMarker = t > 0 && IsMarker(GetItem(t - 1));
  const bool besideMarkerGoesAfter =
      afterMarker && (fullLine || (persistent && HasPersistentCP(GetItem(t - 1))));

  int place = t;
  if (T->StyleNo < 0) {
    if (isMarker) {
      drop();
      return true;
    }
    if (stop->DrawOffs != 0) {
      place = t + 1;
      G = -1;
      if (T->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) N->SetJoinsPrevious(false);
    } else if (T->GetJoinsPrevious()) {
      G = -1;
      if (besideMarkerGoesAfter) {
        // The marker's line keeps a text item of its own before N.
        InsertEmptyTextItemUndoable(t, TRPTag(), false, true, CurTextStyleNo, T->ParaNo);
        ++place;
        ++countChange;
      }
    } else {
      takeLineStart(T, true);
      SetJoinsPreviousUndoable(t, true, full, -1);
      fullReformat = fullReformat || full;
    }
  } else if (GetItemText(t).empty()) {
    if (IsBoundarySticking(t - 1, true) || IsBoundarySticking(t, true)) {
      drop();
      return false;
    }
    if (afterMarker && (fullLine || (persistent && ParaHasPersistentCheckpoint(t)))) {
      place = t + 1;
    } else {
      // N replaces the empty item.
      if (auto* m = dynamic_cast<TRPMarkerItemInfo*>(N))
        ContinueNumbering(*this, m, afterMarker ? t - 2 : t - 1);
      if (!T->GetJoinsPrevious()) takeLineStart(T, !isMarker);
      DeleteItemUndoable(t, full);
      fullReformat = fullReformat || full;
      countChange = 0;
      N->ParaNo = CurParaStyleNo;
      if (isMarker && afterMarker) {
        // A marker put on a marker's line replaces that marker too.
        const TCustomRPItemInfo* old = GetItem(t - 1);
        if (!old->GetJoinsPrevious() && !N->GetLineBreakBefore() && old->GetPageBreakBefore())
          N->SetPageBreakBefore(true);
        DeleteItemUndoable(t - 1, full);
        fullReformat = fullReformat || full;
        place = t - 1;
        countChange = -1;
      }
    }
  } else {
    if (isMarker) {
      drop();
      return true;
    }
    const Longint length = GetItemTextLength(GetItemText(t), T->ItemOptions);
    if (p > 1 || besideMarkerGoesAfter) {
      if (p > length) {
        if (IsBoundarySticking(t, true)) {
          drop();
          return false;
        }
        G = -1;
        place = t + 1;
        takeTagOf(T);
      } else {
        if (ItemHasProtection(t, rpprModifyProtect)) {
          drop();
          return false;
        }
        // The text is split around N.
        G = -1;
        countChange = 2;
        AnsiString tail = CopyItemText(GetItemText(t), p, length - p + 1, T->ItemOptions);
        DeleteSubstringUndoable(t, p, -1);
        TCustomRPItemInfo* second = NewTextItemLike(T);
        second->SetJoinsPrevious(true);
        InsertItemUndoable(t + 1, tail, full, false, second);
        fullReformat = fullReformat || full;
        place = t + 1;
        takeTagOf(T);
      }
    } else {
      if (IsBoundarySticking(t - 1, true)) {
        drop();
        return false;
      }
      if (fullLine || T->GetJoinsPrevious()) {
        G = -1;
      } else {
        takeLineStart(T, true);
        SetJoinsPreviousUndoable(t, true, full, -1);
        fullReformat = fullReformat || full;
      }
      takeTagOf(T);
    }
  }

  if (place > 0 && IsMarker(GetItem(place - 1)) && !fullLine) N->SetJoinsPrevious(true);
  if (fullLine && place < GetItemCount()) {
    SetJoinsPreviousUndoable(place, false, full, -1);
    fullReformat = fullReformat || full;
    SetLineBreakUndoable(place, false, full);
    fullReformat = fullReformat || full;
  }
  if (N->StyleNo == rpsnBreak) N->ParaNo = 0;
  InsertItemUndoable(place, text, full, false, N);
  fullReformat = fullReformat || full;
  item = nullptr;  // the document owns it now
  if (place + 1 < GetItemCount() && HasPersistentCheckpoint(place + 1) && !IsParaStart(place + 1))
    MovePersistentCheckpointAway(place + 1, true);
  if (G >= 0 && N->ParaNo != G && N->StyleNo != rpsnBreak) {
    ChangeParaNoRangeUndoable(GetParaStart(place), GetParaEndItemNo(place), full, G);
    fullReformat = fullReformat || full;
  }
  if (place + 1 < GetItemCount() && !IsParaStart(place + 1) && HasPersistentCheckpoint(place + 1)) {
    SetJoinsPreviousUndoable(place + 1, false, full, -1);
    fullReformat = fullReformat || full;
  }
  AfterTextChange(place, 0, true);
  itemNo = place;
  return true;
}

bool TRPEditRPData::InsertItemAtCaret(TCustomRPItemInfo* item, AnsiString& text, bool caretBefore,
                                      bool takeTag) {
  if (item->StyleNo != rpsnBreak && !HasPersistentCP(item)) item->ParaNo = CurParaStyleNo;
  if (GetPartialSelectedItemNo() >= 0) {
    Free(item);
    Beep();
    return false;
  }
  // The caret line, as it is laid out before the change.
  const int firstDraw = CharEnds->Count() > 0 ? CharEnds->Items(0)->DrawItemNo : CaretDrawItemNo;
  const int lastDraw =
      CharEnds->Count() > 0 ? CharEnds->Items(CharEnds->Count() - 1)->DrawItemNo : CaretDrawItemNo;
  const bool wasText = item->StyleNo >= 0;
  int spare = -1, countChange = 0, itemNo = -1;
  bool full = false;
  if (!PlaceItemAtCaret(item, text, spare, full, countChange, itemNo, takeTag)) {
    Beep();
    return false;
  }
  if (itemNo < 0) return true;  // dropped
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

bool TRPEditRPData::InsertMarkerCopy(int sourceItemNo, int index, bool undoable, bool& fullReformat) {
  fullReformat = false;
  if (sourceItemNo < 0 || sourceItemNo >= GetItemCount()) return false;
  const int start = GetParaStart(sourceItemNo);
  if (!IsMarker(GetItem(start))) return false;
  TCustomRPItemInfo* copy = DuplicateItem(GetItem(start), this, false);
  // A copy is an ordinary item of the list: removable, and counting on from the marker before it.
  copy->SetIntProperty(11, 0);
  if (auto* m = dynamic_cast<TRPMarkerItemInfo*>(copy)) m->Reset = false;
  copy->ItemOptions &= static_cast<Byte>(~(rpioJoinsPrevious | rpioLineBreakBefore | rpioPageBreakBefore));
  AnsiString text = GetItemText(start);
  if (undoable) {
    InsertItemUndoable(index, text, fullReformat, false, copy);
  } else {
    copy->Inserting(this, text, false);
    InsertItemEntry(index, text, copy);
    copy->Inserted(this, index);
    AddMarkerToList(index);
  }
  return true;
}

}  // namespace tk
