// The selection of a formatted document: setting it, asking about it, extending it from the mouse by
// characters, words, lines and paragraphs, the draw item predicates that extension relies on, and the
// selection as plain text.
#include <algorithm>
#include <tuple>

#include "richtext/layout/FormattedData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

namespace {

// The word-selection states of TRPSelectingInfo.
constexpr Byte kWord = 0;
// As StartMode: the pointer has left the word where the drag began, and the start sits on one of
// that word's edges.
constexpr Byte kOutsideWord = 1;
// The end follows single characters. StartMode gets here when the pointer returns to the start
// word, EndMode when it moves back inside the end word.
constexpr Byte kFree = 2;
constexpr Byte kParagraph = 3;

// The number decides first, then the offset: (2, 9) stands before (3, 1). Equal positions are not
// before each other, so the tests built on this count both ends as inside.
bool Before(int n1, Longint o1, int n2, Longint o2) { return std::tie(n1, o1) < std::tie(n2, o2); }

}  // namespace

// ------------------------------------------------------------------------------------ setting

void TCustomRPFormattedData::SetSelectionBounds(int startItemNo, Longint startItemOffs, int endItemNo,
                                                Longint endItemOffs) {
  NotifyCaretLeaving();
  SetSelectionBoundsCore(startItemNo, startItemOffs, endItemNo, endItemOffs);
}

// A negative item number at either end, or an empty document, clears the selection instead of
// setting half of it.
void TCustomRPFormattedData::SetSelectionBoundsCore(int startItemNo, Longint startItemOffs, int endItemNo,
                                                    Longint endItemOffs) {
  // These go first because an active editor or a partly selected item answers SelectionExists
  // ahead of the document's own selection.
  UnselectPartialItem(nullptr);
  DestroyInplaceEditor();
  if (startItemNo >= 0 && endItemNo >= 0 && GetItemCount() > 0) {
    // Numbers past the end would index outside the item list: the last item instead.
    ClampItemNo(startItemNo);
    ClampItemNo(endItemNo);
    // The offset limits depend on the item, so they can only be asked for once the item numbers
    // have been clamped.
    startItemOffs =
        std::clamp<Longint>(startItemOffs, GetOffsBeforeItem(startItemNo), GetOffsAfterItem(startItemNo));
    endItemOffs = std::clamp<Longint>(endItemOffs, GetOffsBeforeItem(endItemNo), GetOffsAfterItem(endItemNo));
  } else {
    startItemNo = endItemNo = -1;
  }
  StoreSelectionBounds(startItemNo, endItemNo, startItemOffs, endItemOffs);
  ClampSelectionOffsets();
  AfterSelectionChange(true);
  DoSelect();
}

// An end of -1 has no draw item to ask for its limits and is left as it is.
void TCustomRPFormattedData::ClampSelectionOffsets() {
  if (SelStartDrawItem >= 0)
    SelStartOffs = std::clamp(SelStartOffs, GetOffsBeforeDrawItem(SelStartDrawItem),
                              GetOffsAfterDrawItem(SelStartDrawItem));
  if (SelEndDrawItem >= 0)
    SelEndOffs =
        std::clamp(SelEndOffs, GetOffsBeforeDrawItem(SelEndDrawItem), GetOffsAfterDrawItem(SelEndDrawItem));
}

// The direction shows in which end is stored as the start: offset 3 with length 4 is stored as 3
// to 7, or as 7 to 3 when backward, so that a later extension moves the end at 3.
void TCustomRPFormattedData::SelectInItem(int itemNo, Longint offs, Longint length, bool backward) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  NotifyCaretLeaving();
  UnselectPartialItem(nullptr);
  // Added in Int64, so a huge length ends at the item's last offset instead of wrapping to a
  // negative one.
  const Longint end = std::min<Int64>(Int64{offs} + length, GetOffsAfterItem(itemNo));
  if (backward)
    StoreSelectionBounds(itemNo, itemNo, end, offs);
  else
    StoreSelectionBounds(itemNo, itemNo, offs, end);
  ClampSelectionOffsets();
  int first, last;
  Longint firstOffs, lastOffs;
  // Normalized bounds, so the view scrolls to the upper end of the selection for a backward one
  // too.
  GetDrawSelectionBounds(first, last, firstOffs, lastOffs, true);
  if (first >= 0) {
    const TRPDrawLineInfo* d = DrawItems[first];
    ScrollToShowRect(d->Left, d->Top, d->Height, d->Width);
  }
  InvalidateHost();
  AfterSelectionChange(true);
  DoSelect();
}

void TCustomRPFormattedData::SetPartialSelectedItem(TCustomRPItemInfo* item) {
  if (item == PartialSelectedItem) return;
  Deselect(item, false);
  PartialSelectedItem = item;
  DoSelect();
}

// Drops the inner selection and the in-place editing of items other than keep; null drops both for
// any item.
void TCustomRPFormattedData::UnselectPartialItem(TCustomRPItemInfo* keep) {
  if (PartialSelectedItem && PartialSelectedItem != keep) {
    TCustomRPItemInfo* item = PartialSelectedItem;
    // The field is cleared before the item is told, so a call back into this method finds nothing
    // left to deselect.
    PartialSelectedItem = nullptr;
    item->DeselectPartial();
  }
  TCustomRPItemInfo* edited = GetInplaceItem();
  // The rpstClearing test leaves the editor alone while the document is being cleared.
  if (edited && edited != keep && !(State & rpstClearing)) ClearInplaceEditing(GetActiveInplaceData());
}

// ----------------------------------------------------------------------------------- questions

bool TCustomRPFormattedData::SelectionExists(bool normalize, bool countPartial) {
  // While an editor is active it answers for the whole document, and the document's own ends
  // aren't looked at.
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData())
    return inplace->SelectionExists(normalize, countPartial);
  if (countPartial && PartialSelectedItem && PartialSelectedItem->HasInnerSelection()) return true;
  int s, e;
  Longint so, eo;
  // Normalized bounds put the earlier end first, so the emptiness test below works for both
  // directions.
  GetDrawSelectionBounds(s, e, so, eo, true);
  if (s < 0 || e < 0) return false;
  if (s == e && so == eo) {
    // An empty stored selection goes; an editor answers its caret when nothing is stored.
    if (normalize && SelStartDrawItem >= 0 && !(State & rpstSelecting)) Deselect(PartialSelectedItem, true);
    return false;
  }
  return true;
}

// SelectionExists is called for its side effect: an empty stored selection is given to Deselect
// before the fields are read. The start is the end where selecting began, which for a backward
// selection is the later one.
void TCustomRPFormattedData::GetSelectionStart(int& drawItemNo, Longint& offs) {
  SelectionExists(true, false);
  drawItemNo = SelStartDrawItem;
  offs = SelStartOffs;
}

void TCustomRPFormattedData::GetSelBounds(int& startItemNo, Longint& startItemOffs, int& endItemNo,
                                          Longint& endItemOffs, bool normalize) {
  GetSelectionBounds(startItemNo, endItemNo, startItemOffs, endItemOffs, normalize);
}

// A search goes on from the moving end of the selection. Without one it begins at the edge of the
// visible part: before the first visible item going down, one past the last offset of the last
// visible item going up.
void TCustomRPFormattedData::GetSearchStart(bool down, int& itemNo, Longint& offs) {
  if (SelectionExists(true, false)) {
    DrawItemToItem(SelEndDrawItem, SelEndOffs, itemNo, offs);
  } else if (down) {
    itemNo = GetFirstVisibleItemNo();
    offs = itemNo >= 0 ? GetOffsBeforeItem(itemNo) : 0;
  } else {
    itemNo = GetLastVisibleItemNo();
    offs = itemNo >= 0 ? GetOffsAfterItem(itemNo) + 1 : 0;
  }
  // Nothing visible still gives the caller an item number that is not negative.
  if (itemNo < 0) itemNo = 0;
}

bool TCustomRPFormattedData::IsPointInSelection(int drawItemNo, Longint offs) {
  // Normalizing is off, so the question leaves the stored selection as it is, even from a mouse
  // move.
  if (drawItemNo < 0 || !SelectionExists(false, false)) return false;
  int s, e;
  Longint so, eo;
  GetDrawSelectionBounds(s, e, so, eo, true);
  return !Before(drawItemNo, offs, s, so) && !Before(e, eo, drawItemNo, offs);
}

// A nested document is wholly selected when its item in the parent is, that is when offsets 0 and
// 1 on both sides of that item are inside. The parent asks its own parent in the same way, so the
// answer holds at any depth.
bool TCustomRPFormattedData::IsInSelection(int itemNo, Longint offs) {
  TRPStoreSubRPData* location = nullptr;
  const int parentItem = GetParentInfo(location);
  if (auto* parent = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteParentData());
      parent && parentItem >= 0 && parent->IsInSelection(parentItem, 0) &&
      parent->IsInSelection(parentItem, 1))
    return true;
  if (!SelectionExists(false, false)) return false;
  int s, e;
  Longint so, eo;
  GetSelectionBounds(s, e, so, eo, true);
  return !Before(itemNo, offs, s, so) && !Before(e, eo, itemNo, offs);
}

bool TCustomRPFormattedData::SelectionSpansParagraphs() {
  int s, e;
  Longint so, eo;
  GetDrawSelectionBounds(s, e, so, eo, true);
  if (s < 0) return false;
  // The search begins after the first draw item, since a paragraph that starts there is not
  // crossed. For draw items 4 to 6, a paragraph starting at 6 counts, one starting at 4 does not.
  for (int i = s + 1; i <= e; ++i)
    if (DrawItemStartsParagraph(i)) return true;
  return false;
}

void TCustomRPFormattedData::GetSaveRange(int scope, int& startItemNo, int& endItemNo, int& startOffs,
                                          int& endOffs) {
  // Only the selection's scope is answered here, as this class knows the layout positions; other
  // scopes go to the base class.
  if (scope != GetSaveScope(true)) {
    TCustomRPData::GetSaveRange(scope, startItemNo, endItemNo, startOffs, endOffs);
    return;
  }
  // GetSelectionBounds fills Longint references while the caller passes int, hence the two
  // temporaries.
  Longint so, eo;
  GetSelectionBounds(startItemNo, endItemNo, so, eo, true);
  startOffs = so;
  endOffs = eo;
}

void TCustomRPFormattedData::GetSelText(bool unicode, AnsiString& text) {
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData()) {
    inplace->GetSelText(unicode, text);
    return;
  }
  text.clear();
  if (!SelectionExists(false, true)) return;
  // The text comes from the same writer that saves documents, limited to the selection, so copied
  // and saved text agree.
  TMemoryStream stream;
  SaveTextToStream(WideString(), &stream, 80, /*selectionOnly=*/true, /*textOnly=*/true, unicode,
                   /*writeSignature=*/false);
  text.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// ----------------------------------------------------------------------------------------- words

bool TCustomRPFormattedData::IsInsideWord(int drawItemNo, Longint offs) {
  if (drawItemNo < 0 || drawItemNo >= DrawItems.Count()) return false;
  const TRPDrawLineInfo* d = DrawItems[drawItemNo];
  const TCustomRPItemInfo* item = GetItem(d->ItemNo);
  // The run's outer offsets, 1 and Length + 1, don't count as inside, even where the word goes on
  // in the next draw item.
  if (item->StyleNo < 0 || offs <= 1 || offs >= d->Length + 1) return false;
  const AnsiString& text = GetItemText(d->ItemNo);
  // Turns the draw offset into the number of the item character after it. With CharOffset 11 and
  // offs 4 that is 14, so characters 13 and 14 must both be part of a word.
  const int itemOffs = offs + d->CharOffset - 1;
  return !IsDelimiter(text, itemOffs - 1, item->ItemOptions) &&
         !IsDelimiter(text, itemOffs, item->ItemOptions);
}

void TCustomRPFormattedData::GetWordBounds(int drawItemNo, Longint offs, Longint& wordStart,
                                           Longint& wordEnd) {
  const TRPDrawLineInfo* d = DrawItems[drawItemNo];
  const AnsiString& text = GetItemText(d->ItemNo);
  const Byte options = GetItem(d->ItemNo)->ItemOptions;
  // Draw offset k stands before character k of the run, which is character k + CharOffset - 1 of the item.
  auto delimiterAt = [&](Longint k) { return IsDelimiter(text, k + d->CharOffset - 1, options); };
  // The results are draw offsets, not character numbers, and stop at the ends of this run. In "one
  // two", offset 6 gives 5 and 8, the positions before "t" and after "o".
  wordStart = offs;
  while (wordStart > 1 && !delimiterAt(wordStart - 1)) --wordStart;
  wordEnd = offs;
  while (wordEnd <= d->Length && !delimiterAt(wordEnd)) ++wordEnd;
}

// ----------------------------------------------------------------------------------- extension

bool TCustomRPFormattedData::ExtendSelectionToPoint(Longint x, Longint y) {
  // Moves the end of the selection to the point, in the mode set by the press, and returns whether
  // an end really changed. A point that finds no draw item leaves everything alone.
  int n;
  Longint o;
  FindDrawItemAtPoint(x, y, false, n, o);
  if (n < 0) return false;
  const auto before = std::tuple(SelStartDrawItem, SelStartOffs, SelEndDrawItem, SelEndOffs);
  TRPSelectingInfo* info = SelectingInfo.get();
  if (!info) {
    SelEndDrawItem = n;
    SelEndOffs = o;
  } else if (info->EndMode == kParagraph) {
    info->EndDrawItem = n;
    info->EndOffs = o;
    // Every move begins again from the pressed position. Otherwise paragraphs taken in by an
    // earlier move would stay selected after the pointer has come back.
    SelStartDrawItem = info->StartDrawItem;
    SelStartOffs = info->StartOffs;
    SelEndDrawItem = n;
    SelEndOffs = o;
    ExpandSelectionToParagraphs(true);
  } else {
    bool snap = info->StartMode == kWord || info->StartMode == kOutsideWord;
    // On leaving the start word, the start jumps to its far edge so that the whole word is
    // included. For a press at 6 in a word from 5 to 8, moving before the word puts the start at
    // 8, moving past it puts the start at 5.
    if (info->StartMode == kWord) {
      if (info->IsBeforeStartWord(n, o)) {
        SelStartOffs = info->StartWordTo;
        info->StartMode = kOutsideWord;
      } else if (info->IsAfterStartWord(n, o)) {
        SelStartOffs = info->StartWordFrom;
        info->StartMode = kOutsideWord;
      } else {
        // Still within the start word, so single characters are selected.
        snap = false;
      }
    } else if (info->StartMode == kOutsideWord && info->IsInStartWord(n, o)) {
      // Back in the start word, the pressed offset returns. StartMode is then kFree, which keeps
      // snap false for the rest of the drag.
      SelStartOffs = info->StartOffs;
      info->StartMode = kFree;
      snap = false;
    }
    if (snap) {
      if (IsInsideWord(n, o)) {
        Longint from, to;
        GetWordBounds(n, o, from, to);
        // Within the same end word the direction decides: moving on keeps the whole word, moving
        // back frees the end, so that part of the word can be given up again.
        if (n == info->EndDrawItem && info->IsSameEndWord(from, to)) {
          if (info->EndMode == kFree) {
            snap = false;
          } else if (info->IsMovingBack(n, o)) {
            info->EndMode = kFree;
            snap = false;
          } else {
            info->EndOffs = o;
          }
        } else {
          // Entering another word remembers its bounds and turns snapping on again, even after the
          // end was freed in the previous word.
          info->EndDrawItem = n;
          info->EndWordFrom = from;
          info->EndWordTo = to;
          info->EndOffs = o;
          info->EndMode = kWord;
        }
        if (snap) {
          // The end snaps away from the start word: to the near edge of its word going back, to
          // the far edge going forward.
          if (info->IsBeforeStartWord(n, o))
            o = from;
          else if (info->IsAfterStartWord(n, o))
            o = to;
        }
      } else {
        // Between words the end stays at the point, and the bounds of -1 make the next word
        // entered count as a new one.
        info->EndMode = kWord;
        info->EndWordFrom = info->EndWordTo = -1;
      }
    }
    SelEndDrawItem = n;
    SelEndOffs = o;
  }
  return before != std::tuple(SelStartDrawItem, SelStartOffs, SelEndDrawItem, SelEndOffs);
}

bool TCustomRPFormattedData::ExtendLineSelectionToPoint(Longint x, Longint y) {
  int n;
  Longint o;
  FindDrawItemAtPoint(x, y, false, n, o);
  if (n < 0) return false;
  const auto before = std::tuple(SelStartDrawItem, SelStartOffs, SelEndDrawItem, SelEndOffs);
  SelEndDrawItem = n;
  SelEndOffs = o;
  // Passing false keeps the end at the pointer. When dragging upwards the start moves to the end
  // of the pressed line, so that line stays selected in both directions.
  ExpandSelectionToLines(false);
  // In paragraph mode the lines grow to whole paragraphs, but not before the selection crosses
  // from one into another.
  if (TRPStyle* style = GetRPStyle(); style && style->SelectionMode == rpsmParagraph)
    ExpandSelectionToParagraphs(true);
  return before != std::tuple(SelStartDrawItem, SelStartOffs, SelEndDrawItem, SelEndOffs);
}

namespace {

// Moves both ends of a selection outwards to the boundaries `isStart` gives: the first draw item of its
// unit and the last one, keeping the direction.
template <class IsStart>
void ExpandSelection(TCustomRPFormattedData& doc, IsStart isStart) {
  const int count = doc.DrawItems.Count();
  auto unitStart = [&](int n) {
    while (n > 0 && !isStart(n)) --n;
    return n;
  };
  auto unitEnd = [&](int n) {
    while (n + 1 < count && !isStart(n + 1)) ++n;
    return n;
  };
  // Equal ends count as forward. The references below are bound to the fields once, so the writes
  // keep the direction of the selection.
  const bool forward = !Before(doc.SelEndDrawItem, doc.SelEndOffs, doc.SelStartDrawItem, doc.SelStartOffs);
  Longint& startAt = forward ? doc.SelStartDrawItem : doc.SelEndDrawItem;
  Longint& startOffs = forward ? doc.SelStartOffs : doc.SelEndOffs;
  Longint& endAt = forward ? doc.SelEndDrawItem : doc.SelStartDrawItem;
  Longint& endOffs = forward ? doc.SelEndOffs : doc.SelStartOffs;
  // If units start at draw items 0, 4 and 9, ends in 5 and 6 become 4 and 8. The first and last
  // draw items of the document stop the search where no unit boundary does.
  startAt = unitStart(startAt);
  startOffs = doc.GetOffsBeforeDrawItem(startAt);
  endAt = unitEnd(endAt);
  endOffs = doc.GetOffsAfterDrawItem(endAt);
}

}  // namespace

void TCustomRPFormattedData::ExpandSelectionToLines(bool collapseFirst) {
  if (SelStartDrawItem < 0 || DrawItems.Count() == 0) return;
  // A missing end is treated like a collapsed one: the line of the start alone is selected.
  if (collapseFirst || SelEndDrawItem < 0) {
    SelEndDrawItem = SelStartDrawItem;
    SelEndOffs = SelStartOffs;
  }
  ExpandSelection(*this, [&](int n) { return DrawItems[n]->StartsLine != 0; });
}

// False means that nothing was changed: there was no selection, or it lay within one paragraph
// while onlyWhenSpanning was set.
bool TCustomRPFormattedData::ExpandSelectionToParagraphs(bool onlyWhenSpanning) {
  if (!SelectionExists(false, false)) return false;
  if (onlyWhenSpanning && !SelectionSpansParagraphs()) return false;
  ExpandSelection(*this, [&](int n) { return DrawItemStartsParagraph(n); });
  return true;
}

// ----------------------------------------------------------------------------- draw item predicates

bool TCustomRPFormattedData::DrawItemStartsItem(int n) const {
  // An item wrapped over several lines has several draw items, and only the first one starts it.
  return n == 0 || DrawItems[n]->ItemNo != DrawItems[n - 1]->ItemNo;
}

bool TCustomRPFormattedData::DrawItemStartsParagraph(int n) const {
  // The item test comes first because a wrapped line of a paragraph's first item has that item's
  // number too, yet starts no paragraph.
  return n == 0 || (DrawItemStartsItem(n) && IsParaStart(DrawItems[n]->ItemNo));
}

bool TCustomRPFormattedData::DrawItemStartsNewLine(int n) const {
  return n == 0 || (DrawItemStartsItem(n) && IsFromNewLine(DrawItems[n]->ItemNo));
}

bool TCustomRPFormattedData::DrawItemEndsParagraph(int n) const {
  return n + 1 >= DrawItems.Count() || DrawItemStartsParagraph(n + 1);
}

bool TCustomRPFormattedData::DrawItemStartsLine(int n) const {
  if (DrawItems[n]->StartsLine) return true;
  // The line flag sits on the list marker, so the item right after the marker is counted as
  // starting the line too.
  return n > 0 && DrawItemStartsItem(n) && GetItem(DrawItems[n - 1]->ItemNo)->StyleNo == rpsnListMarker;
}

bool TCustomRPFormattedData::DrawItemEndsWrappedLine(int n) const {
  // The next draw item begins a line without its item asking for a new one, so the line was broken
  // by wrapping.
  return n + 1 < DrawItems.Count() && DrawItems[n + 1]->StartsLine && !DrawItemStartsNewLine(n + 1);
}

Longint TCustomRPFormattedData::GetDrawItemStyle(int n) const {
  return GetItem(DrawItems[n]->ItemNo)->StyleNo;
}

bool TCustomRPFormattedData::DrawItemSkipsChars(int n) const {
  const TRPDrawLineInfo* d = DrawItems[n];
  if (GetItem(d->ItemNo)->StyleNo < 0) return false;
  // The character after this run. With CharOffset 1 and Length 5 it is 6: if the item's next run
  // starts at 7, character 6 is shown by neither. A run that reaches the end of its item skips
  // nothing.
  const Int64 next = Int64{d->CharOffset} + d->Length;
  if (next > GetItemLength(d->ItemNo)) return false;
  return !(n + 1 < DrawItems.Count() && DrawItems[n + 1]->ItemNo == d->ItemNo &&
           DrawItems[n + 1]->CharOffset == next);
}

}  // namespace tk
