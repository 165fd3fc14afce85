// The running process: its threads' identities, its command line and its temporary folder.
#pragma once

#include <variant>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk::platform {

Cardinal GetCurrentThreadId();
// The thread that started the program.
Cardinal MainThreadId();

// The program's command line as the system keeps it. Windows keeps one line, which the RTL splits into
// arguments by the program's rules (rtl/CommandLine.h); the host keeps the arguments apart. Either way
// the first argument is the program as it was started.
template <class String>
using TCommandLine = std::variant<String, std::vector<String>>;
TCommandLine<AnsiString> CommandLine();
TCommandLine<WideString> WideCommandLine();

// The folder for temporary files, with a trailing path delimiter.
AnsiString TempPath();
WideString WideTempPath();

}  // namespace tk::platform
