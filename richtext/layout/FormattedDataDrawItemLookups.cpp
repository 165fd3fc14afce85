// Questions about the draw items of a formatted document: offsets and conversions between items and draw
// items, the selection as draw item bounds, lines and visibility, hit testing, minimal widths, hosted
// controls and the jump areas.
#include <algorithm>
#include <limits>
#include <vector>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CharPlacement.h"
#include "richtext/model/Graphemes.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The last draw item whose top is at or above y (draw items come line by line in top order).
int LastDrawItemAtOrAbove(const TRPDrawLines& items, Longint y) {
  // Binary search that keeps every draw item from hi on below y. With tops 0, 0, 20, 20, 40 and y
  // = 25, lo goes 0, 2, 3 and hi stops at 4, so the answer is 3. The result is 0 also when the
  // first top is below y or the list is empty, so callers check the count themselves.
  int lo = 0, hi = items.Count();
  while (lo + 1 < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (items[mid]->Top <= y)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

// ------------------------------------------------------------------------------------ offsets

Longint TCustomRPFormattedData::GetOffsBeforeDrawItem(int n) const {
  // Text offsets count boundaries from 1, where 1 is before the first character and Length + 1
  // after the last; other items know just 0 (before) and 1 (after).
  return GetItem(DrawItems[n]->ItemNo)->StyleNo >= 0 ? 1 : 0;
}

Longint TCustomRPFormattedData::GetOffsAfterDrawItem(int n) const {
  const TRPDrawLineInfo* d = DrawItems[n];
  return GetItem(d->ItemNo)->StyleNo >= 0 ? d->Length + 1 : 1;
}

void TCustomRPFormattedData::DrawItemToItem(int drawItemNo, Longint drawOffs, int& itemNo,
                                            Longint& itemOffs) const {
  if (drawItemNo < 0) {
    itemNo = -1;
    // Without a draw item the offset passes through unchanged, so only the item number tells that
    // there is no position.
    itemOffs = drawOffs;
    return;
  }
  const TRPDrawLineInfo* d = DrawItems[drawItemNo];
  itemNo = d->ItemNo;
  // A run's offsets start again at 1, so the run's place in the item is added: draw offset 3 in a
  // run with CharOffset 6 is item offset 8.
  itemOffs = GetItem(itemNo)->StyleNo >= 0 ? drawOffs + d->CharOffset - 1 : drawOffs;
}

void TCustomRPFormattedData::ItemToDrawItem(int itemNo, Longint itemOffs, int& drawItemNo,
                                            Longint& drawOffs) const {
  // These values stay when the item has no draw item: the number is -1 and the offset is still the
  // item's, not a draw offset.
  drawItemNo = -1;
  drawOffs = itemOffs;
  if (itemNo < 0) return;
  const int first = GetItem(itemNo)->DrawItemNo;
  if (first < 0 || first >= DrawItems.Count()) return;
  if (GetItem(itemNo)->StyleNo < 0) {
    drawItemNo = first;
    return;
  }
  // The item's runs follow one another. With runs at CharOffset 1, Length 5 and CharOffset 8,
  // Length 4, item offset 6 is the end of the first run (draw offset 6), 7 lies in the consumed
  // gap and gives the same place, and 8 is draw offset 1 of the second run.
  int n = first;
  for (; n < DrawItems.Count() && DrawItems[n]->ItemNo == itemNo; ++n) {
    const TRPDrawLineInfo* d = DrawItems[n];
    if (itemOffs < d->CharOffset && n > first) {
      // In spaces consumed between two runs: the end of the earlier run.
      drawItemNo = n - 1;
      drawOffs = DrawItems[n - 1]->Length + 1;
      return;
    }
    // The comparison takes in the run's end, so a boundary shared by two adjoining runs belongs to
    // the earlier one.
    if (Int64{d->CharOffset} + d->Length >= itemOffs) {
      drawItemNo = n;
      drawOffs = itemOffs - d->CharOffset + 1;
      return;
    }
  }
  // Past the last run (trailing consumed space): its end.
  drawItemNo = n - 1;
  drawOffs = DrawItems[n - 1]->Length + 1;
}

int TCustomRPFormattedData::GetItemFirstDrawItem(int itemNo) const {
  return itemNo < 0 ? -1 : GetItem(itemNo)->DrawItemNo;
}

int TCustomRPFormattedData::GetItemLastDrawItem(int itemNo) const {
  int n;
  Longint offs;
  // Looking up the offset behind the item's last character leads to its last run, also when
  // trailing spaces were consumed by the line break.
  ItemToDrawItem(itemNo, GetOffsAfterItem(itemNo), n, offs);
  return n;
}

// Searches the draw items themselves instead of relying on the item's DrawItemNo, at the cost of a
// walk over the list.
int TCustomRPFormattedData::FindItemDrawItemByScan(int itemNo) const {
  for (int i = 0; i < DrawItems.Count(); ++i)
    if (DrawItems[i]->ItemNo == itemNo) return i;
  return -1;
}

// ---------------------------------------------------------------------------------- selection

void TCustomRPFormattedData::GetDrawSelectionBounds(int& startDrawItemNo, int& endDrawItemNo,
                                                    Longint& startDrawOffs, Longint& endDrawOffs,
                                                    bool ordered) const {
  startDrawItemNo = SelStartDrawItem;
  endDrawItemNo = SelEndDrawItem;
  startDrawOffs = SelStartOffs;
  endDrawOffs = SelEndOffs;
  // The stored start may lie after the stored end, since the selection keeps its direction. Only
  // the returned copies are swapped, number and offset together; the fields stay as they are.
  if (ordered && (endDrawItemNo < startDrawItemNo ||
                  (endDrawItemNo == startDrawItemNo && endDrawOffs < startDrawOffs))) {
    std::swap(startDrawItemNo, endDrawItemNo);
    std::swap(startDrawOffs, endDrawOffs);
  }
}

void TCustomRPFormattedData::GetSelectionBounds(int& startItemNo, int& endItemNo, Longint& startItemOffs,
                                                Longint& endItemOffs, bool ordered) const {
  int s, e;
  Longint so, eo;
  GetDrawSelectionBounds(s, e, so, eo, ordered);
  DrawItemToItem(s, so, startItemNo, startItemOffs);
  DrawItemToItem(e, eo, endItemNo, endItemOffs);
}

void TCustomRPFormattedData::StoreSelectionBounds(int startItemNo, int endItemNo, Longint startItemOffs,
                                                  Longint endItemOffs) {
  int s, e;
  Longint so, eo;
  // Item positions do not depend on how lines are broken, while the selection fields hold draw
  // items, so each end is converted against the current layout.
  ItemToDrawItem(startItemNo, startItemOffs, s, so);
  ItemToDrawItem(endItemNo, endItemOffs, e, eo);
  SelStartDrawItem = s;
  SelEndDrawItem = e;
  // ItemToDrawItem hands back the item offset when it finds nothing; zero is stored instead, which
  // is the same empty state that Deselect leaves.
  SelStartOffs = s < 0 ? 0 : so;
  SelEndOffs = e < 0 ? 0 : eo;
}

void TCustomRPFormattedData::Deselect(TCustomRPItemInfo* exceptItem, bool notify) {
  // The calls below may lead back here; the flag turns such a nested call into a no-op, and the
  // guard lifts it only after DoSelect has returned.
  if (State & rpstDeselecting) return;
  State |= rpstDeselecting;
  ScopeGuard clear([&] { State &= ~rpstDeselecting; });
  State &= ~rpstMouseSelecting;
  SelStartDrawItem = SelEndDrawItem = -1;
  SelStartOffs = SelEndOffs = 0;
  // The number is checked against the current item count before use, so a focus number beyond the
  // list is simply dropped.
  if (FocusedItemNo >= 0 && FocusedItemNo < GetItemCount()) GetItem(FocusedItemNo)->ClearFocus();
  FocusedItemNo = -1;
  // exceptItem keeps its partial selection, so a caller can clear everything around the item that
  // is being selected inside.
  if (PartialSelectedItem != exceptItem) UnselectPartialItem(exceptItem);
  if (notify) DoSelect();
}

void TCustomRPFormattedData::SelectAll() {
  if (GetItemCount() == 0 || DrawItems.Count() == 0) return;
  // Called while the old selection is still in the fields; the new bounds are written only
  // afterwards.
  NotifyCaretLeaving();
  SelStartDrawItem = 0;
  SelStartOffs = GetOffsBeforeDrawItem(0);
  SelEndDrawItem = DrawItems.Count() - 1;
  SelEndOffs = GetOffsAfterDrawItem(SelEndDrawItem);
  AfterSelectionChange(false);
  DoSelect();
}

// ------------------------------------------------------------------------------ lines and visibility

void TCustomRPFormattedData::GetLineDrawItems(int n, int& first, int& last) const {
  // Works from any draw item of the line: back to the one that starts it (or to 0), then forward
  // to just before the next line start.
  first = n;
  while (first > 0 && !DrawItems[first]->StartsLine) --first;
  last = n;
  while (last + 1 < DrawItems.Count() && !DrawItems[last + 1]->StartsLine) ++last;
}

// Gives the first draw item with top >= y, or the last one when there is none; mode 1 then steps
// back. With tops 0, 0, 20, 20, 40 and y = 25 that is item 4; in mode 1 the line before it starts
// at 2, so the result is 1, the end of the line before that.
int TCustomRPFormattedData::FindDrawItemAtY(Longint y, int mode) const {
  const int count = DrawItems.Count();
  // An empty list gives 0 too, so callers must test the count before indexing.
  if (count == 0 || DrawItems[0]->Top >= y) return 0;
  if (mode == 3 && DrawItems[count - 1]->Top < y) return count - 1;
  if (mode == 2) return 1;
  // The first draw item whose top is at or below y (draw items come line by line in top order).
  int lo = 1, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (DrawItems[mid]->Top < y)
      lo = mid + 1;
    else
      hi = mid;
  }
  // lo reaches count when all tops are above y.
  const int n = std::min(lo, count - 1);
  if (mode != 1) return n;
  // Two lines back, so that partly visible lines above are included.
  int first, last;
  GetLineDrawItems(n, first, last);
  if (first > 0) GetLineDrawItems(first - 1, first, last);
  return std::max(first - 1, 0);
}

int TCustomRPFormattedData::GetFirstVisibleItemNo() {
  if (DrawItems.Count() == 0) return -1;
  // Mode 1 starts the search above the view's top edge, so the result may be an item that has
  // already scrolled out; it errs on the early side.
  return DrawItems[std::min(FindDrawItemAtY(GetVOffs(), 1), DrawItems.Count() - 1)]->ItemNo;
}

int TCustomRPFormattedData::GetLastVisibleItemNo() {
  if (DrawItems.Count() == 0) return -1;
  // The lower edge of the view in document coordinates. Mode 3 returns the first draw item
  // starting at or below it, so the answer can be the item just past the view.
  const Longint y = Clamp32(Int64{GetVOffs()} + GetAreaHeight());
  return DrawItems[std::min(FindDrawItemAtY(y, 3), DrawItems.Count() - 1)]->ItemNo;
}

void TCustomRPFormattedData::InvalidateDrawItem(int n, Longint margin) {
  BeforeInvalidateDrawItem(n);
  const TRPDrawLineInfo* d = DrawItems[n];
  // Draw items are in document coordinates and the host wants view coordinates, so the scroll
  // offsets are taken off. The sums are made in 64 bits and clamped, so that large coordinates do
  // not wrap.
  const Int64 h = GetHOffs(), v = GetVOffs();
  InvalidateRect(
      {Clamp32(d->Left - Int64{margin} - h), Clamp32(d->Top - Int64{margin} - v),
       Clamp32(Int64{d->Left} + d->Width + margin - h), Clamp32(Int64{d->Top} + d->Height + margin - v)},
      false);
}

// ------------------------------------------------------------------------------------ hit testing

template <class Use>
void TCustomRPFormattedData::WithDrawItemText(int n, Use use) {
  // Calls use at most once, with the run's font and its text as displayed. Without a style sheet
  // use is not called at all, so each caller sets its result to a fallback beforehand.
  const TRPDrawLineInfo* d = DrawItems[n];
  // Fonts come from the style sheet; without one nothing is measured or placed.
  if (!GetRPStyle()) return;
  TCustomRPItemInfo* item = GetItem(d->ItemNo);
  const Byte options = item->ItemOptions;
  const AnsiString& stored = GetItemText(d->ItemNo);
  TRPFontInfoCache* cache = GetFontInfoCache(GetCanvas(), this);
  // The cache is freed when use has returned; the font item comes from it and must not be kept by
  // the callback.
  ScopeGuard freeCache([&] { FreeFontInfoCache(cache); });
  cache->CurrentBiDiMode = GetParaBiDiMode(item->ParaNo);
  TRPFontInfoCacheItem* font = cache->GetItem(GetActualStyleNo(item));
  // A run that ends a soft-wrapped line shows its soft hyphen.
  const bool endsWrappedLine =
      n + 1 < DrawItems.Count() && DrawItems[n + 1]->StartsLine && DrawItems[n + 1]->ItemNo == d->ItemNo;
  // Zero-width characters are kept, because the callers index the measured positions by the run's
  // character offsets.
  const AnsiString display = PrepareItemTextForDisplay(
      CopyItemText(stored, d->CharOffset, d->Length, options), *font->TextStyle, endsWrappedLine,
      GetOptions().Contains(rpoShowSpecialCharacters), /*removeZeroWidth=*/false);
  return use(*font, display, options);
}

void TCustomRPFormattedData::MeasureDrawItemChars(int n, std::vector<Longint>& positions) {
  // Without a style sheet every boundary is at the run's start.
  positions.assign(static_cast<size_t>(std::max<Longint>(DrawItems[n]->Length, 0)) + 1, 0);
  WithDrawItemText(n, [&](TRPFontInfoCacheItem& font, const AnsiString& display, Byte options) {
    // The width limit is the largest possible, so no character is left unmeasured. Entry i is then
    // where character i + 1 ends; entry 0 is not the run's start, unlike in PlaceDrawItemChars.
    MeasureItemTextFit(font.Measurer(), display, std::numeric_limits<Longint>::max(), options,
                       positions.data());
  });
}

// False means no style sheet, no placer for the font, or a failed placement; the positions are
// then not to be used, and FindOffsetInTextDrawItem falls back to plain measuring.
bool TCustomRPFormattedData::PlaceDrawItemChars(int n, std::vector<Longint>& positions) {
  const TRPDrawLineInfo* d = DrawItems[n];
  bool placed = false;
  WithDrawItemText(n, [&](TRPFontInfoCacheItem& font, const AnsiString& display, Byte options) {
    if (IRPCharPlacer* placer = font.CharPlacer())
      placed = GetCharPositions(*placer, display, positions, options, d->Width - d->JustifyExtra);
  });
  return placed;
}

// Returns a character index from 0, not an offset from 1; points beyond either end of the run give
// its first or last character.
int TCustomRPFormattedData::FindCharInTextDrawItem(int n, Longint x) {
  const TRPDrawLineInfo* d = DrawItems[n];
  if (d->Length <= 0) return 0;
  // JustifyExtra is room before the run's first character, so the text itself begins that much to
  // the right of Left.
  const Int64 rx = Int64{x} - d->Left - d->JustifyExtra;
  if (GetItemBiDiMode(d->ItemNo) != rpbdUnspecified) {
    // Reordered runs: the cell under the point, as the run is drawn (hit testing uses the same placement).
    int found = -1;
    WithDrawItemText(n, [&](TRPFontInfoCacheItem& font, const AnsiString& display, Byte options) {
      IRPCharPlacer* placer = font.CharPlacer();
      TRPCharPlacement placed;
      if (placer && PlaceChecked(*placer, display, options, d->Width - d->JustifyExtra, placed))
        found = LogicalCharAtX(placed, d->Length, Clamp32(rx));
    });
    // When nothing could be placed, the run is measured below as if it were not reordered.
    if (found >= 0) return std::min(found, d->Length - 1);
  }
  // Counts the characters that end at or left of the point. With ends at 8, 16 and 24 and rx = 10,
  // only the first is passed, so the result is 1, the second character.
  std::vector<Longint> positions;
  MeasureDrawItemChars(n, positions);
  int fit = 0;
  while (fit < d->Length - 1 && positions[static_cast<size_t>(fit)] <= rx) ++fit;
  return fit;
}

Longint TCustomRPFormattedData::FindOffsetInTextDrawItem(int n, Longint x) {
  const TRPDrawLineInfo* d = DrawItems[n];
  if (d->Length == 0) return 1;
  TCustomRPItemInfo* item = GetItem(d->ItemNo);
  const Byte options = item->ItemOptions;
  const AnsiString& stored = GetItemText(d->ItemNo);
  const Int64 origin = Int64{d->Left} + d->JustifyExtra;
  Longint best = 1;
  std::vector<Longint> positions;
  if (GetItemBiDiMode(d->ItemNo) != rpbdUnspecified && PlaceDrawItemChars(n, positions)) {
    // positions[k]: where character k ends in reading order (positions[0]: where the first begins). Of
    // two equally near boundaries the one at or left of x wins, in a right-to-left paragraph the one right
    // of it.
    const bool rtl = GetParaBiDiMode(item->ParaNo) == rpbdRightToLeft;
    // Negative means no boundary seen yet. All Length + 1 boundaries are compared, because in a
    // reordered run the positions need not grow with k.
    Int64 bestDistance = -1;
    for (int k = 0; k <= d->Length; ++k) {
      const Int64 bx = origin + positions[static_cast<size_t>(k)];
      const Int64 distance = std::abs(Int64{x} - bx);
      const bool tieWins = rtl ? bx > x : bx <= x;
      if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && tieWins)) {
        bestDistance = distance;
        best = k + 1;
      }
    }
  } else {
    MeasureDrawItemChars(n, positions);
    // The nearest boundary; of two equally near ones, the one at or left of x.
    Int64 bestDistance = std::abs(Int64{x} - d->Left);
    // The start boundary is measured from Left and the others from origin, so the justification
    // room counts as part of the first character's cell. With ends at 8 and 16, no such room and x
    // = 12, both are 4 away; the strict comparison keeps the earlier one, offset 2.
    for (int i = 1; i <= d->Length; ++i) {
      const Int64 distance = std::abs(Int64{x} - (origin + positions[static_cast<size_t>(i - 1)]));
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i + 1;
      }
    }
  }
  // The run's own two ends are left alone; only boundaries strictly inside it can split a
  // character.
  if ((options & rpioUnicode) && IsWinNT && best > 1 && best <= d->Length) {
    // Never between the parts of one character.
    const WideString w = RawUnicodeToWide(stored);
    // Counts the wide characters of the whole item before the boundary: CharOffset 6 and best 3
    // give 7. If 7 falls inside a character that ends at 8, best becomes 8 - 6 + 2 = 4.
    const size_t b = static_cast<size_t>(d->CharOffset - 1 + best - 1);
    if (NextGraphemeBoundary(w, PrevGraphemeBoundary(w, b)) != b)
      best = static_cast<Longint>(NextGraphemeBoundary(w, b)) - d->CharOffset + 2;
  }
  // The character's end may lie beyond this run, so the offset is held within it.
  return std::clamp<Longint>(best, 1, d->Length + 1);
}

// With exact, a point outside the draw items of the chosen line leaves both results at -1.
// Otherwise the nearest position is given, and only an empty document has none.
void TCustomRPFormattedData::FindDrawItemAtPoint(Longint x, Longint y, bool exact, int& drawItemNo,
                                                 Longint& drawOffs) {
  drawItemNo = -1;
  drawOffs = -1;
  const int count = DrawItems.Count();
  if (count == 0) return;
  int first, last;
  // A point above the document counts as being on the first line.
  if (y < DrawItems[0]->Bottom()) {
    GetLineDrawItems(0, first, last);
  } else {
    GetLineDrawItems(LastDrawItemAtOrAbove(DrawItems, y), first, last);
    // Draw items on one line may have different tops, so a following line can already reach up to
    // y. Lines are taken over as long as one of their draw items starts at or above y; the last of
    // them wins.
    while (last + 1 < count) {
      int nextFirst, nextLast;
      GetLineDrawItems(last + 1, nextFirst, nextLast);
      bool reaches = false;
      for (int i = nextFirst; i <= nextLast; ++i) reaches = reaches || DrawItems[i]->Top <= y;
      if (!reaches) break;
      first = nextFirst;
      last = nextLast;
    }
  }
  int found = -1;
  if (exact) {
    for (int i = first; i <= last && found < 0; ++i) {
      const TRPDrawLineInfo* d = DrawItems[i];
      // The right edge is excluded, so that a point where two runs meet belongs to one of them
      // only; the bottom edge is included.
      if (x >= d->Left && x < d->Right() && y >= d->Top && y <= d->Bottom()) found = i;
    }
    if (found < 0) return;
  } else {
    // Walked in visual order: the visually last one at or left of x, else the visually first one.
    const std::vector<int> order = VisualLineOrder(first, last);
    // The line holds at least one draw item, so front() exists; it is the answer when x lies left
    // of them all.
    found = order.front();
    for (int i : order)
      if (DrawItems[i]->Left <= x) found = i;
  }
  const TRPDrawLineInfo* d = DrawItems[found];
  TCustomRPItemInfo* item = GetItem(d->ItemNo);
  // The caret does not stay at a list marker: a nearest-position hit moves to the start of the
  // draw item that follows.
  if (!exact && item->StyleNo == rpsnListMarker && found + 1 < count) {
    drawItemNo = found + 1;
    drawOffs = GetOffsBeforeDrawItem(found + 1);
    return;
  }
  drawItemNo = found;
  if (item->StyleNo < 0) {
    // The nearer half decides: with Left 100 and Width 20, x = 109 gives 0 and x = 110 gives 1. In
    // a right-to-left paragraph the item's start is on its right, so the two are exchanged.
    drawOffs = Int64{x} < Int64{d->Left} + d->Width / 2 ? 0 : 1;
    if (GetParaBiDiMode(item->ParaNo) == rpbdRightToLeft) drawOffs = 1 - drawOffs;
  } else
    drawOffs = FindOffsetInTextDrawItem(found, x);
}

// Unlike FindDrawItemAtPoint this takes no nearest item: the point must be inside one, otherwise
// the result is -1.
int TCustomRPFormattedData::GetDrawItemAtPoint(Longint x, Longint y) const {
  const int count = DrawItems.Count();
  auto inside = [&](int i) {
    const TRPDrawLineInfo* d = DrawItems[i];
    return PtInBounds(x, y, d->Left, d->Top, d->Width, d->Height);
  };
  if (count == 0) return -1;
  if (inside(0)) return 0;
  const int lo = LastDrawItemAtOrAbove(DrawItems, y);
  // Back over earlier draw items that still reach y, then at most two lines forward.
  int start = lo;
  while (start > 0 && DrawItems[start - 1]->Bottom() > y) --start;
  // Line starts are counted only past lo, and the third one ends the walk; taller neighbours on
  // the next two lines are still tested, without going through the whole document.
  int lines = 0;
  for (int i = start; i < count; ++i) {
    if (i > lo && DrawItems[i]->StartsLine && ++lines > 2) break;
    if (inside(i)) return i;
  }
  return -1;
}

// --------------------------------------------------------------------------------- minimal widths

Longint TCustomRPFormattedData::GetParaIndentSum(int itemNo, const TRPScreenAndDevice* res) {
  // A negative first indent adds nothing, since it does not narrow the other lines: indents 10 and
  // 5 with first indent 20 give 35, with first indent -20 they give 15.
  const TParaInfo* para = GetItemParaStyle(itemNo);
  Int64 sum = Int64{para->LeftIndent} + para->RightIndent;
  if (para->FirstIndent > 0 && !GetItem(itemNo)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine))
    sum += para->FirstIndent;
  const Longint s = Clamp32(sum);
  // A null res means the sum stays in screen units; otherwise it is converted once, after adding.
  return res ? ScreenToDeviceX(s, *res) : s;
}

namespace {

// Widths of the line sections (a line start up to the next one) of a range of items.
class TSectionWidths {
 public:
  // The document and the canvas are borrowed and must outlive this object. A null res asks for
  // screen units.
  TSectionWidths(TCustomRPFormattedData* doc, const TRPScreenAndDevice* res, TCanvas* canvas)
      : doc_(doc), res_(res), canvas_(canvas) {}
  ~TSectionWidths() {
    if (cache_) doc_->FreeFontInfoCache(cache_);
  }

  // The contribution of items first..last of one section.
  Int64 Of(int first, int last) {
    // Indents and wrapping come from the start of the paragraph section, which may lie before
    // first.
    const int start = doc_->GetParaSectionStart(first);
    const bool noWrap = doc_->GetItemParaStyle(start)->Options.Contains(rppaoNoWrap);
    const Int64 indent = doc_->GetParaIndentSum(start, res_);
    Int64 result = 0, sum = indent;
    for (int i = first; i <= last; ++i) {
      TCustomRPItemInfo* item = doc_->GetItem(i);
      if (noWrap) {
        // Without wrapping the items stand side by side, so their widths add up, text with its
        // full width. With indent 10 and widths 120 and 50 the section needs 180.
        sum += item->StyleNo >= 0 ? TextWidth(i) : item->GetMinWidth(res_, canvas_, doc_);
        result = sum;
      } else {
        // With wrapping each item may get a line of its own, so only the widest counts: indent 10
        // and minimal widths 30 and 50 give 60.
        result = std::max<Int64>(result, indent + item->GetMinWidth(res_, canvas_, doc_));
      }
    }
    return result;
  }

 private:
  Longint TextWidth(int itemNo) {
    // Made on first use and kept for all later sections, since only text in paragraphs that do not
    // wrap needs it; the destructor frees it.
    if (!cache_) cache_ = doc_->GetFontInfoCache(canvas_, doc_);
    TCustomRPItemInfo* item = doc_->GetItem(itemNo);
    cache_->CurrentBiDiMode = doc_->GetParaBiDiMode(item->ParaNo);
    TRPFontInfoCacheItem* font = cache_->GetItem(doc_->GetActualStyleNo(item));
    return GetItemTextWidth(doc_->GetItemText(itemNo), font->Measurer(), item->ItemOptions);
  }

  TCustomRPFormattedData* doc_;
  const TRPScreenAndDevice* res_;
  TCanvas* canvas_;
  TRPFontInfoCache* cache_ = nullptr;
};

}  // namespace

Longint TCustomRPFormattedData::CalcDocumentMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas) {
  if (!GetRPStyle() || GetItemCount() == 0) return 0;
  // Equal resolutions need no conversion, which a null res expresses from here on.
  if (res && res->ppixScreen == res->ppixDevice && res->ppiyScreen == res->ppiyDevice) res = nullptr;
  TSectionWidths widths(this, res, canvas);
  Int64 result = 0;
  int start = 0;
  // The loop runs one past the last item to close the final section; the count is tested first, so
  // IsFromNewLine is not asked about an item that does not exist.
  for (int i = 1; i <= GetItemCount(); ++i)
    if (i == GetItemCount() || IsFromNewLine(i)) {
      result = std::max(result, widths.Of(start, i - 1));
      start = i;
    }
  return Clamp32(result);
}

Longint TCustomRPFormattedData::CalcItemsMinWidth(int first, int last) {
  if (!GetRPStyle() || GetItemCount() == 0) return 0;
  // Out-of-range numbers are brought into the document, which is known to have items at this
  // point.
  ClampItemNo(first);
  ClampItemNo(last);
  auto sectionEnd = [&](int i) {
    while (i + 1 < GetItemCount() && !IsFromNewLine(i + 1)) ++i;
    return i;
  };
  TSectionWidths widths(this, nullptr, GetCanvas());
  // From First to its section's end (all of a section that does not wrap).
  int from = first, to = std::min(sectionEnd(first), last);
  if (GetItemParaStyle(first)->Options.Contains(rppaoNoWrap)) {
    // In a paragraph that does not wrap, the width is a sum over the section, so a part of it
    // would come out too small.
    from = GetParaSectionStart(first);
    to = sectionEnd(first);
  }
  Int64 result = widths.Of(from, to);
  // Whole sections between, and Last's section up to Last.
  for (int start = sectionEnd(first) + 1; start <= last; start = sectionEnd(start) + 1)
    result = std::max(result, widths.Of(start, std::min(sectionEnd(start), last)));
  // Sections do not share a line, so the widest one decides.
  return Clamp32(result);
}

Longint TCustomRPFormattedData::CalcRangeMinWidth(int first, int last) {
  int f, l;
  // The range is widened to whole paragraph sections first, so items next to it that share its
  // lines are counted as well.
  ExpandToParaSection(first, last, f, l);
  return CalcItemsMinWidth(f, l);
}

Longint TCustomRPFormattedData::CalcParaMinWidth(int itemNo) { return CalcRangeMinWidth(itemNo, itemNo); }

// ------------------------------------------------------------------------------ controls and jumps

void TCustomRPFormattedData::PositionControls() {
  if ((GetFlags() & rpdfNoControlPositioning) || (State & rpstControlsHidden)) return;
  // Controls are placed in view coordinates, so this has to run again whenever the scroll offsets
  // change.
  const Longint h = GetHOffs(), v = GetVOffs();
  for (int i = 0; i < DrawItems.Count(); ++i) {
    const TRPDrawLineInfo* d = DrawItems[i];
    // Text items fail the cast and are passed over.
    if (auto* item = dynamic_cast<TRPNonTextItemInfo*>(GetItem(d->ItemNo)))
      item->PlaceAt(d->Left - h, d->Top - v, true);
  }
  // The root is told once all of this document's controls are in place; it may be this document
  // itself.
  if (auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData()))
    root->AfterPositionControls(this);
}

void TCustomRPFormattedData::ClearHover() {
  if (HoverData) {
    // The other document's marks are reset before DoRPMouseMove(-1) is called, so that call finds
    // no jump hovered there. HoverData itself is dropped last.
    HoverData->State &= ~rpstJumpHovered;
    HoverData->HoveredJump = -1;
    DoRPMouseMove(-1);
  }
  State &= ~rpstJumpHovered;
  HoveredJump = -1;
  HoverData = nullptr;
}

void TCustomRPFormattedData::ClearJumps() {
  Jumps.clear();
  // HoveredJump must not outlive the list that was just emptied.
  ClearHover();
}

}  // namespace tk
