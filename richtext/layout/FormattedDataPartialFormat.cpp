// Partial reformatting after an edit: the lines the edit touched are rebuilt into the freed slots of their
// old draw items, and everything below moves by the change in height.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void TCustomRPFormattedData::ExpandToParagraphs(int firstDrawItem, int lastDrawItem, int& newFirst,
                                                int& newLast) const {
  const int count = DrawItems.Count();
  // Back to the first draw item of the paragraph that holds draw item n.
  auto paraStart = [&](int n) {
    while (n > 0) {
      const int item = DrawItems[n]->ItemNo;
      if (IsParaStart(item) && DrawItems[n - 1]->ItemNo != item) break;
      --n;
    }
    return n;
  };
  // Forward to the first draw item of the next paragraph (the count at the end).
  auto nextPara = [&](int n) {
    const int item = DrawItems[n]->ItemNo;
    while (n < count && DrawItems[n]->ItemNo == item) ++n;
    while (n < count && DrawItems[n]->ItemNo < GetItemCount() && !IsParaStart(DrawItems[n]->ItemNo)) ++n;
    return n;
  };
  newFirst = paraStart(firstDrawItem);
  if (newFirst > 0) newFirst = paraStart(newFirst - 1);
  int n = nextPara(lastDrawItem);
  if (n < count) n = nextPara(n);
  newLast = n - 1;
}

void TCustomRPFormattedData::FormatPartial(int firstDrawItem, int lastDrawItem, int delta) {
  const int count = DrawItems.Count();
  if (count == 0) return;
  int first = std::clamp(firstDrawItem, 0, count - 1);
  while (first > 0 && (GetItem(DrawItems[first]->ItemNo)->GetJoinsPrevious() ||
                       DrawItems[first - 1]->ItemNo == DrawItems[first]->ItemNo))
    --first;
  int last = std::clamp(lastDrawItem, first, count - 1);
  const int itemCount = GetItemCount();
  const int item = DrawItems[last]->ItemNo;
  if (item + delta >= itemCount - 1) {
    last = count - 1;
  } else {
    int n = last;
    while (n < count && DrawItems[n]->ItemNo == item) ++n;
    if (n >= count || DrawItems[n]->ItemNo + delta >= itemCount - 1) {
      last = count - 1;
    } else {
      // The rest of the line: items that continue it, numbered as they are now.
      while (n < count - 1 && DrawItems[n]->ItemNo + delta < itemCount &&
             GetItem(DrawItems[n]->ItemNo + delta)->GetJoinsPrevious())
        ++n;
      last = n >= count - 1 ? count - 1 : n - 1;
    }
  }
  ReformatDrawRange(first, last, delta, false);
}

void TCustomRPFormattedData::ReformatDrawRange(int firstDrawItem, int lastDrawItem, int delta,
                                               bool layoutOption1) {
  const int itemCount = GetItemCount();
  const int oldCount = DrawItems.Count();
  if (itemCount == 0 || oldCount == 0 || !GetRPStyle()) return;
  const int first = std::clamp(firstDrawItem, 0, oldCount - 1);
  const int last = std::clamp(lastDrawItem, first, oldCount - 1);
  const int firstItem = std::clamp(DrawItems[first]->ItemNo, 0, itemCount - 1);
  const int lastItem = std::clamp(DrawItems[last]->ItemNo + delta, firstItem, itemCount - 1);

  // Where the range starts: the bottom of the line before it.
  Int64 top = GetTopMargin();
  for (int i = first - 1; i >= 0; --i) {
    const TRPDrawLineInfo* d = DrawItems[i];
    top = std::max(top, Int64{d->Top} + d->Height + d->LineGap);
    if (d->StartsLine) break;
  }
  // Where the line after it starts now.
  Int64 oldNextTop = -1;
  if (last < oldCount - 1) {
    oldNextTop = DrawItems[last + 1]->Top;
    for (int i = last + 2; i < oldCount && !DrawItems[i]->StartsLine; ++i)
      oldNextTop = std::min<Int64>(oldNextTop, DrawItems[i]->Top);
  }
  const Longint vOffs = GetVOffs();
  TRect repaint{0, Clamp32(top - vOffs - 10), GetAreaWidth(), 0};

  TRPFormattingState state;
  state.BaseY = Clamp32(top);
  state.DrawCount = first;
  state.LayoutOption1 = layoutOption1;
  TCanvas* canvas = GetCanvas();
  state.Canvas = canvas;
  ComputeWidths(canvas);
  BeforeFormatRange();
  DrawItems.MarkFreed(first, last);
  {
    // Slots left empty go on every path: an exception must not leave holes in the list.
    ScopeGuard removeFreed([&] { DrawItems.RemoveFreed(); });
    CreateFontInfoCache(canvas);
    state.FontCache = GetFontInfoCache(canvas, this);
    ScopeGuard freeCache([&] { FreeFontInfoCache(state.FontCache); });
    FormatItems(firstItem, lastItem, state);
    FinishTab(state);
    state.BaseY = Clamp32(Int64{state.BaseY} + FinishLine(Clamp32(Int64{state.LineLeft} + state.LineWidth),
                                                          state.DrawCount, true, state.SkipFinish));
  }

  // Paragraph spacing below the range, as the formatter adds it before the next line.
  Int64 descent = state.Descent;
  const bool nextStartsPara = lastItem + 1 < itemCount && IsParaStart(lastItem + 1);
  if (lastItem == itemCount - 1 || nextStartsPara)
    descent += ScreenToDeviceY(GetItemParaStyle(lastItem)->SpaceAfter, FRes);
  if (nextStartsPara) {
    descent += ScreenToDeviceY(GetItemParaStyle(lastItem + 1)->SpaceBefore, FRes);
    // A horizontal line also takes paragraph 0's space before.
    if (GetItem(lastItem + 1)->StyleNo == rpsnBreak)
      descent += ScreenToDeviceY(GetRPStyle()->ParaStyles()->GetItem(0)->SpaceBefore, FRes);
  }
  const Int64 newNextTop = Int64{state.BaseY} + descent;
  repaint.Bottom = Clamp32(newNextTop - vOffs + 10);

  const int newCount = DrawItems.Count();
  if (delta != 0 || newCount != oldCount || newNextTop != oldNextTop) {
    const Int64 dy = oldNextTop < 0 ? 0 : newNextTop - oldNextTop;
    Int64 bottom = newNextTop;
    for (int i = state.DrawCount; i < newCount; ++i) {
      TRPDrawLineInfo* d = DrawItems[i];
      d->Top = Clamp32(d->Top + dy);
      d->ItemNo += delta;
      // The first draw item of its item (a run may start after a space consumed at a wrap).
      if ((i == 0 || DrawItems[i - 1]->ItemNo != d->ItemNo) && !ShareItems())
        GetItem(d->ItemNo)->DrawItemNo = i;
      bottom = std::max(bottom, Int64{d->Top} + d->Height + d->LineGap);
    }
    if (lastItem != itemCount - 1)
      bottom += ScreenToDeviceY(GetItemParaStyle(itemCount - 1)->SpaceAfter, FRes);
    Int64 repaintBottom = bottom - vOffs + 10;
    repaintBottom = std::max<Int64>(repaintBottom, Int64{DocumentHeight} - GetBottomMargin() + 10);
    repaint.Bottom = Clamp32(std::min<Int64>(repaintBottom, GetAreaHeight()));
    const Longint height = Clamp32(Int64{GetBottomMargin()} + bottom);
    if (height != DocumentHeight) {
      DocumentHeight = height;
      AdjustVScrollUnit();
      SizingGuard = true;
      SetDocumentAreaSize(GetScrollRangeWidth(), DocumentHeight, false);
      SizingGuard = false;
      if (GetVOffs() != vOffs) repaint = {0, 0, GetAreaWidth(), GetAreaHeight()};
    }
  }
  PositionControls();
  LastFormattedItem = itemCount - 1;
  InvalidateRect(repaint, true);
  AfterFormatRange(firstItem, lastItem, true);
}

}  // namespace tk
