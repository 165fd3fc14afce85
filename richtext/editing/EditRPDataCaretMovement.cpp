// Caret movement between the caret stops: left and right by character cluster or word, up and down at
// the same x, Home and End of the line or the document, Page Up and Page Down, and the paragraph moves of
// paragraph selection. Each movement ends by showing the caret; a true result means that the caret could
// not move that way.
#include "richtext/editing/EditRPData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// Paragraph moves take over only once the selection spans paragraphs; until then a selecting move
// keeps its usual steps.
bool ParagraphSelecting(TCustomRPFormattedData& d) {
  TRPStyle* style = d.GetRPStyle();
  return style && style->SelectionMode == rpsmParagraph && d.SelectionSpansParagraphs();
}

}  // namespace

// BuildCaretStops leaves CaretStop at 100000 when no stop matched, which fails the upper bound
// here on a line with fewer stops.
bool TRPEditRPData::HasCaretStop() const {
  return CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count() && CaretStop >= 0 &&
         CaretStop < CharEnds->Count();
}

// MoveCaretOffMarker may replace drawOffs along with the item, so the subtraction must come after
// it. Draw offset 1, before the first character, gives the wanted value -1; offset 4, after three
// characters, gives 2. Callers still have to call UpdateCaret.
void TRPEditRPData::MoveCaretToDrawItem(int drawItemNo, Longint drawOffs, bool forwards) {
  CaretDrawItemNo = drawItemNo;
  MoveCaretOffMarker(forwards, drawOffs);
  BuildCaretStops(drawOffs - 2);
}

bool TRPEditRPData::CaretLeft(bool select, bool word) {
  if (!HasCaretStop()) return true;
  if (select && ParagraphSelecting(*this)) {
    CaretToPrevParaStart();
    return false;
  }
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  // A stop between two draw items of a line belongs to the one that ends there, so this can be one
  // less than the old CaretDrawItemNo. It is the item whose content lies left of the caret.
  CaretDrawItemNo = stop->DrawItemNo;
  const TRPDrawLineInfo* d = DrawItems[CaretDrawItemNo];
  const int itemNo = d->ItemNo;
  const bool text = IsTextItem(itemNo);
  // For a draw item that starts at character 11 and a stop at draw offset 4, 11 + 4 - 2 = 13
  // characters lie left.
  const Longint before = text ? d->CharOffset + stop->DrawOffs - 2 : 0;  // characters left of the caret
  bool result = false;
  if (!word || !text || before <= 0) {
    if (CaretStop == 0) {
      if (CaretDrawItemNo == 0) {
        result = true;
      } else {
        const int previous = CaretDrawItemNo - 1;
        // From a marker at draw item 0 there is nowhere earlier to go: MoveCaretOffMarker puts the
        // caret forward again to draw item 1, so the move counts as failed.
        result = previous == 0 && GetDrawItemStyle(0) == rpsnListMarker;
        MoveCaretToDrawItem(previous, GetOffsAfterDrawItem(previous), false);
      }
    } else if (select || word || !GetItem(itemNo)->SelectInside(TCustomRPItemInfo::kEnterFromRight, 0)) {
      --CaretStop;
    }
  } else {
    // Back over the character left of the caret, then to the start of the word (or over a run of
    // delimiters); never out of the item.
    const AnsiString& t = GetItemText(itemNo);
    const Byte options = GetItem(itemNo)->ItemOptions;
    // i counts the characters passed, and the first is passed untested, so the caret moves by at
    // least one. In "ab,cd", with the comma a delimiter, a move from the end passes d and c and
    // stops with i = 2, at offset 5 - 2 + 1 = 4; the next move passes the comma alone and stops at
    // 3.
    Longint i = 0, pos = before;
    while (i < before) {
      if (i > 0) {
        const bool delimiter = IsDelimiter(t, pos, options);
        const bool nextDelimiter = IsDelimiter(t, pos + 1, options);
        const bool nextSpace = IsItemCharSpace(t, pos + 1, options);
        if ((delimiter && !nextDelimiter) || (!delimiter && !nextSpace && nextDelimiter)) break;
      }
      ++i;
      --pos;
    }
    SetCaretPosition(itemNo, PrevWholeCharOffs(itemNo, before - i + 1));
  }
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
  return result;
}

// Goes one character back and forward again; coming back to offs proves it a boundary. If a
// cluster covers characters 3 and 4, offset 4 goes back to 3 and forward to 5, so the result is 3.
Longint TRPEditRPData::PrevWholeCharOffs(int itemNo, Longint offs) {
  if (!(GetItem(itemNo)->ItemOptions & rpioUnicode) || offs <= 1) return offs;
  // A position inside a character cluster stands at the cluster's start.
  const AnsiString& t = GetItemText(itemNo);
  const int next = NextCharOffset(t, itemNo, PrevCharOffset(t, itemNo, offs));
  return next == offs ? offs : PrevCharOffset(t, itemNo, offs);
}

bool TRPEditRPData::CaretRight(bool select, bool word) {
  if (!HasCaretStop()) return true;
  if (select && ParagraphSelecting(*this)) {
    CaretToNextParaEnd();
    return false;
  }
  const int lastDrawItem = DrawItems.Count() - 1;
  auto toNextLine = [&]() {
    // The callers have checked that a later draw item exists. Moving forwards also carries the
    // caret over a marker that opens the next line.
    const int next = CharEnds->Items(CharEnds->Count() - 1)->DrawItemNo + 1;
    MoveCaretToDrawItem(next, GetOffsBeforeDrawItem(next), true);
  };
  bool result = false;
  if (word) {
    if (CaretStop + 1 < CharEnds->Count())
      ++CaretStop;
    else if (CharEnds->Items(CaretStop)->DrawItemNo >= lastDrawItem)
      result = true;
    else
      toNextLine();
    if (!result) {
      const TRPCharPos* stop = CharEnds->Items(CaretStop);
      const TRPDrawLineInfo* d = DrawItems[stop->DrawItemNo];
      const int itemNo = d->ItemNo;
      if (IsTextItem(itemNo)) {
        // On to the start of the next word, or over a run of delimiters.
        const AnsiString& t = GetItemText(itemNo);
        const Byte options = GetItem(itemNo)->ItemOptions;
        const Longint start = d->CharOffset + stop->DrawOffs - 1;
        const Longint length = GetItemLength(itemNo);
        Longint i = start;
        // At offset 1 there is no character before i to compare, so a caret that has just reached
        // the start of an item stays there.
        if (i > 1 && i <= length) {
          while (i <= length) {
            const bool prevSpace = IsItemCharSpace(t, i - 1, options);
            const bool prevDelimiter = IsDelimiter(t, i - 1, options);
            const bool space = IsItemCharSpace(t, i, options);
            const bool delimiter = IsDelimiter(t, i, options);
            // In "ab,cd", with the comma a delimiter, a move from offset 1 steps to 2 and runs on
            // to 3; the next steps to 4 and breaks at once, so i equals start and the caret keeps
            // the stop it has.
            if ((prevSpace && !space) || (prevDelimiter && !delimiter) ||
                (!prevDelimiter && !space && delimiter))
              break;
            ++i;
          }
        }
        if (i != start) SetCaretPosition(itemNo, NextWholeCharOffs(itemNo, i));
      }
    }
  } else if (CaretStop == CharEnds->Count() - 1) {
    if (CharEnds->Items(CaretStop)->DrawItemNo >= lastDrawItem)
      result = true;
    else
      toNextLine();
  } else {
    const int nextItemNo = DrawItems[CharEnds->Items(CaretStop + 1)->DrawItemNo]->ItemNo;
    if (select || !GetItem(nextItemNo)->SelectInside(TCustomRPItemInfo::kEnterFromLeft, 0)) ++CaretStop;
  }
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
  return result;
}

// Rounds up where PrevWholeCharOffs rounds down: an offset inside a cluster goes to the cluster's
// end, so that a word move to the right loses no ground.
Longint TRPEditRPData::NextWholeCharOffs(int itemNo, Longint offs) {
  if (!(GetItem(itemNo)->ItemOptions & rpioUnicode) || offs <= 1 || offs > GetItemLength(itemNo)) return offs;
  const AnsiString& t = GetItemText(itemNo);
  const int start = PrevCharOffset(t, itemNo, offs);
  const int next = NextCharOffset(t, itemNo, start);
  return next == offs ? offs : NextCharOffset(t, itemNo, offs);
}

bool TRPEditRPData::CaretUp(bool select, bool word) { return CaretVertically(true, select, word); }
bool TRPEditRPData::CaretDown(bool select, bool word) { return CaretVertically(false, select, word); }

bool TRPEditRPData::CaretVertically(bool up, bool select, bool word) {
  if (!HasCaretStop()) return true;
  const int firstStopItem = CharEnds->Items(0)->DrawItemNo;
  const int lastStopItem = CharEnds->Items(CharEnds->Count() - 1)->DrawItemNo;
  const int lastStop = CharEnds->Count() - 1;
  if (up && (firstStopItem == 0 || (firstStopItem == 1 && GetDrawItemStyle(0) == rpsnListMarker))) {
    // On the first line a plain move only scrolls, while a selecting one first extends to the
    // line's first stop. The result is true either way.
    if (!select || CaretStop == 0)
      ScrollToY(0, true);
    else
      CaretStop = 0;
    UpdateCaret(select, /*keepStyles=*/false, /*refresh=*/false);
    return true;
  }
  if (!up && lastStopItem >= DrawItems.Count() - 1) {
    if (!select || CaretStop == lastStop)
      ScrollToY(DocumentHeight, true);
    else
      CaretStop = lastStop;
    UpdateCaret(select, /*keepStyles=*/false, /*refresh=*/false);
    return true;
  }
  if (select && ParagraphSelecting(*this)) {
    if (up)
      CaretToPrevParaStart();
    else
      CaretToNextParaEnd();
    return false;
  }
  const Longint x = CharEnds->Items(CaretStop)->X;
  int first, last;
  GetLineDrawItems(CaretDrawItemNo, first, last);
  // The item before the first stop's item could be the marker of this same line, so going up needs
  // the line's real first draw item. The edge tests above keep target within DrawItems.
  const int target = up ? first - 1 : lastStopItem + 1;
  int n;
  Longint offs;
  FindDrawItemAtPoint(x, DrawItems[target]->Top + 1, false, n, offs);
  if (n < 0) return true;
  CaretDrawItemNo = n;
  const TRPDrawLineInfo* d = DrawItems[n];
  const bool inside = x >= d->Left && x <= d->Right();
  // Only a plain move whose x falls within the item's width offers the caret to the item, with x
  // made relative to its left edge.
  if (!(inside && !select && !word &&
        GetItem(d->ItemNo)->SelectInside(
            up ? TCustomRPItemInfo::kEnterFromBottom : TCustomRPItemInfo::kEnterFromTop, x - d->Left)))
    MoveCaretToDrawItem(n, offs, true);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
  return false;
}

bool TRPEditRPData::CaretHome(bool document) {
  if (document) {
    if (DrawItems.Count() == 0) return true;
    MoveCaretToDrawItem(0, GetOffsBeforeDrawItem(0), true);
    CaretStop = 0;
  } else if (CharEnds->Count() > 0) {
    CaretStop = 0;
    CaretDrawItemNo = CharEnds->Items(0)->DrawItemNo;
  }
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
  return document;
}

bool TRPEditRPData::CaretEnd(bool document) {
  if (document) {
    if (DrawItems.Count() == 0) return true;
    const int last = DrawItems.Count() - 1;
    MoveCaretToDrawItem(last, GetOffsAfterDrawItem(last), false);
    CaretStop = CharEnds->Count() - 1;
  } else if (CharEnds->Count() > 0) {
    CaretStop = CharEnds->Count() - 1;
    CaretDrawItemNo = CharEnds->Items(CaretStop)->DrawItemNo;
  }
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
  return document;
}

void TRPEditRPData::CaretPageUp() {
  if (!HasCaretStop()) return;
  const Longint x = CharEnds->Items(CaretStop)->X;
  const Longint h = GetAreaHeight();
  // Probes upwards in steps of half a view. With the view at 1000 and a height of 400, y runs 700,
  // 500, 300, 100, and then the caret goes to the document's start. The step of at least 1 ends
  // the loop for a height of 0 or 1, too.
  for (Int64 y = Int64{GetVOffs()} - Int64{h} * 3 / 4; y > 0; y -= h / 2 > 0 ? h / 2 : 1) {
    int n;
    Longint offs;
    FindDrawItemAtPoint(x, static_cast<Longint>(y), false, n, offs);
    // A tall item can be hit again at the new y, so the search goes on until it finds an earlier
    // one.
    if (n >= 0 && n < CaretDrawItemNo) {
      MoveCaretToDrawItem(n, offs, true);
      UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
      return;
    }
  }
  CaretHome(true);
}

void TRPEditRPData::CaretPageDown() {
  if (!HasCaretStop()) return;
  const Longint x = CharEnds->Items(CaretStop)->X;
  const Longint h = GetAreaHeight();
  for (Int64 y = Int64{GetVOffs()} + Int64{h} * 3 / 4; y<DocumentHeight; y += h / 2> 0 ? h / 2 : 1) {
    int n;
    Longint offs;
    FindDrawItemAtPoint(x, static_cast<Longint>(y), false, n, offs);
    if (n > CaretDrawItemNo) {
      MoveCaretToDrawItem(n, offs, true);
      // ScrollToY sets the view itself just below, so no scrolling is asked for here.
      UpdateCaret(/*scroll=*/false, /*keepStyles=*/false, /*refresh=*/false);
      // The caret's line comes to the top of the view.
      ScrollToY(DrawItems[CaretDrawItemNo]->Top, true);
      return;
    }
  }
  CaretEnd(true);
}

void TRPEditRPData::CaretToPrevParaStart() {
  if (!HasCaretStop()) return;
  int n = CharEnds->Items(CaretStop)->DrawItemNo;
  while (!DrawItemStartsParagraph(n)) --n;
  // With paragraphs of draw items 0 to 2 and 3 to 5, a caret in item 4 goes to 3, back to 2 and
  // then to 0. In the first paragraph it stops at that paragraph's own start.
  if (n > 0) --n;
  while (!DrawItemStartsParagraph(n)) --n;
  MoveCaretToDrawItem(n, GetOffsBeforeDrawItem(n), true);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
}

void TRPEditRPData::CaretToNextParaEnd() {
  if (!HasCaretStop()) return;
  int n = CharEnds->Items(CaretStop)->DrawItemNo;
  while (!DrawItemEndsParagraph(n)) ++n;
  // With the same two paragraphs, a caret in item 1 goes to 2, on to 3 and then to 5; in the last
  // paragraph it stops at that paragraph's end.
  if (n + 1 < DrawItems.Count()) ++n;
  while (!DrawItemEndsParagraph(n)) ++n;
  MoveCaretToDrawItem(n, GetOffsAfterDrawItem(n), false);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
}

}  // namespace tk
