// Win32 implementation of closing kernel handles.
#include "toolkit/platform/Handle.h"

#include "toolkit/platform/win32/Interop.h"

namespace tk::platform {

bool CloseHandle(THandle handle) { return ::CloseHandle(win32::ToHandle(handle)) != FALSE; }

}  // namespace tk::platform
