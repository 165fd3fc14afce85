// The program's arguments, and splitting a command line into arguments by the rules they follow.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// Arguments are separated by blanks and control characters; double quotes group blanks into an argument
// and are removed ('"a b"c' is one argument 'a bc'); an empty pair of quotes between arguments is skipped.
std::vector<AnsiString> SplitCommandLine(std::string_view line);
std::vector<WideString> SplitCommandLine(std::u16string_view line);

// The program's command line split into arguments; element 0 is the program as it was started (callers
// that want its full path use ModuleFileName(0)).
std::vector<AnsiString> CommandLineArgs();
std::vector<WideString> WideCommandLineArgs();

}  // namespace tk
