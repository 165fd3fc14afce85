// The Backspace and Delete key actions: characters (a word with Ctrl), whole items, list markers, page
// breaks, and the joining of a line or paragraph with the one before it.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

bool IsFullLine(const TCustomRPData& d, int itemNo) {
  return d.GetItem(itemNo)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine);
}

bool IsEmptyText(const TCustomRPData& d, int itemNo) {
  return d.IsTextItem(itemNo) && d.GetItemText(itemNo).empty();
}

void Refuse(TRPEditRPData& d) { d.Beep(); }

// The whole of item k goes; the item after it takes its place in the line, or merges with the one before.
void DeleteWholeItem(TRPEditRPData& d, int k) {
  if (d.IsItemParaReadOnly(k) || d.ItemHasProtection(k, rpprDeleteProtect) ||
      !d.MovePersistentCheckpointAway(k, false))
    return Refuse(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  int targetItem = k - 1;
  Longint targetOffs = k > 0 ? d.GetOffsAfterItem(k - 1) : 0;
  TOwned<TRPIntegerList> lists;
  int markerIndex = -1, lastItem = -1;
  d.CollectNumberedLists(k, k, lists, markerIndex, lastItem, true);
  const bool wide = d.CalcParaMinWidth(k) >= d.DocumentWidth;
  const TCustomRPItemInfo* item = d.GetItem(k);
  const bool joined = item->GetJoinsPrevious(), lineBreak = item->GetLineBreakBefore(),
             pageBreak = item->GetPageBreakBefore();
  bool full = false, f = false;
  full = d.DeleteItemUndoable(k);
  int countChange = -1;
  if (k < d.GetItemCount() && d.GetItem(k)->GetJoinsPrevious()) {
    if (joined && k > 0 && d.CanMergeTextItems(k - 1, d.GetItem(k - 1), d.GetItem(k), false)) {
      const Longint n = d.GetItemLength(k - 1);
      d.ConcateItemsUndoable(k - 1);
      d.AfterTextChange(k - 1, n + 1, true);
      targetOffs = n + 1;
      countChange = -2;
    } else if (!joined) {
      // The next item takes the deleted one's place at the line start.
      full |= d.SetJoinsPreviousUndoable(k, false, -1);
      if (lineBreak) f = d.SetLineBreakUndoable(k, true);
      full = full || f;
      if (pageBreak) d.SetPageBreakUndoable(k, true);
      targetItem = k;
      targetOffs = d.GetOffsBeforeItem(k);
    }
  } else {
    d.AfterTextChange(k < d.GetItemCount() ? k : k - 1, 0, true);
  }
  if (targetItem < 0) {
    targetItem = 0;
    targetOffs = d.GetOffsBeforeItem(0);
  }
  full = full || wide;
  d.ReformatAfterKey(full, firstDraw, lastDraw, countChange);
  d.PlaceCaretAfterKey(targetItem, targetOffs, {rpkcRefresh});
  if (lists && !full)
    d.RenumberListsFrom(d.GetParaStart(std::min(k, d.GetItemCount() - 1)), markerIndex, -1, lists.get());
  d.Change();
}

// Item k alone on its line goes, and an empty text item in the current styles keeps the line.
void ReplaceWithEmptyItem(TRPEditRPData& d, int k) {
  if (d.IsItemParaReadOnly(k) || d.ItemHasProtection(k, rpprDeleteProtect)) return Refuse(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  const TCustomRPItemInfo* item = d.GetItem(k);
  TCustomRPItemInfo* N = d.NewTextItem(TRPTag(), d.CurParaStyleNo, item->GetLineBreakBefore(),
                                       item->GetJoinsPrevious(), d.CurTextStyleNo);
  if (item->GetPageBreakBefore()) N->SetPageBreakBefore(true);
  if (item->Checkpoint) N->Checkpoint = item->Checkpoint->CreateCopy(d.TagsArePChars());
  if (item->StyleNo >= 0) N->Tag = CopyTag(item->Tag, d.TagsArePChars());
  const bool wide = d.CalcParaMinWidth(k) >= d.DocumentWidth;
  bool full = false, f = false;
  full = d.DeleteItemUndoable(k);
  AnsiString empty;
  f = d.InsertItemUndoable(k, empty, false, N);
  d.AfterTextChange(k, 0, true);
  d.ReformatAfterKey(full || f || wide, firstDraw, lastDraw, 0);
  d.PlaceCaretAfterKey(k, 1, {rpkcRefresh});
  d.Change();
}

// Empty item k goes (Delete at a paragraph end); with forward the caret goes to the next item's start.
void DeleteEmptyItem(TRPEditRPData& d, int k, bool forward) {
  if (d.ItemHasProtection(k, rpprDeleteProtect) || d.IsItemParaReadOnly(k) ||
      d.ParaHasPersistentCheckpoint(k) ||
      (IsMarkerItem(d, k - 1) && d.ItemHasProtection(k - 1, rpprDeleteProtect)))
    return Refuse(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  bool full = false;
  TOwned<TRPIntegerList> lists;
  int markerIndex = -1, lastItem = -1;
  int countChange = -1;
  if (forward && k + 1 < d.GetItemCount() && !d.GetItem(k)->GetLineBreakBefore() &&
      d.GetItem(k + 1)->GetLineBreakBefore()) {
    // The next item takes the empty one's paragraph start.
    full |= d.SetLineBreakUndoable(k + 1, false);
  }
  if (IsMarkerItem(d, k - 1)) {
    d.CollectNumberedLists(k - 1, k - 1, lists, markerIndex, lastItem, true);
    full |= d.DeleteItemUndoable(k);
    --k;
    --countChange;
  }
  full |= d.DeleteItemUndoable(k);
  if (k < d.GetItemCount()) d.AfterTextChange(k, 0, true);
  d.ReformatAfterKey(full, firstDraw, lastDraw, countChange);
  if (forward && k < d.GetItemCount())
    d.PlaceCaretAfterKey(k, d.GetOffsBeforeItem(k), {rpkcForwards, rpkcRefresh});
  else if (k > 0)
    d.PlaceCaretAfterKey(
        k - 1, d.GetOffsAfterItem(k - 1),
        forward ? TRPKeyCaretOptions{rpkcRefresh} : TRPKeyCaretOptions{rpkcApplyParaStyle, rpkcRefresh});
  if (lists && !full) d.RenumberListsFrom(std::min(k, d.GetItemCount() - 1), markerIndex, -1, lists.get());
  d.Change();
}

// Paragraph i joins the one before it: merged into item i - 1 when the two may merge, else continuing
// its line.
void JoinWithPrevious(TRPEditRPData& d, int i) {
  if (d.IsItemParaReadOnly(i - 1) || d.IsItemParaReadOnly(i) ||
      d.ItemHasProtection(i, rpprParaStartProtect) || d.ParaHasPersistentCheckpoint(i))
    return Refuse(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  if (firstDraw > 0) d.ExpandToParagraphs(firstDraw - 1, lastDraw, firstDraw, lastDraw);
  bool full = false;
  if (d.CanMergeTextItems(i - 1, d.GetItem(i - 1), d.GetItem(i), true)) {
    const Longint n = d.GetItemLength(i - 1);
    d.ConcateItemsUndoable(i - 1);
    d.AfterTextChange(i - 1, n + 1, true);
    d.ReformatAfterKey(false, firstDraw, lastDraw, -1);
    d.PlaceCaretAfterKey(i - 1, n + 1, {rpkcApplyParaStyle, rpkcRefresh});
  } else {
    full = d.SetJoinsPreviousUndoable(i, true, -1);
    d.ReformatAfterKey(full, firstDraw, lastDraw, 0);
    d.PlaceCaretAfterKey(i, d.GetOffsBeforeItem(i), {rpkcForwards, rpkcApplyParaStyle, rpkcRefresh});
  }
  d.Change();
}

// Backspace at the start of a line (item i starts it, or follows its list marker).
void BackspaceAtLineStart(TRPEditRPData& d, int i) {
  if (d.GetPageBreakBefore(i)) {
    if (!d.EditorHost()->CanChange()) return;
    d.SetPageBreakUndoable(i, false);
    d.InvalidateHost();
    d.Change();
    return;
  }
  if (IsMarkerItem(d, i - 1)) return DeleteWholeItem(d, i - 1);
  if (IsEmptyText(d, i)) {
    if (d.ItemHasProtection(i, rpprDeleteProtect) || d.IsItemParaReadOnly(i) || d.HasPersistentCheckpoint(i))
      return Refuse(d);
    int firstDraw = 0, lastDraw = 0;
    d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
    if (firstDraw > 0) d.ExpandToParagraphs(firstDraw - 1, lastDraw, firstDraw, lastDraw);
    bool full = false;
    full = d.DeleteItemUndoable(i);
    d.AfterTextChange(i - 1, 0, true);
    d.ReformatAfterKey(full, firstDraw, lastDraw, -1);
    d.PlaceCaretAfterKey(i - 1, d.GetOffsAfterItem(i - 1), {rpkcApplyParaStyle, rpkcRefresh});
    d.Change();
    return;
  }
  if (!IsEmptyText(d, i - 1)) return JoinWithPrevious(d, i);
  // The empty line before goes.
  const TCustomRPItemInfo* prev = d.GetItem(i - 1);
  if (d.ItemHasProtection(i - 1, rpprDeleteProtect) || d.IsItemParaReadOnly(i - 1) ||
      d.IsItemParaReadOnly(i) || d.ParaHasPersistentCheckpoint(i - 1) ||
      (i >= 2 && IsMarkerItem(d, i - 2) && IsMarkerItem(d, d.GetParaStart(i))))
    return Refuse(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  if (firstDraw > 0) d.ExpandToParagraphs(firstDraw - 1, lastDraw, firstDraw, lastDraw);
  bool full = false, f = false;
  if (!prev->GetLineBreakBefore()) f = d.SetLineBreakUndoable(i, false);
  full = full || f;
  if (IsMarkerItem(d, i - 2)) f = d.SetJoinsPreviousUndoable(i, true, -1);
  full = full || f;
  full |= d.DeleteItemUndoable(i - 1);
  d.AfterTextChange(i - 1, 0, true);
  d.ReformatAfterKey(full, firstDraw, lastDraw, -1);
  d.PlaceCaretAfterKey(i - 1, d.GetOffsBeforeItem(i - 1), {rpkcForwards, rpkcRefresh});
  d.Change();
}

// Backspace after something on the line: `offs` is the caret's position in text item i (or 1 after a
// non-text item).
void BackspaceInLine(TRPEditRPData& d, int i, Longint offs, bool word, bool wholeChar) {
  const TCustomRPItemInfo* item = d.GetItem(i);
  const bool text = item->StyleNo >= 0;
  const AnsiString& s = d.GetItemText(i);
  const Longint a = offs - 1;  // the character before the caret
  Longint count = 1;
  if (text && word) {
    for (Longint pos = a; pos >= 2; --pos) {
      const bool d1 = d.IsDelimiter(s, pos - 1, item->ItemOptions),
                 d2 = d.IsDelimiter(s, pos, item->ItemOptions);
      const bool space = IsItemCharSpace(s, pos, item->ItemOptions);
      if ((d1 && !d2) || (!d1 && !space && d2)) break;
      ++count;
    }
  } else if (text && wholeChar) {
    count = a - d.PrevCharOffset(s, i, a + 1) + 1;
  } else if (text && item->IsUnicode() && a >= 2) {
    // A surrogate pair is one character: never only half of it.
    const WideChar low = GetItemChar(s, a, item->ItemOptions),
                   high = GetItemChar(s, a - 1, item->ItemOptions);
    if (low >= 0xDC00 && low <= 0xDFFF && high >= 0xD800 && high <= 0xDBFF) count = 2;
  }
  if (!text || count >= d.GetItemLength(i)) {
    const bool lineStart = !item->GetJoinsPrevious() || IsMarkerItem(d, i - 1);
    if (lineStart && (i == d.GetItemCount() - 1 || !d.GetItem(i + 1)->GetJoinsPrevious()))
      return ReplaceWithEmptyItem(d, i);
    return DeleteWholeItem(d, i);
  }
  {
    d.State |= rpstAskingBackspace;
    ScopeGuard clear([&] { d.State &= ~rpstAskingBackspace; });
    if (!d.EditorHost()->CanChange()) return;
  }
  if (d.ItemHasProtection(i, rpprModifyProtect)) return Refuse(d);
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  const bool wide = d.CalcParaMinWidth(i) >= d.DocumentWidth;
  const Longint first = a - count + 1;
  d.DeleteSubstringUndoable(i, first, count);
  d.EditorHost()->LiveSpellingTextDeleted(d.GetSourceData(), i, count, first);
  d.ReformatAfterKey(wide, firstDraw, lastDraw, 0);
  d.PlaceCaretAfterKey(i, first, {rpkcRefresh});
  d.Change();
}

// The caret's stop, its draw item and its item position.
bool CaretPosition(TRPEditRPData& d, int& itemNo, Longint& offs) {
  if (d.CaretStop < 0 || d.CaretStop >= d.CharEnds->Count()) return false;
  const TRPCharPos* stop = d.CharEnds->Items(d.CaretStop);
  d.CaretDrawItemNo = stop->DrawItemNo;
  d.DrawItemToItem(stop->DrawItemNo, stop->DrawOffs, itemNo, offs);
  return true;
}

}  // namespace

void TRPEditRPData::PressBackspace(bool word, bool wholeChar, bool repeated) {
  int i;
  Longint offs;
  if (!CaretPosition(*this, i, offs)) return;
  const int d = CaretDrawItemNo;
  // Repeated at a wrap: the caret stands after all of its item, hidden characters included.
  if (repeated && d + 1 < DrawItems.Count() && DrawItems[d + 1]->ItemNo != i) offs = GetOffsAfterItem(i);
  if (IsItemParaReadOnly(i)) return Refuse(*this);
  const bool atItemStart = offs <= GetOffsBeforeItem(i);
  if (CaretStop == 0 && atItemStart) {
    if (i == 0) return;
    if (IsFullLine(*this, i) || (IsFullLine(*this, i - 1) && (!IsTextItem(i) || !GetItemText(i).empty()))) {
      CaretLeft(false, false);
      return;
    }
    if (GetItem(i)->GetJoinsPrevious() && !IsMarkerItem(*this, i - 1) && d > 0) {
      // A wrapped line: the character before the wrap goes.
      CaretDrawItemNo = d - 1;
      BuildCaretStops(GetOffsAfterDrawItem(d - 1) - 2);
      CaretStop = CharEnds->Count() - 1;
      PressBackspace(word, wholeChar, /*repeated=*/true);
      UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/true);
      return;
    }
  }
  BeginUndoGroup(TRPUndoType::rputDelete, true);
  if (IsCaretAtLineStart())
    BackspaceAtLineStart(*this, i);
  else
    BackspaceInLine(*this, i, offs, word, wholeChar);
}

void TRPEditRPData::PressDelete(bool word, bool repeated) {
  int i;
  Longint offs;
  if (!CaretPosition(*this, i, offs)) return;
  const int d = CaretDrawItemNo;
  if (IsItemParaReadOnly(i)) return Refuse(*this);
  const bool text = IsTextItem(i);
  const bool afterEnd = offs >= GetOffsAfterItem(i);
  const bool atLastStop = IsCaretAtLastStop();
  const bool nextJoins = i + 1 < GetItemCount() && GetItem(i + 1)->GetJoinsPrevious();
  if (atLastStop && afterEnd) {
    if (IsFullLine(*this, i) ||
        (i + 1 < GetItemCount() && IsFullLine(*this, i + 1) && (!text || !GetItemText(i).empty()))) {
      CaretRight(false, false);
      return;
    }
    if (i == GetItemCount() - 1) {
      if (IsEmptyText(*this, i)) PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false);
      return;
    }
    if (nextJoins && d + 1 < DrawItems.Count()) {
      // A wrap between items: delete at the start of the next line.
      CaretDrawItemNo = d + 1;
      BuildCaretStops(GetOffsBeforeDrawItem(d + 1) - 2);
      CaretStop = 0;
      PressDelete(word, true);
      UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/true);
      return;
    }
  }
  BeginUndoGroup(TRPUndoType::rputDelete, true);
  if (!atLastStop || (text && !afterEnd) || nextJoins) {
    // The character after the caret: one stop right, then Backspace takes it.
    if (atLastStop) {
      if (d + 1 >= DrawItems.Count()) return;
      CaretDrawItemNo = d + 1;
      BuildCaretStops(GetOffsBeforeDrawItem(d + 1) - 2);
      CaretStop = 0;
      if (DrawItems[d + 1]->ItemNo == i) {
        PressDelete(false, true);
      } else {
        PressBackspace(/*word=*/false, /*wholeChar=*/true, /*repeated=*/false);
      }
    } else {
      ++CaretStop;
      CaretDrawItemNo = CharEnds->Items(CaretStop)->DrawItemNo;
      PressBackspace(/*word=*/false, /*wholeChar=*/true, /*repeated=*/false);
    }
    UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/true);
    return;
  }
  // The end of a paragraph: item i + 1 starts the next one.
  const int j = i + 1;
  if (IsEmptyText(*this, j)) return DeleteEmptyItem(*this, j, false);
  if (IsEmptyText(*this, i)) return DeleteEmptyItem(*this, i, true);
  if (IsMarkerItem(*this, j) && ItemHasProtection(j, rpprDeleteProtect)) return Refuse(*this);
  if (IsMarkerItem(*this, j)) {
    // The next paragraph's marker goes first; what follows it joins this line.
    if (IsItemParaReadOnly(j) || ParaHasPersistentCheckpoint(j)) return Refuse(*this);
    TOwned<TRPIntegerList> lists;
    int markerIndex = -1, lastItem = -1;
    CollectNumberedLists(j, j, lists, markerIndex, lastItem, true);
    int firstDraw = 0, lastDraw = 0;
    GetCaretParagraphDrawRange(firstDraw, lastDraw);
    bool full = false;
    const Longint n = text ? GetItemLength(i) : 1;
    full = DeleteItemUndoable(j);
    int countChange = -1;
    if (j < GetItemCount()) {
      full |= SetJoinsPreviousUndoable(j, true, -1);
      if (CanMergeTextItems(i, GetItem(i), GetItem(j), false)) {
        ConcateItemsUndoable(i);
        AfterTextChange(i, n + 1, true);
        --countChange;
      }
    }
    ReformatAfterKey(full, firstDraw, lastDraw, countChange);
    PlaceCaretAfterKey(i, text ? n + 1 : 1, {rpkcApplyParaStyle, rpkcRefresh});
    if (lists && !full) RenumberListsFrom(GetParaStart(i), markerIndex, -1, lists.get());
    Change();
    return;
  }
  // The caret stays where the two paragraphs meet.
  JoinWithPrevious(*this, j);
}

}  // namespace tk
