// The document's list markers kept in step with its items through the marker list.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPLists.h"

namespace tk {

void TCustomRPData::AddMarkerToList(int itemNo) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  auto* marker = dynamic_cast<TRPMarkerItemInfo*>(GetItem(itemNo));
  if (!marker) return;
  TRPMarkerList* list = GetMarkers(true);
  if (!list || marker->GetIndexInList(list) >= 0) return;
  auto* prev = static_cast<TRPMarkerItemInfo*>(FindPreviousMarker(itemNo - 1));
  const int index = list->InsertAfter(marker, prev);
  list->RecalcCounters(index, GetRPStyle());
}

void TCustomRPData::RemoveMarkerFromList(TCustomRPItemInfo* item, bool clearing) {
  auto* marker = dynamic_cast<TRPMarkerItemInfo*>(item);
  if (!marker) return;
  TRPMarkerList* list = GetMarkers(false);
  if (!list) return;
  const int index = marker->GetIndexInList(list);
  if (index < 0) return;
  list->Delete(index);
  marker->CachedListIndex = -1;
  if (list->Count() == 0)
    DestroyMarkers();
  else if (!clearing)
    // The marker now at the former index may belong to another list: the removed marker's own list is
    // renumbered from its next marker on.
    for (int i = index; i < list->Count(); ++i)
      if (list->GetItem(i)->ListNo == marker->ListNo) {
        list->RecalcCounters(i, GetRPStyle());
        break;
      }
}

void TCustomRPData::RecalcMarkerCounters(int itemNo, bool allowCreate) {
  if (itemNo < 0 || itemNo >= GetItemCount()) return;
  auto* marker = dynamic_cast<TRPMarkerItemInfo*>(GetItem(itemNo));
  if (!marker) return;
  if (TRPMarkerList* list = GetMarkers(allowCreate))
    list->RecalcCounters(marker->GetIndexInList(list), GetRPStyle());
}

int TCustomRPData::FindLastMarkerOfLists(int index, const TRPIntegerList* listNos) {
  TRPMarkerList* list = GetMarkers(false);
  if (!list || !listNos) return -1;
  for (int i = list->Count() - 1; i > index && i >= 0; --i) {
    const Longint listNo = list->GetItem(i)->ListNo;
    for (int k = 0; k < listNos->Count(); ++k)
      if (listNos->GetItem(k) == listNo) return i;
  }
  return -1;
}

}  // namespace tk
