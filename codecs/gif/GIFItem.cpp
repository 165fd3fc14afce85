// TGIFItem and TGIFList.
#include "codecs/gif/GIFItem.h"

#include <algorithm>

#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// Gives GIF elements file access and warnings on top of their stream methods, and keeps them in an
// owning list that saves its items in order.
TK_IMPLEMENT_CLASS(TGIFItem, TPersistent)
TK_IMPLEMENT_CLASS(TGIFList, TPersistent)

void TGIFItem::Warn(int severity, std::string_view message) {
  // Without a picture the warning is dropped.
  if (Picture) Picture->ReportWarning(this, severity, AnsiString(message));
}

void TGIFItem::SaveToFile(const AnsiString& fileName) {
  auto stream = Own(new TFileStream(fileName, fmCreate));
  SaveToStream(stream.get());
}

void TGIFItem::LoadFromFile(const AnsiString& fileName) {
  auto stream = Own(new TFileStream(fileName, fmOpenRead | fmShareDenyWrite));
  LoadFromStream(stream.get());
}

void TGIFList::Warn(int severity, std::string_view message) {
  if (Picture) Picture->ReportWarning(this, severity, AnsiString(message));
}

void TGIFList::SaveToStream(TStream* stream) {
  for (TGIFItem* item : FItems) item->SaveToStream(stream);
}

int TGIFList::Add(TGIFItem* item) {
  FItems.push_back(item);
  return Count() - 1;
}

void TGIFList::Insert(int index, TGIFItem* item) {
  // Out-of-range positions are clamped: with three items, -1 inserts at the front and 9 at the
  // end.
  FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), item);
}

void TGIFList::Delete(int index) {
  // ItemList throws on a bad index before anything changes, and the item leaves the list before it
  // is freed, so its destructor cannot find it there.
  TGIFItem* item = ItemList(index);
  FItems.erase(FItems.begin() + index);
  Free(item);
}

int TGIFList::Remove(TGIFItem* item) {
  const int index = IndexOf(item);
  if (index >= 0) FItems.erase(FItems.begin() + index);
  return index;
}

int TGIFList::IndexOf(const TGIFItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TGIFList::Clear() {
  while (!FItems.empty()) Delete(0);
}

}  // namespace tk
