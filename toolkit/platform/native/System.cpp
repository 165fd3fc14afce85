// Host implementation of the platform's system services.
#include "toolkit/platform/System.h"

#include <cerrno>
#include <cstring>
namespace tk::platform {
Cardinal GetLastError() { return static_cast<Cardinal>(errno); }
AnsiString SysErrorMessage(Cardinal code) { return std::strerror(static_cast<int>(code)); }
}  // namespace tk::platform
