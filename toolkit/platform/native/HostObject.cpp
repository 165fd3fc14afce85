// The handle table of the host build's kernel objects.
#include "toolkit/platform/native/HostObject.h"

#include <mutex>
#include <unordered_map>

#include "toolkit/platform/System.h"
#include "toolkit/platform/native/HostError.h"

namespace tk::platform::host {

namespace {

struct HandleTable {
  std::mutex Lock;
  std::unordered_map<THandle, std::shared_ptr<HostObject>> Objects;
  THandle Last = 0;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

THandle AddObject(std::shared_ptr<HostObject> object) {
  HandleTable& table = Table();
  std::lock_guard lock(table.Lock);
  // Multiples of 4 like Win32's handles; a handle is not reused before the counter wraps.
  do {
    table.Last += 4;
  } while (table.Last == 0 || table.Last == InvalidHandle || table.Objects.count(table.Last));
  table.Objects.emplace(table.Last, std::move(object));
  return table.Last;
}

std::shared_ptr<HostObject> FindObject(THandle handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.Lock);
  auto it = table.Objects.find(handle);
  if (it != table.Objects.end()) return it->second;
  return nullptr;
}

bool RemoveObject(THandle handle) {
  std::shared_ptr<HostObject> object;  // released outside the lock: closing may take time
  HandleTable& table = Table();
  {
    std::lock_guard lock(table.Lock);
    auto it = table.Objects.find(handle);
    if (it == table.Objects.end()) return Fail(ErrorInvalidHandle);
    object = std::move(it->second);
    table.Objects.erase(it);
  }
  return true;
}

}  // namespace tk::platform::host

namespace tk::platform {

bool CloseHandle(THandle handle) { return host::RemoveObject(handle); }

}  // namespace tk::platform
