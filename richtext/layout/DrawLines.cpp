// Draw items and the draw item list with its freed-slot window.
#include "richtext/layout/DrawLines.h"

#include "richtext/model/CustomRPData.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPDrawLineInfo, TObject)

TRPDrawLineInfo::TRPDrawLineInfo(Longint left, Longint top, Longint width, Longint height, Longint itemNo,
                                 bool startsLine) {
  // Not virtual dispatch: a descendant's overrides are not reached from the base constructor anyway.
  TRPDrawLineInfo::SetData(left, top, itemNo, startsLine);
  TRPDrawLineInfo::SetSize(width, height);
}

void TRPDrawLineInfo::SetData(Longint left, Longint top, Longint itemNo, bool startsLine) {
  Left = left;
  Top = top;
  ItemNo = itemNo;
  StartsLine = startsLine ? 255 : 0;
}

void TRPDrawLineInfo::SetSize(Longint width, Longint height) {
  Width = width;
  Height = height;
}

void TRPDrawLines::CheckIndex(int n, size_t limit) const {
  if (n < 0 || static_cast<size_t>(n) >= limit) throw EListError(SListIndexError, {n});
}

TRPDrawLineInfo* TRPDrawLines::GetItem(int n) const {
  CheckIndex(n, FItems.size());
  return FItems[static_cast<size_t>(n)].get();
}

void TRPDrawLines::SetItem(int n, TRPDrawLineInfo* drawItem) {
  CheckIndex(n, FItems.size());
  (void)FItems[static_cast<size_t>(n)].release();  // the caller keeps the previous occupant
  FItems[static_cast<size_t>(n)].reset(drawItem);
}

void TRPDrawLines::Clear() {
  FItems.clear();
  FirstFreedIndex = -1;
  FreedCount = 0;
}

void TRPDrawLines::MarkFreed(int first, int last) {
  if (last < first) return;
  CheckIndex(first, FItems.size());
  CheckIndex(last, FItems.size());
  for (int i = first; i <= last; ++i) FItems[static_cast<size_t>(i)].reset();
  FirstFreedIndex = first;
  FreedCount = last - first + 1;
}

void TRPDrawLines::InsertDrawItem(int index, TRPDrawLineInfo* drawItem) {
  TOwned<TRPDrawLineInfo> owned(drawItem);
  if (FreedCount > 0) {
    // During a partial rebuild the formatter inserts at its running count, the window's front.
    if (index != FirstFreedIndex) throw EListError(SListIndexError, {index});
    FItems[static_cast<size_t>(index)] = std::move(owned);
    ++FirstFreedIndex;
    --FreedCount;
    return;
  }
  CheckIndex(index, FItems.size() + 1);
  FItems.insert(FItems.begin() + index, std::move(owned));
}

void TRPDrawLines::DeleteDrawItem(int index) {
  CheckIndex(index, FItems.size());
  if (FreedCount > 0) {
    FItems[static_cast<size_t>(index)].reset();
    --FirstFreedIndex;
    ++FreedCount;
    return;
  }
  FItems.erase(FItems.begin() + index);
}

void TRPDrawLines::RemoveFreed() {
  if (FreedCount == 0) return;
  const auto first = FItems.begin() + FirstFreedIndex;
  FItems.erase(first, first + FreedCount);
  FreedCount = 0;
}

AnsiString TRPDrawLines::GetDrawItemText(int n, const TCustomRPData* items) const {
  const TRPDrawLineInfo* d = GetItem(n);
  return CopyItemText(items->GetItemText(d->ItemNo), d->CharOffset, d->Length,
                      items->GetItemOptions(d->ItemNo));
}

AnsiString TRPDrawLines::GetDrawItemTextRange(int n, const TCustomRPData* items, int from, int count) const {
  const TRPDrawLineInfo* d = GetItem(n);
  // 64 bits: From and Count come from callers that may pass the largest int for "to the end".
  if (Int64{d->Length} + 1 < Int64{count} + from) count = d->Length - from + 1;
  if (count <= 0 || from < 1) return {};
  return CopyItemText(items->GetItemText(d->ItemNo), d->CharOffset + from - 1, count,
                      items->GetItemOptions(d->ItemNo));
}

}  // namespace tk
