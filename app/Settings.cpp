// The program's settings record.
#include "app/Settings.h"

namespace tk {

TParams AppParams;
AnsiString IniPath;

}  // namespace tk
