// Loaded modules: the program's own image, libraries loaded at run time and their exported routines.
#pragma once

#include "toolkit/platform/Handle.h"
#include "toolkit/rtl/Types.h"

namespace tk::platform {

// The module handle of the program's executable, which holds its resources.
THandle MainInstance();

// 0 on failure, with the last error set (ErrorModNotFound when there is no such library).
THandle LoadLibrary(const AnsiString& name);
THandle LoadLibrary(const WideString& name);
// Nil when the module exports no such routine (last error ErrorProcNotFound).
void* GetProcAddress(THandle module, const char* name);
bool FreeLibrary(THandle module);

// Full path of a loaded module; module 0 is the executable. Empty on failure.
AnsiString ModuleFileName(THandle module);
WideString WideModuleFileName(THandle module);

}  // namespace tk::platform
