// Libraries loaded at run time, their exported routines and the files of loaded modules. (The program's
// own module is MainModule in Resources.h; HInstance in rtl/ResourceModule.h.)
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk::platform {

// 0 on failure, with the last error set (ErrorModNotFound when there is no such library).
THandle LoadLibrary(const AnsiString& name);
THandle LoadLibrary(const WideString& name);
// Nil when the module exports no such routine (last error ErrorProcNotFound).
void* GetProcAddress(THandle module, const char* name);
bool FreeLibrary(THandle module);

// Full path of a loaded module; module 0 (or MainModule) is the executable. Empty on failure.
AnsiString ModuleFileName(THandle module);
WideString WideModuleFileName(THandle module);

}  // namespace tk::platform
