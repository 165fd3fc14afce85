// TWindowOwners: which object of this process a window belongs to, looked up on every message.
#pragma once

#include <mutex>
#include <unordered_map>

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// A map from windows to the objects that own them (a control, a combo box owning its edit and list).
// Kept in the process rather than as window properties: each property call is a request to the window
// system's server on some platforms, and every message of every window starts with the lookup. A window
// handle is unique in the system while the window lives, so a handle found here is one of ours.
class TWindowOwners {
 public:
  void Set(HWND wnd, void* owner);
  void* Get(HWND wnd) const;
  void Remove(HWND wnd);

 private:
  // Windows of worker threads are looked up too.
  mutable std::mutex FLock;
  std::unordered_map<HWND, void*> FOwners;
};

}  // namespace tk
