// TWindowOwners: the window-to-owner map.
#include "toolkit/controls/WindowOwners.h"

namespace tk {

// Maps window handles to their owners under one lock: setting a window again replaces its owner,
// and looking up an unknown one gives nullptr.
void TWindowOwners::Set(HWND wnd, void* owner) {
  std::lock_guard lock(FLock);
  FOwners[wnd] = owner;
}

void* TWindowOwners::Get(HWND wnd) const {
  std::lock_guard lock(FLock);
  const auto found = FOwners.find(wnd);
  return found == FOwners.end() ? nullptr : found->second;
}

void TWindowOwners::Remove(HWND wnd) {
  std::lock_guard lock(FLock);
  FOwners.erase(wnd);
}

}  // namespace tk
