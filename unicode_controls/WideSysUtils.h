// Wide file names and handles and the wide text of system errors, with the 8-bit path where the system
// lacks the wide calls.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk {

// The full path of a file name (relative names are taken from the current folder).
WideString WideExpandFileName(const WideString& fileName);
// Creates (or empties) a file for reading and writing, not shared; platform::InvalidHandle on failure.
platform::THandle WideFileCreate(const WideString& fileName);
// Opens an existing file; `mode` is a file-stream mode (access in bits 0-1, sharing in bits 4-7).
platform::THandle WideFileOpen(const WideString& fileName, Cardinal mode);

// The system's text for an error code, without surrounding blanks and line breaks; a code the system
// has no text for gives "Unspecified error (<code>) from system.".
WideString WideSysErrorMessage(Cardinal code);
// Returns a non-zero value unchanged; for 0 raises EOSError for the last system error.
template <class T>
T CheckSystemCall(T value);
[[noreturn]] void RaiseLastSystemCallError();

template <class T>
T CheckSystemCall(T value) {
  if (value == T{}) RaiseLastSystemCallError();
  return value;
}

}  // namespace tk
