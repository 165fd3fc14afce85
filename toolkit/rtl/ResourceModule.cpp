// HInstance and TResourceModule.
#include "toolkit/rtl/ResourceModule.h"

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Looks up the program's module once and keeps the handle for later calls.
HModule HInstance() {
  static const HModule instance = platform::MainModule();
  return instance;
}

TResourceModule::TResourceModule(const WideString& fileName) : handle_(platform::LoadDataModule(fileName)) {
  // A raise here skips the destructor, so no null handle is freed.
  if (!handle_) RaiseLastOSError();
}

TResourceModule::~TResourceModule() { platform::FreeDataModule(handle_); }

}  // namespace tk
