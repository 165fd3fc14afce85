// TItemObjects: the objects a list keeps in its window's item data, counted, so that what the window gives
// back is taken only when the list put it there.
//
//   FObjects.In(Window()).Placed(obj);                      // after the window took it
//   return FObjects.In(Window()).Accept(data);              // what the window gave back, or nil
#pragma once

#include <unordered_map>

#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TObject;

// Anyone may set an item's data, another process among them, with any number; the list would call through
// it as its object. A lookup of the number among the objects the list put into its window and has not
// taken out since tells them apart, without reading anything behind it.
class TItemObjects {
 public:
  // The objects of `window`'s items: a new window of the list starts with none.
  TItemObjects& In(HWND window);
  void Placed(TObject* object);
  void Removed(LRESULT data);
  void Clear() { FCounts.clear(); }
  TObject* Accept(LRESULT data) const;

 private:
  HWND FWindow = nullptr;
  std::unordered_map<LRESULT, int> FCounts;  // by item data: how many items hold it
};

}  // namespace tk
