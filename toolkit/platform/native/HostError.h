// The host build's last error: failures of the host's calls (errno) reported in Win32's error codes.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk::platform::host {

// The Win32 code closest to a host errno value.
Cardinal ErrorCodeOf(int err);
// Sets the last error from errno (or `err`) and returns false, for `return FailWithErrno();`.
bool FailWithErrno(int err);
bool FailWithErrno();
// As FailWithErrno for a call on `hostPath`; a missing file whose folder is missing as well gives
// ErrorPathNotFound, as Windows reports it.
bool FailWithErrnoForPath(std::string_view hostPath);
// Sets the last error to `code` and returns false.
bool Fail(Cardinal code);

}  // namespace tk::platform::host
