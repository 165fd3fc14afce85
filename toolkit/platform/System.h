// The platform interface: the operating-system services the portable code needs, implemented over Win32
// (platform/win32) and natively for the host build (platform/native). This header holds the system's
// error codes and texts, the error mode and the computer name; the other services have headers of their
// own beside it.
#pragma once

#include "toolkit/base/Types.h"

namespace tk::platform {

// Error codes with the values Win32 gives them. The host build reports its failures in these codes too,
// so that callers and tests see the same numbers in both builds.
constexpr Cardinal ErrorSuccess = 0;
constexpr Cardinal ErrorFileNotFound = 2;
constexpr Cardinal ErrorPathNotFound = 3;
constexpr Cardinal ErrorTooManyOpenFiles = 4;
constexpr Cardinal ErrorAccessDenied = 5;
constexpr Cardinal ErrorInvalidHandle = 6;
constexpr Cardinal ErrorNotEnoughMemory = 8;
constexpr Cardinal ErrorNoMoreFiles = 18;
constexpr Cardinal ErrorGenFailure = 31;
constexpr Cardinal ErrorSharingViolation = 32;
constexpr Cardinal ErrorFileExists = 80;
constexpr Cardinal ErrorInvalidParameter = 87;
constexpr Cardinal ErrorDiskFull = 112;
constexpr Cardinal ErrorModNotFound = 126;
constexpr Cardinal ErrorProcNotFound = 127;
constexpr Cardinal ErrorDirNotEmpty = 145;
constexpr Cardinal ErrorAlreadyExists = 183;
constexpr Cardinal ErrorFilenameExcedRange = 206;

// The calling thread's last error code of the platform.
Cardinal GetLastError();
void SetLastError(Cardinal code);
// The platform's text for an error code, in the user's default language, without a trailing line break;
// empty when the system has no text for the code.
AnsiString SysErrorMessage(Cardinal code);

// Error-mode bits: no critical-error dialog, no dialog when a file cannot be opened.
constexpr Cardinal SemFailCriticalErrors = 0x0001;
constexpr Cardinal SemNoOpenFileErrorBox = 0x8000;
// Sets the process's error mode and returns the previous one.
Cardinal SetErrorMode(Cardinal mode);

// The NetBIOS name of this computer (at most 15 characters), empty when it cannot be read.
AnsiString ComputerName();

}  // namespace tk::platform
