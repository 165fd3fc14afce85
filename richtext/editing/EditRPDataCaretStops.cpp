// The caret stops of the caret's line: where the caret may stand (before the line's first character, after
// every character or character cluster, after every non-text item), their x positions, and placing the
// caret by item position, off list markers, which never carry a stop.
#include <algorithm>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/model/Graphemes.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// Wanted values are draw offsets minus 2 (-1: before the first character); none matched leaves this.
constexpr Longint kNoCaretStop = 100000;

}  // namespace

int TRPEditRPData::GetPartialSelectedItemNo() {
  return PartialSelectedItem ? FindItemNo(PartialSelectedItem) : -1;
}

TCustomRPItemInfo* TRPEditRPData::GetActiveInplaceItemInfo() {
  return GetActiveInplaceData() ? GetInplaceItem() : nullptr;
}

void TRPEditRPData::SetCaretPosition(int itemNo, Longint offs) {
  CharEnds->Clear();
  CaretDrawItemNo = -1;
  CaretStop = -1;
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  int drawItemNo;
  Longint drawOffs;
  ItemToDrawItem(itemNo, offs, drawItemNo, drawOffs);
  if (drawItemNo < 0) return;
  CaretDrawItemNo = drawItemNo;
  MoveCaretOffMarker(true, drawOffs);
  BuildCaretStops(drawOffs - 2);
}

void TRPEditRPData::RebuildCaretStops(Longint drawOffs) { BuildCaretStops(drawOffs - 2); }

void TRPEditRPData::MoveOffMarker(int& itemNo, Longint& offs, bool toNext) {
  if (itemNo < 0 || itemNo >= GetItemCount() || GetItem(itemNo)->StyleNo != rpsnListMarker) return;
  if (itemNo > 0 && !toNext && offs != 1) {
    --itemNo;
    offs = GetOffsAfterItem(itemNo);
  } else if (itemNo + 1 < GetItemCount()) {
    ++itemNo;
    offs = GetOffsBeforeItem(itemNo);
  }
}

void TRPEditRPData::MoveCaretOffMarker(bool forwards, Longint& offs) {
  if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count() ||
      GetDrawItemStyle(CaretDrawItemNo) != rpsnListMarker)
    return;
  if ((forwards || CaretDrawItemNo == 0) && CaretDrawItemNo + 1 < DrawItems.Count()) {
    ++CaretDrawItemNo;
    offs = GetOffsBeforeDrawItem(CaretDrawItemNo);
  } else if (CaretDrawItemNo > 0) {
    --CaretDrawItemNo;
    offs = GetOffsAfterDrawItem(CaretDrawItemNo);
  }
}

template <class AddStop>
void TRPEditRPData::AddPlacementStops(int n, int first, Longint wanted, const std::vector<Longint>& pos,
                                      AddStop addStop) {
  // Bidirectional text: a stop at every logical boundary (every cluster boundary of Unicode text) where
  // the font places it, so that the stops of a right-to-left run go leftwards; the line's first run has
  // one before its first character too, later runs share the stop at their start with the run before.
  const TRPDrawLineInfo* d = DrawItems[n];
  std::vector<Longint> bounds{0};
  if ((GetItem(d->ItemNo)->ItemOptions & rpioUnicode) && IsWinNT) {
    const WideString w = RawUnicodeToWide(GetItemText(d->ItemNo));
    const size_t runStart = static_cast<size_t>(d->CharOffset - 1);
    const size_t runEnd = runStart + static_cast<size_t>(d->Length);
    for (size_t b = NextGraphemeBoundary(w, runStart); b > runStart && b < runEnd;
         b = NextGraphemeBoundary(w, b))
      bounds.push_back(static_cast<Longint>(b - runStart));
  } else {
    for (Longint j = 1; j < d->Length; ++j) bounds.push_back(j);
  }
  bounds.push_back(d->Length);
  const bool isCaretItem = n == CaretDrawItemNo;
  const Longint target = wanted + 1;  // the wanted boundary
  const Longint origin = d->Left + d->JustifyExtra;
  for (size_t k = n == first ? 0 : 1; k < bounds.size(); ++k) {
    const Longint j = bounds[k];
    // A wanted boundary inside a cluster stands at the cluster's start.
    if (isCaretItem && k > 0 && bounds[k - 1] < target && target < j && CaretStop == kNoCaretStop &&
        CharEnds->Count() > 0)
      CaretStop = CharEnds->Count() - 1;
    const bool isCaret = (isCaretItem && ((wanted < 0 && j == 0) || j == target ||
                                          (wanted > d->Length - 2 && j == d->Length))) ||
                         (CaretDrawItemNo == n + 1 && wanted < 0 && j == d->Length);
    addStop(n, j + 1, origin + pos[static_cast<size_t>(j)], 0, isCaret);
  }
}

void TRPEditRPData::BuildCaretStops(Longint wanted) {
  CharEnds->Clear();
  if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count()) {
    CaretDrawItemNo = -1;
    CaretStop = -1;
    return;
  }
  CaretStop = kNoCaretStop;
  int first, last;
  GetLineDrawItems(CaretDrawItemNo, first, last);
  if (first < last && GetDrawItemStyle(first) == rpsnListMarker) {
    if (CaretDrawItemNo == first) {
      CaretDrawItemNo = first + 1;
      wanted = GetOffsBeforeDrawItem(CaretDrawItemNo) - 2;
    }
    ++first;
  }
  auto addStop = [&](int drawItemNo, Longint offs, Longint x, Longint shift, bool isCaret) {
    auto* stop = static_cast<TRPCharPos*>(CharEnds->Add());
    stop->DrawItemNo = drawItemNo;
    stop->DrawOffs = offs;
    stop->X = x;
    stop->MoveCaret = shift;
    if (isCaret) CaretStop = CharEnds->Count() - 1;
  };
  std::vector<Longint> pos;
  for (int n = first; n <= last; ++n) {
    const TRPDrawLineInfo* d = DrawItems[n];
    const TCustomRPItemInfo* item = GetItem(d->ItemNo);
    const bool text = item->StyleNo >= 0;
    const bool rtl = !text && GetParaBiDiMode(item->ParaNo) == rpbdRightToLeft;
    const bool isCaretItem = n == CaretDrawItemNo;
    if (text && d->Length > 0 && GetItemBiDiMode(d->ItemNo) != rpbdUnspecified &&
        PlaceDrawItemChars(n, pos)) {
      AddPlacementStops(n, first, wanted, pos, addStop);
      continue;
    }
    // Without a placement (none for the font, or it does not match the run) measured stops stand in.
    if (n == first && !(text && d->Length == 0)) {
      if (rtl)
        addStop(n, 0, d->Left + d->Width, 2, isCaretItem && wanted < 0);
      else
        addStop(n, text ? 1 : 0, d->Left, 1, isCaretItem && wanted < 0);
    }
    if (text && d->Length > 0) {
      MeasureDrawItemChars(n, pos);
      const Longint origin = d->Left + d->JustifyExtra;
      if ((item->ItemOptions & rpioUnicode) && IsWinNT) {
        // A stop at every cluster boundary inside the run: never between a base character and its marks
        // or between the halves of a surrogate pair. A wanted position inside a cluster stands at the
        // cluster's start.
        const WideString w = RawUnicodeToWide(GetItemText(d->ItemNo));
        const size_t runStart = static_cast<size_t>(d->CharOffset - 1);
        const size_t runEnd = runStart + static_cast<size_t>(d->Length);
        const Longint target = wanted + 1;  // characters of the run before the wanted position
        for (size_t b = NextGraphemeBoundary(w, runStart); b > runStart && b < runEnd;
             b = NextGraphemeBoundary(w, b)) {
          const auto j = static_cast<Longint>(b - runStart);
          if (isCaretItem && target > 0 && target < j && CaretStop == kNoCaretStop && CharEnds->Count() > 0)
            CaretStop = CharEnds->Count() - 1;
          addStop(n, j + 1, origin + pos[static_cast<size_t>(j - 1)], 1, isCaretItem && target == j);
        }
        if (isCaretItem && target > 0 && target < d->Length && CaretStop == kNoCaretStop &&
            CharEnds->Count() > 0)
          CaretStop = CharEnds->Count() - 1;
      } else {
        for (Longint i = 0; i + 1 < d->Length; ++i)
          addStop(n, i + 2, origin + pos[static_cast<size_t>(i)], 1, isCaretItem && wanted == i);
      }
    }
    const Longint lastInner = (text ? d->Length : 0) - 2;  // wanted values beyond it ask for the end stop
    const bool endIsCaret = (CaretDrawItemNo == n + 1 && wanted < 0) || (isCaretItem && wanted > lastInner);
    if (rtl)
      addStop(n, GetOffsAfterDrawItem(n), d->Left, 1, endIsCaret);
    else
      addStop(n, GetOffsAfterDrawItem(n), d->Left + d->Width, text ? 1 : 2, endIsCaret);
  }
}

}  // namespace tk
