// The marker list: positions, parent markers, counters and the marker-list record.
#include "richtext/model/MarkerList.h"

#include <limits>

#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

// Keeps list markers in document order and derives parents, counters and the saved record from
// that order. A marker is first placed, then the counters are recomputed from its index on, each
// from the markers before it, so earlier counters must already be right. Parent searches can go on
// into previous lists, while renumbering stays within this one. The binary, hexadecimal and
// raw-string forms all pass through one writer and one reader.
TK_IMPLEMENT_CLASS(TRPMarkerList, TList)

namespace {

constexpr Longint kRecordSize = 17;  // ListNo, Level, Reset (1 byte), StartFrom, Counter
const char* const SBadMarkerRecord = "Invalid list marker data";

// Counters grow by one up to MaxInt and stay there.
Longint Next(Longint n) { return n == std::numeric_limits<Longint>::max() ? n : n + 1; }

}  // namespace

int TRPMarkerList::InsertAfter(TRPMarkerItemInfo* marker, TRPMarkerItemInfo* after) {
  const int index = after ? after->GetIndexInList(this) + 1 : 0;
  Insert(index, marker);
  // Only the new marker's cached index is set here; RecalcCounters refreshes those of the markers
  // it renumbers.
  marker->CachedListIndex = index;
  return index;
}

bool TRPMarkerList::FindParentMarker(int index, TRPMarkerItemInfo* marker, int& foundIndex,
                                     TRPMarkerList*& foundList) {
  // With a marker given, index is just the position to search back from, so the marker need not be
  // in the list yet.
  if (!marker) marker = GetItem(index);
  for (TRPMarkerList* list = this; list; list = list->PrevMarkerList) {
    int i = list == this ? index - 1 : list->Count() - 1;
    for (; i >= 0; --i) {
      const TRPMarkerItemInfo* p = list->GetItem(i);
      // Levels may be skipped: after levels 0, 1, 3 a level 2 marker gets the level 1 marker as
      // its parent.
      if (p->ListNo == marker->ListNo && p->Level < marker->Level) {
        foundIndex = i;
        foundList = list;
        return true;
      }
    }
    if (list->PrevMarkerList == this) break;  // a cycle of previous lists would never end
  }
  foundIndex = -1;
  foundList = nullptr;
  return false;
}

void TRPMarkerList::RecalcCounters(int index, TRPStyle* style) {
  if (index < 0 || index >= Count() || GetItem(index)->ListNo < 0) return;
  const Longint listNo = GetItem(index)->ListNo;
  for (int i = index; i < Count(); ++i) {
    TRPMarkerItemInfo* m = GetItem(i);
    if (m->ListNo != listNo) continue;
    m->CachedListIndex = i;
    if (m->Reset) {
      m->Counter = m->StartFrom;
    } else {
      // Without a level, numbering starts at 1 and carries on past shallower markers.
      const TRPListLevel* level = m->GetLevelInfo(style);
      const Longint start = level ? level->StartFrom : 1;
      const bool levelReset = level && level->Options.Contains(rploLevelReset);
      m->Counter = start;
      // Walks back to the nearest marker of the same level. For levels 0, 1, 1, 0, 1, all starting
      // from 1, the last counter is 1 with rploLevelReset and 3 without it.
      for (int j = i - 1; j >= 0; --j) {
        const TRPMarkerItemInfo* p = GetItem(j);
        if (p->ListNo != listNo) continue;
        if (p->Level == m->Level) {
          m->Counter = Next(p->Counter);
          break;
        }
        if (p->Level < m->Level) {
          if (levelReset) {
            m->Counter = start;
            break;
          }
        } else {
          // A deeper marker counts as standing under an unseen first item of this level. The value
          // is provisional, since the walk goes on and an earlier marker may replace it.
          m->Counter = Next(start);
        }
      }
    }
    m->CalcDisplayString(style, this, i);
  }
}

void TRPMarkerList::SaveToStream(TStream* stream, int count, bool withSize) {
  count = std::clamp(count, 0, Count());
  // The size covers the zero, the count and the records but not itself: 2 markers give 2 * 17 + 8
  // = 42.
  if (withSize) WriteRPFInt(stream, count * kRecordSize + 8);
  WriteRPFInt(stream, 0);
  WriteRPFInt(stream, count);
  for (int i = 0; i < count; ++i) {
    const TRPMarkerItemInfo* m = GetItem(i);
    WriteRPFInt(stream, m->ListNo);
    WriteRPFInt(stream, m->Level);
    const Byte reset = m->Reset ? 1 : 0;
    stream->WriteBuffer(&reset, 1);
    WriteRPFInt(stream, m->StartFrom);
    WriteRPFInt(stream, m->Counter);
  }
}

void TRPMarkerList::LoadFromStream(TStream* stream, TCustomRPData* rpData, bool withSize) {
  // Drops the pointers without freeing the markers, so whoever owns them must still be able to
  // reach them.
  Clear();
  if (withSize) ReadRPFInt(stream);
  ReadRPFInt(stream);
  const Longint count = ReadRPFInt(stream);
  // The count comes from the document: it must describe records that are really there before any room
  // is reserved for them.
  const Int64 remaining = stream->Size() - stream->Position();
  // The product is taken in 64 bits because a large count times 17 would overflow a Longint.
  if (count < 0 || Int64{count} * kRecordSize > remaining) throw EReadError(SBadMarkerRecord);
  SetCapacity(count);
  for (Longint i = 0; i < count; ++i) {
    // Each field is read in its own statement, since C++ does not fix the order in which call
    // arguments are evaluated.
    const Longint listNo = ReadRPFInt(stream);
    const Longint level = ReadRPFInt(stream);
    Byte reset = 0;
    stream->ReadBuffer(&reset, 1);
    const Longint startFrom = ReadRPFInt(stream);
    const Longint counter = ReadRPFInt(stream);
    TRPMarkerItemInfo* m = TRPMarkerItemInfo::CreateEx(rpData, listNo, level, startFrom, reset != 0);
    m->Counter = counter;
    Add(m);
  }
}

void TRPMarkerList::SaveToTextRPF(TStream* stream, int count) {
  TMemoryStream bytes;
  SaveToStream(&bytes, count, false);
  const AnsiString line = MemoryStreamToHex(&bytes) + "\r\n";
  stream->WriteBuffer(line.data(), static_cast<Longint>(line.size()));
}

void TRPMarkerList::LoadFromHexString(std::string_view text, TCustomRPData* rpData) {
  TMemoryStream bytes;
  // Bad digits raise the error before LoadFromStream clears the list, so its contents survive.
  if (!HexToMemoryStream(text, &bytes)) throw EReadError(SBadMarkerRecord);
  bytes.SetPosition(0);
  LoadFromStream(&bytes, rpData, false);
}

void TRPMarkerList::LoadFromBinaryString(std::string_view text, TCustomRPData* rpData) {
  TMemoryStream bytes;
  bytes.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
  // Writing left the position at the end, where the reader would find no bytes remaining.
  bytes.SetPosition(0);
  LoadFromStream(&bytes, rpData, false);
}

void TRPMarkerList::FreeLoadedMarkers() {
  // Only for markers that nothing else refers to, as every pointer to them dangles afterwards.
  for (int i = 0; i < Count(); ++i) Free(GetItem(i));
  Clear();
}

}  // namespace tk
