// Painting's decisions on draw items, selection and paragraph rectangles.
#include "richtext/layout/PaintRanges.h"

#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/ParaStyle.h"

namespace tk {

namespace {

// Draw item n begins a paragraph: it starts a line, is its item's first draw item, and the item starts one.
bool StartsParagraph(const TCustomRPFormattedData& data, int n) {
  const TRPDrawLineInfo* d = data.DrawItems[n];
  if (!d->StartsLine) return false;
  // The same item number on the draw item before means that n only continues a wrapped item, so it
  // cannot begin the paragraph even though it starts a line.
  if (n > 0 && data.DrawItems[n - 1]->ItemNo == d->ItemNo) return false;
  return data.GetItem(d->ItemNo)->StartsParagraph();
}

}  // namespace

TRPPaintSelection PaintSelectionOf(const TCustomRPFormattedData& data) {
  TRPPaintSelection sel;
  data.GetDrawSelectionBounds(sel.StartDrawItem, sel.EndDrawItem, sel.StartOffs, sel.EndOffs, true);
  // A selection that names draw items the list no longer has (formatting in between) shows nothing.
  if (sel.StartDrawItem >= data.DrawItems.Count() || sel.EndDrawItem >= data.DrawItems.Count())
    return TRPPaintSelection{};
  return sel;
}

// EndOffs is the caret position behind the last selected character, so the run is covered up to
// EndOffs - 1. In a run of 5 characters that holds both ends, StartOffs 2 and EndOffs 4 give Part
// 2..3. A run strictly between the two end draw items is always Whole.
TRPRunSelection RunSelection(const TRPPaintSelection& sel, int n, int length) {
  if (!sel.Exists() || n < sel.StartDrawItem || n > sel.EndDrawItem || length <= 0) return {};
  // Offsets are caret positions: 1 before the first character, length + 1 after the last.
  const Longint from = n == sel.StartDrawItem ? std::max<Longint>(sel.StartOffs, 1) : 1;
  const Longint to = n == sel.EndDrawItem ? std::min<Longint>(sel.EndOffs - 1, length) : length;
  // A selection starting at caret length + 1 or ending at caret 1 touches the run without covering
  // a character.
  if (from > to) return {};
  if (from <= 1 && to >= length) return {TRPRunSelectionKind::Whole, 1, length};
  return {TRPRunSelectionKind::Part, static_cast<int>(from), static_cast<int>(to)};
}

bool IsNonTextSelected(const TRPPaintSelection& sel, int n) {
  if (!sel.Exists() || n < sel.StartDrawItem || n > sel.EndDrawItem) return false;
  // The two edge tests are separate because one draw item can hold both ends: offsets 0 to 1
  // select it, 0 to 0 and 1 to 1 do not.
  if (n == sel.EndDrawItem && sel.EndOffs == 0) return false;
  if (n == sel.StartDrawItem && sel.StartOffs == 1) return false;
  return true;
}

TRPLineMark LineMarkAfter(const TCustomRPFormattedData& data, int drawItemNo) {
  const int itemNo = data.DrawItems[drawItemNo]->ItemNo;
  if (drawItemNo + 1 < data.DrawItems.Count() && data.DrawItems[drawItemNo + 1]->ItemNo == itemNo)
    return TRPLineMark::None;
  if (itemNo + 1 >= data.GetItemCount()) return TRPLineMark::Paragraph;
  const TCustomRPItemInfo* next = data.GetItem(itemNo + 1);
  if (next->StartsParagraph()) return TRPLineMark::Paragraph;
  return next->GetLineBreakBefore() ? TRPLineMark::LineBreak : TRPLineMark::None;
}

// The sums are 64-bit so that a large start plus length cannot wrap. Range start 4, length 5
// covers 4..8; against a run at offset 6 with 10 characters it meets in 6..8, which gives From 1,
// To 3. When the answer is false, from and to are left as they were.
bool RangeInRun(Longint start, Longint length, Longint runOffset, Longint runLength, int& from, int& to) {
  const Int64 first = std::max<Int64>(start, runOffset);
  const Int64 last = std::min<Int64>(Int64{start} + length, Int64{runOffset} + runLength) - 1;
  if (length <= 0 || runLength <= 0 || first > last) return false;
  from = static_cast<int>(first - runOffset + 1);
  to = static_cast<int>(last - runOffset + 1);
  return true;
}

int FirstPaintedDrawItem(const TCustomRPFormattedData& data, Longint top) {
  if (data.DrawItems.Count() == 0) return 0;
  // The index is limited to the last draw item before the walk back, which reads the list at n.
  // The walk stops at 0 in any case.
  int n = std::min(data.FindDrawItemAtY(top, 1), data.DrawItems.Count() - 1);
  while (n > 0 && !StartsParagraph(data, n)) --n;
  return n;
}

TRect ParagraphPaintRect(TCustomRPFormattedData& data, int first, int& last) {
  const int count = data.DrawItems.Count();
  last = first;
  while (last + 1 < count && !StartsParagraph(data, last + 1)) ++last;
  const TParaInfo* para = data.GetItemParaStyle(data.DrawItems[first]->ItemNo);
  const Int64 leftMargin = data.GetLeftMargin(), rightMargin = data.GetRightMargin();
  // Only a negative first-line indent moves the edge: with margin 10 and left indent 30, a first
  // indent of -20 gives 20, while +20 still gives 40.
  Int64 left = leftMargin + para->LeftIndent + std::min<Longint>(para->FirstIndent, 0);
  Int64 right;
  if (data.GetOptions().Contains(rpoClientTextWidth))
    right = Int64{data.GetAreaWidth()} - rightMargin - para->RightIndent;
  else if (data.GetMaxTextWidth() < 1)
    right = Int64{data.GetScrollRangeWidth()} - rightMargin - para->RightIndent;
  else
    right = leftMargin + data.GetMaxTextWidth() - para->RightIndent;
  Int64 top = data.DrawItems[first]->Top, bottom = top;
  for (int i = first; i <= last; ++i) {
    const TRPDrawLineInfo* d = data.DrawItems[i];
    right = std::max<Int64>(right, Int64{d->Left} + d->Width);
    // Draw items of one line can have different tops, so the highest one counts, not simply the
    // first.
    top = std::min<Int64>(top, d->Top);
    bottom = std::max<Int64>(bottom, Int64{d->Top} + d->Height + d->LineGap);
  }
  return {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

}  // namespace tk
