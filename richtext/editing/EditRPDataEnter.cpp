// The Enter and Shift+Enter key actions: a paragraph or line break before an item inside a line, a split
// text item, or a new empty item at a line start or end (with a list marker copy in list paragraphs,
// and the end of a list at an empty list item); and the caret placement the key actions share.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// Beeps, and answers that the break was not made.
bool Refused(TRPEditRPData& d) {
  d.Beep();
  return false;
}

// A break before item k inside a line: a line break (Shift), a new list item, or a new paragraph.
bool BreakBefore(TRPEditRPData& d, int k, bool lineBreak, bool fullByWidth) {
  if (d.ItemHasProtection(k, rpprParaStartProtect)) return Refused(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  bool full = fullByWidth;
  int countChange = 0;
  bool marker = false;
  if (lineBreak) {
    full |= d.SetJoinsPreviousUndoable(k, false, -1);
    full |= d.SetLineBreakUndoable(k, true);
  } else if (const auto copy = d.InsertMarkerCopy(k - 1, k, true); copy.Inserted) {
    full |= copy.FullReformat;
    marker = true;
    ++countChange;
  } else {
    full |= d.SetJoinsPreviousUndoable(k, false, -1);
  }
  d.ReformatAfterKey(full, firstDraw, lastDraw, countChange);
  d.PlaceCaretAfterKey(k, d.GetOffsBeforeItem(k), {rpkcForwards});
  if (marker && !full) d.RenumberListsAfter(k, k);
  d.Change();
  return true;
}

// Text item i split at p: the tail becomes a new paragraph (a new list item), or a new line (Shift).
bool Split(TRPEditRPData& d, int i, Longint p, bool lineBreak, bool fullByWidth) {
  if (d.ItemHasProtection(i, rpprParaStartProtect) || d.ItemHasProtection(i, rpprModifyProtect))
    return Refused(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  TCustomRPItemInfo* item = d.GetItem(i);
  const Longint length = GetItemTextLength(d.GetItemText(i), item->ItemOptions);
  AnsiString tail = CopyItemText(d.GetItemText(i), p, length - p + 1, item->ItemOptions);
  bool full = fullByWidth;
  d.DeleteSubstringUndoable(i, p, -1);
  TCustomRPItemInfo* second = d.NewTextItemLike(item);
  second->SetJoinsPrevious(false);
  int place = i + 1, countChange = 1;
  bool marker = false;
  if (lineBreak) {
    second->SetLineBreakBefore(true);
  } else if (const auto copy = d.InsertMarkerCopy(i, i + 1, true); copy.Inserted) {
    full |= copy.FullReformat;
    marker = true;
    second->SetJoinsPrevious(true);
    place = i + 2;
    countChange = 2;
  }
  full |= d.InsertItemUndoable(place, tail, false, second);
  d.AfterTextChange(place, 0, true);
  d.ReformatAfterKey(full, firstDraw, lastDraw, countChange);
  d.PlaceCaretAfterKey(place, 1, {rpkcForwards});
  if (marker && !full) d.RenumberListsAfter(place, place);
  d.Change();
  return true;
}

// Enter at a line start or end: a new empty item after the caret's item (the caret goes into it) or
// before it (the caret stays).
bool NewEmptyItem(TRPEditRPData& d, int i, bool lineBreak, bool repeated) {
  if (d.ItemHasProtection(i, rpprParaStartProtect)) return Refused(d);
  TCustomRPItemInfo* I = d.GetItem(i);
  // Enter in an empty list item ends the list: the marker goes, then a new paragraph follows.
  if (!lineBreak && !repeated && I->StyleNo >= 0 && d.GetItemText(i).empty() && IsMarkerItem(d, i - 1)) {
    d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false);
    d.PressEnter(lineBreak, true);
    return true;
  }
  TRPStyle* style = d.GetRPStyle();
  const bool atEnd = d.IsCaretAtLastStop();
  if (atEnd && I->StyleNo == d.CurTextStyleNo) {
    const Longint next = style->TextStyles()->GetItem(d.GetActualCurTextStyleNo())->NextStyleNo;
    if (next != -1) d.SetCurTextStyleNo(next);
  }
  if (!lineBreak && (i == d.GetItemCount() - 1 || !d.GetItem(i + 1)->GetLineBreakBefore())) {
    const Longint next = style->ParaStyles()->GetItem(I->ParaNo)->NextParaNo;
    if (d.IsItemParaReadOnly(i) || (atEnd && next != -1)) d.SetCurParaStyleNo(next >= 0 ? next : 0);
  }
  const Longint styleNo =
      style->TextStyles()->GetItem(d.GetActualCurTextStyleNo())->Protection.Contains(rpprModifyProtect)
          ? 0
          : d.CurTextStyleNo;
  TCustomRPItemInfo* N = d.NewTextItem(TRPTag(), d.CurParaStyleNo, false, false, styleNo);
  bool full = false;
  if (lineBreak) {
    N->ParaNo = I->ParaNo;
    if (d.CaretStop != 0 || d.CharEnds->Count() == 1) {
      N->SetLineBreakBefore(true);
    } else {
      if (I->GetLineBreakBefore()) N->SetLineBreakBefore(true);
      full |= d.SetLineBreakUndoable(i, true);
    }
  }
  if (I->StyleNo == N->StyleNo) {
    N->Tag = CopyTag(I->Tag, d.TagsArePChars());
    N->Hint = I->Hint;
  }
  // The caret line as laid out now, reformatted afterwards.
  const int firstDraw = d.CharEnds->Items(0)->DrawItemNo;
  const int lastDraw = d.CharEnds->Items(d.CharEnds->Count() - 1)->DrawItemNo;
  int place, caretItem, countChange = 1;
  bool marker = false;
  if (atEnd) {
    place = caretItem = i + 1;
    if (!lineBreak && N->ParaNo == I->ParaNo && IsMarkerItem(d, d.GetParaStart(i))) {
      full |= d.InsertMarkerCopy(i, i + 1, true).FullReformat;
      marker = true;
      N->SetJoinsPrevious(true);
      place = caretItem = i + 2;
      countChange = 2;
    }
  } else {
    place = i;
    caretItem = i + 1;
    const bool lineHasMarker = IsMarkerItem(d, d.GetParaSectionStart(i));
    if (lineBreak) {
      if (lineHasMarker) {
        N->SetJoinsPrevious(true);
        full |= d.SetJoinsPreviousUndoable(i, false, -1);
        full |= d.SetLineBreakUndoable(i, true);
      }
    } else if (lineHasMarker) {
      // An empty list item appears above the caret's: N, a marker copy, the caret's item.
      N->SetJoinsPrevious(true);
      if (const auto copy = d.InsertMarkerCopy(i, i, true); copy.Inserted) {
        full |= copy.FullReformat;
        marker = true;
        full |= d.SetJoinsPreviousUndoable(i + 1, true, -1);
        ++caretItem;
        countChange = 2;
      }
    }
  }
  AnsiString empty;
  full |= d.InsertItemUndoable(place, empty, false, N);
  if (place < caretItem && d.GetItem(caretItem)->Checkpoint) d.MoveCheckpointUndoable(caretItem, place);
  d.AfterTextChange(place, 0, true);
  d.FormatPartial(firstDraw, lastDraw, countChange);
  d.PlaceCaretAfterKey(caretItem, d.GetOffsBeforeItem(caretItem), {rpkcForwards});
  if (marker && !full) d.RenumberListsAfter(place, caretItem);
  d.Change();
  return true;
}

}  // namespace

void TRPEditRPData::GetCaretParagraphDrawRange(int& first, int& last) {
  int drawItemNo = CaretDrawItemNo;
  if (CaretStop >= 0 && CaretStop < CharEnds->Count()) drawItemNo = CharEnds->Items(CaretStop)->DrawItemNo;
  drawItemNo = std::clamp(drawItemNo, 0, std::max(DrawItems.Count() - 1, 0));
  first = last = drawItemNo;
  if (DrawItems.Count() > 0) ExpandToParagraphs(drawItemNo, drawItemNo, first, last);
}

void TRPEditRPData::ReformatAfterKey(bool fullReformat, int firstDrawItem, int lastDrawItem,
                                     int itemCountChange) {
  if (fullReformat || DrawItems.Count() == 0) {
    FormatAll(false);
    InvalidateHost();
  } else {
    ReformatAfterDelete(false, firstDrawItem, itemCountChange, lastDrawItem);
  }
}

void TRPEditRPData::PlaceCaretAfterKey(int itemNo, Longint offs, TRPKeyCaretOptions options) {
  itemNo = std::clamp(itemNo, 0, GetItemCount() - 1);
  MoveOffMarker(itemNo, offs, options.Contains(rpkcForwards));
  SetCaretPosition(itemNo, offs);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, options.Contains(rpkcRefresh));
  if (options.Contains(rpkcApplyParaStyle)) MakeParagraphOneStyle(GetCaretItemNo());
}

bool TRPEditRPData::PressEnter(bool lineBreak, bool repeated) {
  if (CaretStop < 0 || CaretStop >= CharEnds->Count()) return false;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  CaretDrawItemNo = stop->DrawItemNo;
  int i;
  Longint p;
  DrawItemToItem(stop->DrawItemNo, stop->DrawOffs, i, p);
  TCustomRPItemInfo* I = GetItem(i);
  if (ParaHasOption(I->ParaNo, rppaoDoNotWantReturns)) return Refused(*this);
  BeginUndoGroup(TRPUndoType::rputEnter, true);
  if (IsCaretAtLineStart() || IsCaretAtLineEnd()) return NewEmptyItem(*this, i, lineBreak, repeated);
  if (IsItemParaReadOnly(i)) return Refused(*this);
  const bool fullByWidth = ParaHasOption(I->ParaNo, rppaoNoWrap) && CalcParaMinWidth(i) >= DocumentWidth;
  const bool text = I->StyleNo >= 0;
  if ((!text && stop->DrawOffs == 0) || (text && p <= GetOffsBeforeItem(i)))
    return BreakBefore(*this, i, lineBreak, fullByWidth);
  if (text && p <= GetItemLength(i)) return Split(*this, i, p, lineBreak, fullByWidth);
  return BreakBefore(*this, i + 1, lineBreak, fullByWidth);
}

}  // namespace tk
