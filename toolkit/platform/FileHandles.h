// Files by handle for the file streams: create, open with an access and sharing mode, read, write, seek,
// set the end, close. ANSI and wide names.
#pragma once

#include <cstdint>

#include "toolkit/rtl/Types.h"

namespace tk::platform {

// A Win32 file HANDLE, or a descriptor on the host, as a pointer-sized number.
using TFileHandle = std::uintptr_t;
// What a failed create or open returns.
constexpr TFileHandle InvalidFileHandle = ~TFileHandle(0);

// Creates a file, or truncates an existing one, for reading and writing; not shared while it is open.
TFileHandle FileCreate(const AnsiString& name);
TFileHandle FileCreate(const WideString& name);
// Opens an existing file. `mode`: access in bits 0-1 (0 read, 1 write, 2 both) and sharing in bits 4-7
// (0 and 1 none, 2 others may read, 3 others may write, 4 others may do both); other bits are ignored.
// Access 3 or sharing above 4 fails with the invalid-parameter error. The host has no sharing modes and
// ignores them.
TFileHandle FileOpen(const AnsiString& name, Cardinal mode);
TFileHandle FileOpen(const WideString& name, Cardinal mode);

// The number of bytes moved, or -1 on failure. Negative counts fail.
Longint FileRead(TFileHandle file, void* buffer, Longint count);
Longint FileWrite(TFileHandle file, const void* buffer, Longint count);
// Origin 0 the beginning, 1 the current position, 2 the end. The new position, or -1 on failure.
Int64 FileSeek(TFileHandle file, Int64 offset, int origin);
// Cuts or extends the file at the current position.
bool FileSetEnd(TFileHandle file);
void FileClose(TFileHandle file);

// Failures set the platform's last error (GetLastError in System.h).

}  // namespace tk::platform
