// Files by handle with an open-mode word, the routines the file streams stand on: create, open, read,
// write, seek, set the end, close. ANSI and wide names.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk {

// Creates a file, or truncates an existing one, for reading and writing; not shared while it is open.
// platform::InvalidHandle on failure.
platform::THandle FileCreate(const AnsiString& name);
platform::THandle FileCreate(const WideString& name);
// Opens an existing file. `mode`: access in bits 0-1 (0 read, 1 write, 2 both) and sharing in bits 4-7
// (0 and 1 none, 2 others may read, 3 others may write, 4 others may do both); other bits are ignored.
// Access 3 or sharing above 4 fails with the invalid-parameter error. The host has no sharing modes and
// ignores them. platform::InvalidHandle on failure.
platform::THandle FileOpen(const AnsiString& name, Cardinal mode);
platform::THandle FileOpen(const WideString& name, Cardinal mode);

// The number of bytes moved, or -1 on failure. Negative counts fail.
Longint FileRead(platform::THandle file, void* buffer, Longint count);
Longint FileWrite(platform::THandle file, const void* buffer, Longint count);
// Origin 0 the beginning, 1 the current position, 2 the end. The new position, or -1 on failure.
Int64 FileSeek(platform::THandle file, Int64 offset, int origin);
// Cuts or extends the file at the current position.
bool FileSetEnd(platform::THandle file);
void FileClose(platform::THandle file);

// Failures set the platform's last error (platform::GetLastError).

}  // namespace tk
