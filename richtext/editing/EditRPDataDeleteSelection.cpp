// Deleting the selection: whether protections, read-only paragraphs and persistent checkpoints allow it,
// cutting the two end items, deleting what lies between, joining the two paragraphs and text parts,
// keeping list markers and their numbering, and the reformatting after a deletion.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"

namespace tk {

namespace {

// Item 0 ends the walk even if it is not marked as a paragraph start.
int ParaStartItemNo(const TCustomRPData& d, int itemNo) {
  while (itemNo > 0 && !d.IsParaStart(itemNo)) --itemNo;
  return itemNo;
}

}  // namespace

// The innermost selection decides: first a partial selection inside an item, then the active
// in-place editor, and only then this document's own. Having nothing selected counts as allowed.
bool TRPEditRPData::CanDeleteSelection() {
  if (PartialSelectedItem) return PartialSelectedItem->CanDeletePartialSelection();
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData()) {
    auto* edit = dynamic_cast<TRPEditRPData*>(inplace);
    return edit && edit->CanDeleteSelection();
  }
  if (!SelectionExists(false, false)) return true;
  int s, e;
  Longint so, eo;
  GetSelectionBounds(s, e, so, eo, true);
  if (s < 0 || e < 0) return true;
  for (int i = s + 1; i < e; ++i)
    if (ItemHasProtection(i, rpprDeleteProtect)) return false;
  // An end item: deleting all of it needs it not delete-protected, deleting part of its text needs it
  // not modify-protected.
  auto endItemAllows = [&](int k, Longint a, Longint b) {
    const Longint before = GetOffsBeforeItem(k), after = GetOffsAfterItem(k);
    // A range that only touches an end of the item cuts nothing. For a five-character text with
    // offsets 1 to 6, 6 to 6 passes here, 1 to 6 is the whole item and 2 to 4 is a part.
    if (a == b || a >= after || b <= before) return true;
    if (!IsTextItem(k)) return !ItemHasProtection(k, rpprDeleteProtect);
    const bool whole = a <= before && b >= after;
    if (whole && ItemHasProtection(k, rpprDeleteProtect)) return false;
    return whole || !ItemHasProtection(k, rpprModifyProtect);
  };
  if (s == e) {
    if (!endItemAllows(s, so, eo)) return false;
  } else if (!endItemAllows(s, so, GetOffsAfterItem(s)) || !endItemAllows(e, GetOffsBeforeItem(e), eo)) {
    return false;
  }
  // A read-only paragraph goes only as a whole.
  const bool startReadOnly = IsItemParaReadOnly(s);
  if (startReadOnly && (!IsParaStart(s) || so > GetOffsBeforeItem(s))) return false;
  // The end item must be selected to its end and be the last of its paragraph, otherwise part of a
  // read-only paragraph would stay behind.
  if (IsItemParaReadOnly(e) && (eo < GetOffsAfterItem(e) || (e + 1 < GetItemCount() && !IsParaStart(e + 1))))
    return false;
  if (startReadOnly && s == e && so == eo) return false;
  if (ParaHasOption(CurParaStyleNo, rppaoReadOnly)) return false;
  // Items that would join the start's paragraph must not carry a persistent checkpoint.
  bool paraPassed = false;
  // Items before the first paragraph start are exempt, because KeepSelectedPersistentCheckpoint
  // can move a checkpoint along within the start's paragraph. The second loop covers the
  // unselected rest of the end's paragraph, which joins as well.
  for (int i = s + 1; i <= e; ++i) {
    paraPassed = paraPassed || IsParaStart(i);
    if (paraPassed && HasPersistentCheckpoint(i)) return false;
  }
  if (paraPassed)
    for (int i = e + 1; i < GetItemCount() && !IsParaStart(i); ++i)
      if (HasPersistentCheckpoint(i)) return false;
  return true;
}

// True means that nothing is left to delete, whether or not there was a selection; false comes
// with a beep and an unchanged document. With an in-place editor active the call is refused, not
// passed on.
bool TRPEditRPData::DeleteSelectionUndoable() {
  if (!GetActiveInplaceData() && !SelectionExists(false, false)) {
    if (!PartialSelectedItem) return true;
    if (PartialSelectedItem->CanDeletePartialSelection()) {
      PartialSelectedItem->DeletePartialSelection();
      return true;
    }
    Beep();
    return false;
  }
  if (GetActiveInplaceData() || !CanDeleteSelection()) {
    Beep();
    return false;
  }
  BeginUndoGroup(TRPUndoType::rputDelete, true);
  int firstDraw, lastDraw;
  Longint firstDrawOffs, lastDrawOffs;
  // These numbers describe the layout before the deletion, so they are taken before any item goes.
  // They are widened to whole paragraphs, and ReformatAfterDelete gets them together with the
  // change in the item count.
  GetDrawSelectionBounds(firstDraw, lastDraw, firstDrawOffs, lastDrawOffs, true);
  while (firstDraw > 0 && !DrawItemStartsParagraph(firstDraw)) --firstDraw;
  while (!DrawItemEndsParagraph(lastDraw)) ++lastDraw;

  // A replacement item for a line that keeps its marker takes the tag of the text where the caret was.
  TRPTag keptTag;
  {
    int as, ae;
    Longint aso, aeo;
    // The tag counts only if its item has the current text style, which the replacement item will
    // get. It is copied because the item itself may be deleted below.
    GetSelectionBounds(as, ae, aso, aeo, false);
    if (ae >= 0 && GetItem(ae)->StyleNo == CurTextStyleNo)
      keptTag = CopyTag(GetItem(ae)->Tag, TagsArePChars());
  }
  int s, e;
  Longint so, eo;
  GetSelectionBounds(s, e, so, eo, true);
  Deselect(nullptr, false);
  // A selection that begins at the start of an item in mid-line is taken to begin at the end of
  // the item before. With items 4 and 5 on a line and a start before item 5, s becomes 4, which
  // survives uncut, and item 5 goes as a later item. If item 4 is a marker, MoveOffMarker below
  // returns to item 5.
  if (s > 0 && GetItem(s)->GetJoinsPrevious() && so <= GetOffsBeforeItem(s)) {
    --s;
    so = GetOffsAfterItem(s);
  }
  MoveOffMarker(s, so, true);
  MoveOffMarker(e, eo, true);
  TOwned<TRPIntegerList> lists;
  int markerIndex = -1, listsLastItem = -1;
  // Must run before the deletion, while the markers that name the affected lists still exist.
  CollectNumberedLists(s, e, lists, markerIndex, listsLastItem, true);
  int removed = 0;
  Longint width = 0;
  bool full = false;

  KeepSelectedPersistentCheckpoint(s, e, so, eo);

  // The end item and the middle.
  bool remainder = false;  // the end item keeps a part that joins the start's paragraph
  bool lastOfLine = false;
  Longint x;
  if (s < e) {
    // Widths are measured while the items still exist; a removed part as wide as the document may
    // have set its width. The end item is handled before the middle so that the numbers s + 1 to e
    // - 1 stay valid.
    width = CalcParaMinWidth(e);
    if (eo < GetOffsAfterItem(e)) {
      if (IsTextItem(e)) DeleteSubstringUndoable(e, 1, eo - 1);
      remainder = true;
    } else {
      full |= DeleteItemUndoable(e);
      ++removed;
      // After the deletion, index e holds the item that followed; none there, or one that starts a
      // line, means that the selection reached the end of its line.
      lastOfLine = e >= GetItemCount() || !GetItem(e)->GetJoinsPrevious();
    }
    if (s + 1 <= e - 1) {
      width = std::max(width, CalcItemsMinWidth(s + 1, e - 1));
      full |= DeleteItemsUndoable(s + 1, e - 1);
      // For s = 2 and e = 6, items 3 to 5 go, which is 6 - 1 - 2 = 3.
      removed += e - 1 - s;
    }
    x = GetOffsAfterItem(s);
  } else {
    lastOfLine = s + 1 >= GetItemCount() || !GetItem(s + 1)->GetJoinsPrevious();
    x = eo;
  }

  // The start item.
  width = std::max(width, CalcParaMinWidth(s));
  const TRPDeletedStart start = DeleteSelectedStart(s, so, x, lastOfLine, remainder, keptTag);
  full = full || start.FullReformat;
  removed += start.Removed;
  const int caretItem = start.CaretItem;
  const Longint caretOffs = start.CaretOffs;
  // The cut can leave two texts side by side that may be one item. The second is appended to the
  // first, so caretOffs stays valid, and the item count falls by one more.
  if (caretItem + 1 < GetItemCount() &&
      CanMergeTextItems(caretItem, GetItem(caretItem), GetItem(caretItem + 1), false)) {
    ConcateItemsUndoable(caretItem);
    ++removed;
  }

  AfterTextChange(caretItem, 0, true);
  ReformatAfterDelete(full || width >= DocumentWidth, firstDraw, -removed, lastDraw);
  // Caret stops are built from draw items, so the caret can be placed only after the reformatting.
  SetCaretPosition(caretItem, caretOffs);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/true, /*refresh=*/false);
  MakeParagraphOneStyle(caretItem);
  if (lists) RenumberListsFrom(ParaStartItemNo(*this, s), markerIndex, -1, lists.get());
  Change();
  DoSelect();
  return true;
}

// Joined paragraphs may bring items of different paragraph styles; the whole paragraph takes that
// of itemNo. If they agree already, nothing is recorded or laid out.
void TRPEditRPData::MakeParagraphOneStyle(int itemNo) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  const int first = ParaStartItemNo(*this, itemNo);
  const int last = GetParaEndItemNo(itemNo);
  const Longint paraNo = GetItemPara(itemNo);
  bool differs = false;
  for (int i = first; i <= last && !differs; ++i) differs = GetItemPara(i) != paraNo;
  if (!differs) return;
  bool full = false;
  full = ChangeParaNoRangeUndoable(first, last, paraNo);
  ReformatAfterItemChange(full, /*formatOption=*/false, /*updateCaret=*/true, itemNo,
                          /*secondFormatOption=*/false);
}

void TRPEditRPData::ReformatAfterDelete(bool fullReformat, int firstDrawItem, int itemCountChange,
                                        int lastDrawItem) {
  // Even when a full reformat is asked for, it is done only if the minimum width now differs from
  // the document's width; otherwise laying out the changed range is enough.
  if (DrawItems.Count() == 0 || (fullReformat && CalcDocumentMinWidth(nullptr, nullptr) != DocumentWidth)) {
    FormatAll(false);
    InvalidateHost();
    return;
  }
  ReformatDrawRange(firstDrawItem, lastDrawItem, itemCountChange, false);
}

// ------------------------------------------------------------------------------------ list numbering

void TRPEditRPData::CollectNumberedLists(int first, int last, TOwned<TRPIntegerList>& lists, int& markerIndex,
                                         int& lastItemNo, bool before) {
  lists.reset();
  markerIndex = -1;
  lastItemNo = -1;
  TRPMarkerList* markers = GetMarkers(false);
  TRPStyle* style = GetRPStyle();
  if (!markers || !style || first < 0 || GetItemCount() == 0) return;
  // Item numbers may lie past the end after a deletion, hence the clamping; the range then grows
  // to whole paragraphs, where the markers stand.
  first = ParaStartItemNo(*this, std::min(first, GetItemCount() - 1));
  last = GetParaEndItemNo(std::clamp(last, first, GetItemCount() - 1));
  lastItemNo = last;
  for (int i = first; i <= last; ++i) {
    auto* marker = dynamic_cast<TRPMarkerItemInfo*>(GetItem(i));
    if (!marker || marker->ListNo < 0 || marker->ListNo >= style->ListStyles()->Count() ||
        !style->ListStyles()->GetItem(marker->ListNo)->HasTextNumbering())
      continue;
    const int index = marker->GetIndexInList(markers);
    if (!lists) {
      lists.reset(Create<TRPIntegerList>());
      // For numbered markers at indexes 4, 5 and 6, a call before the edit yields 3, just ahead of
      // the first, and a call after it yields 6, the last. Without a numbered marker, lists stays
      // null, which callers test.
      if (before) markerIndex = index - 1;
    }
    lists->AddUnique(marker->ListNo);
    if (!before) markerIndex = index;
  }
}

void TRPEditRPData::RenumberListsFrom(int itemNo, int markerIndex, Longint listNo,
                                      const TRPIntegerList* lists) {
  if (!lists && listNo == -1) return;
  TRPMarkerList* markers = GetMarkers(false);
  if (!markers) return;
  TRPIntegerList single;
  if (!lists) {
    single.Add(listNo);
    lists = &single;
  }
  const int index = FindLastMarkerOfLists(markerIndex, lists);
  if (index < 0) return;
  TRPMarkerItemInfo* marker = markers->GetItem(index);
  // The result may be an item that merely contains the marker, such as a table, so the item is
  // compared with the marker before its paragraphs are used.
  const int found = FindItemOrContainer(std::max(itemNo + 1, 0), marker);
  if (found >= 0 && GetItem(found) == marker) {
    // The paragraphs from the edit to that marker show new numbers; undo reformats them as well.
    const int first = ParaStartItemNo(*this, std::min(std::max(itemNo + 1, 0), found));
    const int last = GetParaEndItemNo(found);
    AddReformatRangeRecord(first, last, false);
    const int firstDraw = GetItemFirstDrawItem(first);
    const int lastDraw = GetItemLastDrawItem(last);
    if (firstDraw >= 0 && lastDraw >= 0) {
      ReformatDrawRange(firstDraw, lastDraw, 0, false);
      InvalidateHost();
    }
  } else if (auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData())) {
    // The list goes on in another document (a table cell): the whole family is laid out again.
    root->FormatAll(false);
    AddReformatRangeRecord(-1, -1, true);
  }
}

// For edits that leave their markers in place: the range's own numbers are taken as done, and
// renumbering starts after its last paragraph.
void TRPEditRPData::RenumberListsAfter(int first, int last) {
  TOwned<TRPIntegerList> lists;
  int markerIndex = -1, lastItemNo = -1;
  CollectNumberedLists(first, last, lists, markerIndex, lastItemNo, false);
  if (lists) RenumberListsFrom(lastItemNo, markerIndex, -1, lists.get());
}

// Runs before the deletion, since a checkpoint goes with its item. At most one is kept: that of
// the start item if part of it is cut, or else the first one later in the same paragraph. An end
// item counts only if it goes completely, as otherwise it keeps its own.
void TRPEditRPData::KeepSelectedPersistentCheckpoint(int s, int e, Longint so, Longint eo) {
  int source = -1;
  if (HasPersistentCheckpoint(s) && so < GetOffsAfterItem(s)) {
    source = s;
  } else {
    bool paraStart = false;
    for (int i = s + 1; i < e && source < 0 && !paraStart; ++i) {
      paraStart = IsParaStart(i);
      if (!paraStart && HasPersistentCheckpoint(i)) source = i;
    }
    if (source < 0 && !paraStart && s < e && !IsParaStart(e) && eo >= GetOffsAfterItem(e) &&
        HasPersistentCheckpoint(e))
      source = e;
  }
  if (source >= 0) {
    // The target is the start item if it keeps some text or has no item before it in its
    // paragraph; otherwise it is the item before. With a cut inside item 3 and the checkpoint on
    // item 5, it moves to 3.
    const int target = so > GetOffsBeforeItem(s) || s == 0 || IsParaStart(s) ? s : s - 1;
    if (target < source) MoveCheckpointUndoable(source, target);
  }
}

// Expects the end item and the middle to be gone, so that item s + 1 is the remainder, if there is
// one. A start item selected whole is deleted or replaced by an empty text; otherwise only its
// selected part is cut.
TRPEditRPData::TRPDeletedStart TRPEditRPData::DeleteSelectedStart(int s, Longint so, Longint x,
                                                                  bool lastOfLine, bool remainder,
                                                                  TRPTag& keptTag) {
  TRPDeletedStart r;
  if (so <= GetOffsBeforeItem(s) && x >= GetOffsAfterItem(s)) {
    TCustomRPItemInfo* start = GetItem(s);
    // An item that joins the one before leaves something on its line, so no replacement is needed,
    // unless that neighbour is a marker.
    if (lastOfLine && start->GetJoinsPrevious()) lastOfLine = false;
    // A line that keeps its marker needs an item.
    if (!lastOfLine && s > 0 && GetItem(s - 1)->StyleNo == rpsnListMarker) lastOfLine = true;
    TOwned<TRPCPInfo> keptCheckpoint;
    if (lastOfLine && HasPersistentCheckpoint(s))
      keptCheckpoint.reset(start->Checkpoint->CreateCopy(TagsArePChars()));
    // start must not be used after DeleteItemUndoable, so what the replacement or the following
    // item needs is read first.
    const bool lineBreak = start->GetLineBreakBefore();
    const bool joins = start->GetJoinsPrevious();
    const Longint paraNo = start->ParaNo;
    const bool wasLast = s == GetItemCount() - 1;
    if (!lastOfLine) MovePersistentCheckpointAway(s, false);
    r.FullReformat = DeleteItemUndoable(s);
    ++r.Removed;
    if (lastOfLine) {
      InsertEmptyTextItemUndoable(s, keptTag, lineBreak, joins, CurTextStyleNo, paraNo);
      // The new item has taken the tag over, so the caller's is emptied.
      keptTag = TRPTag();
      if (keptCheckpoint) {
        AddCheckpointUndoable(s, keptCheckpoint.get());
        keptCheckpoint.release();
      }
      // One item out and one in leaves the count unchanged.
      --r.Removed;
      r.CaretItem = s;
      r.CaretOffs = 1;
    } else if ((joins || wasLast) && s > 0) {
      r.CaretItem = s - 1;
      r.CaretOffs = GetOffsAfterItem(s - 1);
      if (s < GetItemCount() && remainder) static_cast<void>(SetJoinsPreviousUndoable(s, true, -1));
    } else {
      // The item now at s takes over the start of the line and its line break, unless its
      // paragraph start is protected.
      if (s < GetItemCount() && !(s > 0 && ItemHasProtection(s, rpprParaStartProtect))) {
        static_cast<void>(SetJoinsPreviousUndoable(s, false, -1));
        if (lineBreak) static_cast<void>(SetLineBreakUndoable(s, true));
      }
      r.CaretItem = std::min(s, GetItemCount() - 1);
      r.CaretOffs = GetOffsBeforeItem(r.CaretItem);
    }
  } else {
    // For so = 3 and x = 6, three characters go. A start at the item's end gives a length of 0.
    if (IsTextItem(s)) DeleteSubstringUndoable(s, so, x - so);
    r.CaretItem = s;
    r.CaretOffs = so;
    // The two paragraphs join.
    if (s + 1 < GetItemCount() && remainder) static_cast<void>(SetJoinsPreviousUndoable(s + 1, true, -1));
  }
  return r;
}

}  // namespace tk
