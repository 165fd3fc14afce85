// TGIFColorMap and its global and local forms.
#include "codecs/gif/GIFColorMap.h"

#include <array>
#include <utility>

#include "codecs/gif/GIFHeader.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFSubImage.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Keeps a colour table in a vector whose size is the capacity, while Count says how many leading
// entries are in use. Edits such as Add and Delete finish with ColorsChanged, which the global
// form passes to the picture and the local form uses to drop its frame's palette cache. Sorting is
// shared: SortByUse counts pixels through BuildHistogram, rewrites them through MapImages and
// moves the entries to match, while the two subclasses decide which frames those calls reach.
TK_IMPLEMENT_CLASS(TGIFColorMap, TPersistent)
TK_IMPLEMENT_CLASS(TGIFGlobalColorMap, TGIFColorMap)
TK_IMPLEMENT_CLASS(TGIFLocalColorMap, TGIFColorMap)

namespace {
constexpr int MaxColors = 256;

// Sorts (count, index) pairs by count, largest first: a quicksort around the middle element that swaps
// from both ends, so that equal counts come out in the order this scheme gives.
void SortPairs(std::array<std::pair<Cardinal, int>, 256>& pairs, int lo, int hi) {
  while (lo < hi) {
    int i = lo, j = hi;
    // Copied rather than referenced, because the swaps below may move the middle pair. Only the
    // left part recurses; the right part is handled by the next turn of the outer loop.
    const Cardinal pivot = pairs[static_cast<size_t>((lo + hi) / 2)].first;
    do {
      while (pairs[static_cast<size_t>(i)].first > pivot) ++i;
      while (pairs[static_cast<size_t>(j)].first < pivot) --j;
      if (i <= j) {
        std::swap(pairs[static_cast<size_t>(i)], pairs[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) SortPairs(pairs, lo, j);
    lo = i;
  }
}
}  // namespace

void TGIFColorMap::Assign(TPersistent* source) {
  if (auto* map = dynamic_cast<TGIFColorMap*>(source)) {
    // Assigning a map to itself must stop here, since Clear would empty the source before it is
    // copied.
    if (map == this) return;
    Clear();
    Entries = map->Entries;
    Count = map->Count;
    Sorted = map->Sorted;
    ColorsChanged();
    return;
  }
  TPersistent::Assign(source);
}

void TGIFColorMap::Clear() {
  Entries.clear();
  Entries.shrink_to_fit();
  Count = 0;
  Sorted = false;
}

void TGIFColorMap::Reserve(int n) {
  if (n < Capacity()) return;
  // Grows in steps to spare reallocations: 5 gives 16, 17 gives 32, 40 gives 64, and nothing goes
  // past 256.
  const int capacity = n <= 16 ? 16 : std::min((n + 31) / 32 * 32, MaxColors);
  Entries.resize(static_cast<size_t>(capacity));
}

int TGIFColorMap::Add(Cardinal color) {
  if (Count >= MaxColors) RaiseGIF(sColorTableOverflow);
  if (Count >= Capacity()) Reserve(Count + 1);
  Entries[static_cast<size_t>(Count)] = GIFColorOf(color);
  ++Count;
  Sorted = false;
  ColorsChanged();
  return Count - 1;
}

int TGIFColorMap::IndexOf(Cardinal color) const {
  const TGIFColor c = GIFColorOf(color);
  // The direction matters only for duplicate colours: a sorted table yields the lowest index,
  // which is the most used one, an unsorted table the one added last.
  if (Sorted) {
    for (int i = 0; i < Count; ++i)
      if (Entry(i) == c) return i;
  } else {
    for (int i = Count - 1; i >= 0; --i)
      if (Entry(i) == c) return i;
  }
  return -1;
}

int TGIFColorMap::AddIfMissing(Cardinal color) {
  const int index = IndexOf(color);
  return index >= 0 ? index : Add(color);
}

void TGIFColorMap::Delete(int index) {
  if (index < 0 || index >= Count) RaiseGIF(sInvalidColorIndex);
  Entries.erase(Entries.begin() + index);
  // Puts a black entry at the end to replace the erased one, so the capacity stays as it was.
  // Pixel bytes are not touched here, although the entries after index have moved down by one.
  Entries.emplace_back();
  --Count;
  Sorted = false;
  ColorsChanged();
}

// A bad index is reported as a warning and answered with entry 0; only an empty table, which has
// no entry to fall back on, raises.
Cardinal TGIFColorMap::ColorAt(int index) {
  if (index < 0 || index >= Count) {
    Warn(1, sInvalidColorIndex);
    if (Count == 0) RaiseGIF(sColorTableEmpty);
    index = 0;
  }
  return GIFColorValue(Entry(index));
}

// The smallest width that can address Count entries, at least 1 unless the table is empty: 2
// colours give 1, 5 give 3, 256 give 8.
int TGIFColorMap::IndexBits() const {
  if (Count == 0) return 0;
  int bits = 1;
  while ((1 << bits) < Count) ++bits;
  return bits;
}

void TGIFColorMap::LoadFromStream(TStream* stream, int n) {
  Clear();
  Reserve(n);
  // Reserve stops at 256 entries, so this makes sure that the read below has room for all n. Count
  // stays 0 until the read has succeeded.
  Entries.resize(std::max(static_cast<size_t>(n), Entries.size()));
  static_assert(sizeof(TGIFColor) == 3);
  if (stream->Read(Entries.data(), 3 * n) != 3 * n) RaiseGIF(sPrematureEnd);
  Count = n;
}

void TGIFColorMap::SaveToStream(TStream* stream) const {
  if (Count == 0) return;
  // The table is written at a full power of two, padded with black: 5 colours become 8 entries, 24
  // bytes.
  std::vector<TGIFColor> table(static_cast<size_t>(1) << IndexBits());
  std::copy(Entries.begin(), Entries.begin() + Count, table.begin());
  stream->WriteBuffer(table.data(), static_cast<Longint>(3 * table.size()));
}

void TGIFColorMap::LoadFromDIBTable(const Byte* table, int n) {
  Clear();
  n = std::min(n, MaxColors);
  Reserve(n);
  for (int i = 0; i < n; ++i)
    Entries[static_cast<size_t>(i)] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
  Count = n;
  ColorsChanged();
}

bool TGIFColorMap::SortByUse() {
  if (Count < 2) return false;
  Sorted = true;
  std::array<Cardinal, 256> histogram{};
  BuildHistogram(histogram);
  std::array<std::pair<Cardinal, int>, 256> pairs{};
  for (int i = 0; i < Count; ++i) pairs[static_cast<size_t>(i)] = {histogram[static_cast<size_t>(i)], i};
  SortPairs(pairs, 0, Count - 1);
  bool same = true;
  for (int i = 0; i < Count; ++i) same = same && pairs[static_cast<size_t>(i)].second == i;
  if (same) return true;
  // Starts as the identity, so that pixel bytes at or beyond Count keep their value.
  std::array<Byte, 256> map{};
  for (int i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = static_cast<Byte>(i);
  // Turns the sorted order into old index to new index. Counts {2, 9, 0} sort to old indices 1, 0,
  // 2, so map[1] = 0, map[0] = 1 and map[2] = 2.
  for (int pos = 0; pos < Count; ++pos)
    map[static_cast<size_t>(pairs[static_cast<size_t>(pos)].second)] = static_cast<Byte>(pos);
  // Pixels and entries must go through the same map, or the frames would change colour.
  MapImages(map);
  std::vector<TGIFColor> sorted(Entries.size());
  for (int i = 0; i < Count; ++i) sorted[map[static_cast<size_t>(i)]] = Entries[static_cast<size_t>(i)];
  Entries = std::move(sorted);
  // Counts now descend, so the first zero starts the tail of colours no pixel uses, and the table
  // is cut there. In the example above Count drops from 3 to 2.
  for (int pos = 0; pos < Count; ++pos)
    if (pairs[static_cast<size_t>(pos)].first == 0) {
      Count = pos;
      break;
    }
  ColorsChanged();
  return true;
}

void TGIFGlobalColorMap::Warn(int severity, std::string_view message) {
  if (OwnerHeader && OwnerHeader->Picture)
    OwnerHeader->Picture->ReportWarning(this, severity, AnsiString(message));
}

void TGIFGlobalColorMap::BuildHistogram(std::span<Cardinal, 256> histogram) {
  TGIFPictureCore* picture = OwnerHeader->Picture;
  for (int i = 0; picture && i < picture->Frames->Count(); ++i) {
    TGIFSubImage* frame = picture->Frames->Frame(i);
    // Frames that draw with another table say nothing about this one. MapImages must pick the same
    // frames as this loop.
    if (frame->EffectiveColorTable() != this) continue;
    for (Byte p : frame->PixelData) ++histogram[p];
  }
}

void TGIFGlobalColorMap::MapImages(std::span<const Byte, 256> map) {
  TGIFPictureCore* picture = OwnerHeader->Picture;
  for (int i = 0; picture && i < picture->Frames->Count(); ++i) {
    TGIFSubImage* frame = picture->Frames->Frame(i);
    if (frame->EffectiveColorTable() == this) frame->MapPixels(map);
  }
}

bool TGIFGlobalColorMap::SortColors() {
  TGIFPictureCore* picture = OwnerHeader->Picture;
  // Without frames every count would be zero, and SortByUse could then cut the table down to
  // nothing.
  return picture && picture->Frames->Count() > 0 && SortByUse();
}

void TGIFGlobalColorMap::ColorsChanged() {
  if (OwnerHeader && OwnerHeader->Picture) OwnerHeader->Picture->PaletteChanged();
}

void TGIFLocalColorMap::Warn(int severity, std::string_view message) {
  if (OwnerFrame && OwnerFrame->Picture)
    OwnerFrame->Picture->ReportWarning(this, severity, AnsiString(message));
}

void TGIFLocalColorMap::BuildHistogram(std::span<Cardinal, 256> histogram) {
  for (Byte p : OwnerFrame->PixelData) ++histogram[p];
}

void TGIFLocalColorMap::MapImages(std::span<const Byte, 256> map) { OwnerFrame->MapPixels(map); }

void TGIFLocalColorMap::ColorsChanged() {
  if (OwnerFrame) OwnerFrame->DropPaletteCache();
}

}  // namespace tk
