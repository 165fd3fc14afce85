// The counted objects of a list window's item data.
#include "toolkit/controls/ItemObjects.h"

namespace tk {

// Counts, for one window at a time, how many items hold each object, so an object placed twice is
// still accepted after one removal. Asking for another window drops the counts.
TItemObjects& TItemObjects::In(HWND window) {
  if (window != FWindow) {
    FWindow = window;
    FCounts.clear();
  }
  return *this;
}

void TItemObjects::Placed(TObject* object) {
  if (object) ++FCounts[reinterpret_cast<LRESULT>(object)];
}

void TItemObjects::Removed(LRESULT data) {
  const auto found = FCounts.find(data);
  if (found != FCounts.end() && --found->second == 0) FCounts.erase(found);
}

TObject* TItemObjects::Accept(LRESULT data) const {
  return FCounts.count(data) ? reinterpret_cast<TObject*>(data) : nullptr;
}

}  // namespace tk
