// The marker list of a document: its list markers in document order, through which counters are
// computed, and the marker-list record that RPF keeps for the paragraphs before a saved part.
#pragma once

#include <string_view>

#include "toolkit/rtl/List.h"

namespace tk {

class TCustomRPData;
class TRPMarkerItemInfo;
class TRPStyle;
class TStream;

// Holds markers without owning them.
class TRPMarkerList : public TList {
  TK_CLASS(TRPMarkerList)

  TRPMarkerList() = default;

  // The list of the document before this one in reading order (table cells), borrowed; nil when alone.
  TRPMarkerList* PrevMarkerList = nullptr;

  TRPMarkerItemInfo* GetItem(int index) const { return static_cast<TRPMarkerItemInfo*>(Items(index)); }
  // Inserts marker right after `after` (at 0 for nil) and answers its index.
  int InsertAfter(TRPMarkerItemInfo* marker, TRPMarkerItemInfo* after);
  // The nearest earlier marker of marker's list with a smaller level (marker defaults to the one at
  // index), searching back through this list and then the previous lists.
  bool FindParentMarker(int index, TRPMarkerItemInfo* marker, int& foundIndex, TRPMarkerList*& foundList);
  // Renumbers the markers of the list of the marker at index, from there to the end.
  void RecalcCounters(int index, TRPStyle* style);

  // The record: [size,] 0, count, then per marker ListNo, Level, Reset (one byte), StartFrom, Counter.
  void SaveToStream(TStream* stream, int count, bool withSize);
  // Clears the list and reads new markers made for rpData; the caller owns them (it frees them when it
  // has no use for them). EReadError for a damaged record.
  void LoadFromStream(TStream* stream, TCustomRPData* rpData, bool withSize);
  // The record without size as one line of upper-case hexadecimal digits.
  void SaveToTextRPF(TStream* stream, int count);
  void LoadFromHexString(std::string_view text, TCustomRPData* rpData);
  void LoadFromBinaryString(std::string_view text, TCustomRPData* rpData);
  // Frees the markers that LoadFromStream made and empties the list.
  void FreeLoadedMarkers();
};

}  // namespace tk
