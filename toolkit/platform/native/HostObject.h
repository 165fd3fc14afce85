// The host build's kernel objects (files, events, searches) and the table that hands out their handles.
#pragma once

#include <memory>

#include "toolkit/platform/Handle.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/native/HostError.h"

namespace tk::platform::host {

class HostObject {
 public:
  virtual ~HostObject() = default;
};

// Registers an object and returns its new handle (never 0 or InvalidHandle).
THandle AddObject(std::shared_ptr<HostObject> object);
// The object of a handle, of class T; nil (with the last error ErrorInvalidHandle) for a handle that is
// not open or of another kind. A shared reference keeps the object alive while a call uses it, even when
// another thread closes the handle meanwhile.
std::shared_ptr<HostObject> FindObject(THandle handle);
template <class T>
std::shared_ptr<T> FindObjectOf(THandle handle) {
  auto object = std::dynamic_pointer_cast<T>(FindObject(handle));
  if (!object) Fail(ErrorInvalidHandle);
  return object;
}
// Removes a handle; false when it was not open.
bool RemoveObject(THandle handle);

}  // namespace tk::platform::host
