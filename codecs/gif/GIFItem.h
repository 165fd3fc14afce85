// TGIFItem and TGIFList: the elements of a GIF file's object tree that are read and written as blocks.
#pragma once

#include <string_view>
#include <vector>

#include "codecs/gif/GIFTypes.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TStream;
class TGIFPictureCore;

class TGIFItem : public TPersistent {
  TK_CLASS(TGIFItem)

  // `picture` is borrowed: the picture owns the tree this item belongs to.
  explicit TGIFItem(TGIFPictureCore* picture) : Picture(picture) {}

  // The lowest version able to hold the element.
  virtual TGIFVersion RequiredVersion() const { return vn87a; }
  // Reports through the picture's warning event, with this item as sender.
  virtual void Warn(int severity, std::string_view message);
  virtual void SaveToStream(TStream* stream) = 0;
  virtual void LoadFromStream(TStream* stream) = 0;
  void SaveToFile(const AnsiString& fileName);
  void LoadFromFile(const AnsiString& fileName);

  TGIFPictureCore* Picture;
};

// An ordered list that owns its items.
class TGIFList : public TPersistent {
  TK_CLASS(TGIFList)

  explicit TGIFList(TGIFPictureCore* picture) : Picture(picture) {}
  TGIFList(const TGIFList&) = delete;
  TGIFList& operator=(const TGIFList&) = delete;
  ~TGIFList() override { Clear(); }

  virtual void Warn(int severity, std::string_view message);
  virtual void SaveToStream(TStream* stream);

  int Count() const { return static_cast<int>(FItems.size()); }
  TGIFItem* ItemList(int index) const { return FItems.at(static_cast<size_t>(index)); }
  int Add(TGIFItem* item);
  void Insert(int index, TGIFItem* item);
  // Removes and frees the item.
  void Delete(int index);
  // Removes without freeing; returns the former index, or -1.
  int Remove(TGIFItem* item);
  int IndexOf(const TGIFItem* item) const;
  void Clear();

  TGIFPictureCore* Picture;  // borrowed

 private:
  std::vector<TGIFItem*> FItems;
};

}  // namespace tk
