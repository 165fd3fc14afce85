// Modules as holders of resources: the program's own (HInstance) and files loaded for their resources.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Resources.h"

namespace tk {

using platform::HModule;
using platform::TResName;
using platform::TWideResName;

using platform::rtBitmap;
using platform::rtCursor;
using platform::rtDialog;
using platform::rtFont;
using platform::rtGroupCursor;
using platform::rtGroupIcon;
using platform::rtIcon;
using platform::rtManifest;
using platform::rtMenu;
using platform::rtRCData;
using platform::rtString;
using platform::rtVersion;

// The module handle of the program's executable.
HModule HInstance();

// A file (usually a library) mapped for its resources only; none of its code runs. Unmapped when the
// object goes. A file that cannot be loaded raises EOSError.
class TResourceModule {
 public:
  explicit TResourceModule(const WideString& fileName);
  ~TResourceModule();
  TResourceModule(const TResourceModule&) = delete;
  TResourceModule& operator=(const TResourceModule&) = delete;

  HModule Handle() const { return handle_; }

 private:
  HModule handle_;
};

}  // namespace tk
