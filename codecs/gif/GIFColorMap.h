// TGIFColorMap: a GIF colour table of at most 256 entries, as the global table of the logical screen
// (TGIFGlobalColorMap) or the local table of one frame (TGIFLocalColorMap).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "codecs/gif/GIFTypes.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TStream;
class TGIFHeader;
class TGIFSubImage;

struct TGIFColor {
  Byte Red = 0;
  Byte Green = 0;
  Byte Blue = 0;
  friend bool operator==(const TGIFColor&, const TGIFColor&) = default;
};

// A colour value as the toolkit keeps it: red in the low byte, then green, then blue.
inline Cardinal GIFColorValue(const TGIFColor& c) {
  return c.Red | (c.Green << 8) | (Cardinal{c.Blue} << 16);
}
inline TGIFColor GIFColorOf(Cardinal value) { return {Byte(value), Byte(value >> 8), Byte(value >> 16)}; }

class TGIFColorMap : public TPersistent {
  TK_CLASS(TGIFColorMap)

  TGIFColorMap() = default;

  void Assign(TPersistent* source) override;
  virtual void Warn(int severity, std::string_view message) = 0;
  // Counts the pixels of every frame that uses this map into histogram[index].
  virtual void BuildHistogram(std::span<Cardinal, 256> histogram) = 0;
  // Replaces every pixel byte p of the covered frames (and their transparent indices) by map[p].
  virtual void MapImages(std::span<const Byte, 256> map) = 0;
  virtual bool SortColors() = 0;
  virtual void ColorsChanged() = 0;

  void Clear();
  void Reserve(int n);
  int Add(Cardinal color);
  int IndexOf(Cardinal color) const;
  int AddIfMissing(Cardinal color);
  void Delete(int index);
  Cardinal ColorAt(int index);
  const TGIFColor& Entry(int index) const { return Entries[static_cast<size_t>(index)]; }
  int IndexBits() const;
  void LoadFromStream(TStream* stream, int n);
  void SaveToStream(TStream* stream) const;
  // From DIB colour-table entries (blue, green, red, reserved).
  void LoadFromDIBTable(const Byte* table, int n);
  bool SortByUse();

  std::vector<TGIFColor> Entries;  // Capacity() entries allocated, Count in use
  int Count = 0;
  bool Sorted = false;
  int Capacity() const { return static_cast<int>(Entries.size()); }
};

class TGIFGlobalColorMap : public TGIFColorMap {
  TK_CLASS(TGIFGlobalColorMap)

  explicit TGIFGlobalColorMap(TGIFHeader* owner) : OwnerHeader(owner) {}
  void Warn(int severity, std::string_view message) override;
  void BuildHistogram(std::span<Cardinal, 256> histogram) override;
  void MapImages(std::span<const Byte, 256> map) override;
  bool SortColors() override;
  void ColorsChanged() override;

  TGIFHeader* OwnerHeader;  // borrowed: the header owns this map
};

class TGIFLocalColorMap : public TGIFColorMap {
  TK_CLASS(TGIFLocalColorMap)

  explicit TGIFLocalColorMap(TGIFSubImage* owner) : OwnerFrame(owner) {}
  void Warn(int severity, std::string_view message) override;
  void BuildHistogram(std::span<Cardinal, 256> histogram) override;
  void MapImages(std::span<const Byte, 256> map) override;
  bool SortColors() override { return SortByUse(); }
  void ColorsChanged() override;

  TGIFSubImage* OwnerFrame;  // borrowed: the frame owns this map
};

}  // namespace tk
