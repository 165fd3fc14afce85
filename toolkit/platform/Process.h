// The running process: its threads' identities, its command line and its temporary folder.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"

namespace tk::platform {

Cardinal GetCurrentThreadId();
// The thread that started the program.
Cardinal MainThreadId();

// The program's command line split into arguments; element 0 is the program as it was started (callers
// that want its full path use ModuleFileName(0)).
std::vector<AnsiString> CommandLineArgs();
std::vector<WideString> WideCommandLineArgs();

// The folder for temporary files, with a trailing path delimiter.
AnsiString TempPath();
WideString WideTempPath();

}  // namespace tk::platform
