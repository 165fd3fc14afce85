// Walking the sub-documents of an item (the cells of a table) through GetSubDocument and the locator it
// hands out, which the walker owns and frees.
#pragma once

#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/StyleUsage.h"

namespace tk {

// Sub-document positions of GetSubDocument: the first and last, those at the end and the start of the
// item's inner selection, and the next and previous from a stored one.
constexpr int kFirstSub = 0, kLastSub = 1, kSelectionEndSub = 2, kSelectionStartSub = 3, kNextSub = 4,
              kPrevSub = 5;

// Calls f(sub) for each sub-document of `item`, forwards (first, next) or backwards (last, previous),
// until f answers false; answers whether every call answered true.
template <class F>
bool ForEachSubDocument(TCustomRPItemInfo* item, bool forwards, F&& f) {
  TRPStoreSubRPData* raw = nullptr;
  TCustomRPData* sub = item->GetSubDocument(raw, forwards ? kFirstSub : kLastSub);
  TRPOwnedStore store(raw);
  while (sub) {
    if (!f(sub)) return false;
    raw = store.get();
    sub = item->GetSubDocument(raw, forwards ? kNextSub : kPrevSub);
    if (raw != store.get()) store.reset(raw);
  }
  return true;
}

// Whether the item has sub-documents.
inline bool HasSubDocuments(TCustomRPItemInfo* item) {
  TRPStoreSubRPData* raw = nullptr;
  const bool has = item->GetSubDocument(raw, kFirstSub) != nullptr;
  TRPOwnedStore store(raw);
  return has;
}

}  // namespace tk
