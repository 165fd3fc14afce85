// The file system: attributes, files by handle, folders and searches, for 8-bit (ANSI) and wide names.
//
// Paths use Windows conventions in both builds: '\' separates folders ('/' is accepted as well). The host
// build translates at this interface: '\' becomes '/' on the way to the host's calls and '/' becomes '\'
// in the paths it reports (temporary folder, module names), ANSI names are code page 1252 and wide names
// UTF-16, both turned into the host's UTF-8. File sharing modes have no effect on the host. So the
// portable path routines and their tests behave the same on Windows and on the host.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk::platform {

// File attribute bits, with Win32's values.
constexpr Cardinal FileAttributeReadOnly = 0x01;
constexpr Cardinal FileAttributeHidden = 0x02;
constexpr Cardinal FileAttributeSystem = 0x04;
constexpr Cardinal FileAttributeDirectory = 0x10;
constexpr Cardinal FileAttributeArchive = 0x20;
constexpr Cardinal FileAttributeNormal = 0x80;
constexpr Cardinal InvalidFileAttributes = 0xFFFFFFFF;

// What a name's attributes and last write tell (Win32's file attribute data).
struct TFileInfo {
  Cardinal Attributes = 0;
  Int64 Size = 0;
  Int64 LastWriteTime = 0;  // 100-nanosecond intervals since 1601-01-01 UTC
};

// InvalidFileAttributes when the name does not exist.
Cardinal FileGetAttributes(const AnsiString& name);
Cardinal FileGetAttributes(const WideString& name);
bool FileSetAttributes(const AnsiString& name, Cardinal attributes);
bool FileSetAttributes(const WideString& name, Cardinal attributes);
bool FileGetInfo(const AnsiString& name, TFileInfo& info);
bool FileGetInfo(const WideString& name, TFileInfo& info);

// A read-only file is not deleted (ErrorAccessDenied), as on Windows.
bool FileDelete(const AnsiString& name);
bool FileDelete(const WideString& name);
bool DirectoryCreate(const AnsiString& name);
bool DirectoryCreate(const WideString& name);
// Only an empty folder is removed.
bool DirectoryRemove(const AnsiString& name);
bool DirectoryRemove(const WideString& name);

// True when both names denote the same file name: compared without regard to case, as the file system of
// Windows does.
bool SameFileName(const AnsiString& a, const AnsiString& b);
bool SameFileName(const WideString& a, const WideString& b);

// One entry of a folder search.
struct TFindData {
  TFileInfo Info;
  AnsiString Name;
};
struct TWideFindData {
  TFileInfo Info;
  WideString Name;
};

// Starts a search for the names matching `pattern` (a folder and a mask with the wildcards * and ?).
// Returns InvalidHandle with the last error ErrorFileNotFound (nothing matches) or ErrorPathNotFound
// (no such folder). The entries "." and ".." are reported like any other.
THandle FindFirstFile(const AnsiString& pattern, TFindData& data);
THandle FindFirstFile(const WideString& pattern, TWideFindData& data);
// False with the last error ErrorNoMoreFiles at the end.
bool FindNextFile(THandle search, TFindData& data);
bool FindNextFile(THandle search, TWideFindData& data);
bool FindClose(THandle search);

// Access, sharing and creation arguments of CreateFile, with Win32's values.
constexpr Cardinal GenericRead = 0x80000000;
constexpr Cardinal GenericWrite = 0x40000000;
constexpr Cardinal FileShareRead = 0x1;
constexpr Cardinal FileShareWrite = 0x2;
constexpr Cardinal FileShareDelete = 0x4;
constexpr Cardinal CreateNew = 1;
constexpr Cardinal CreateAlways = 2;
constexpr Cardinal OpenExisting = 3;
constexpr Cardinal OpenAlways = 4;
constexpr Cardinal TruncateExisting = 5;
// Origins of SetFilePointerEx.
constexpr Cardinal FileBegin = 0;
constexpr Cardinal FileCurrent = 1;
constexpr Cardinal FileEnd = 2;

// The full path of a name (GetFullPathName): a relative name is taken from the current folder, and "."
// and ".." parts are resolved; the file need not exist. Any length; empty on failure.
AnsiString GetFullPathName(const AnsiString& name);
WideString GetFullPathName(const WideString& name);

// Opens or creates a file; InvalidHandle on failure. Close with CloseHandle.
THandle CreateFile(const AnsiString& name, Cardinal access, Cardinal share, Cardinal disposition);
THandle CreateFile(const WideString& name, Cardinal access, Cardinal share, Cardinal disposition);
bool ReadFile(THandle file, void* buffer, Cardinal count, Cardinal& done);
bool WriteFile(THandle file, const void* buffer, Cardinal count, Cardinal& done);
bool SetFilePointerEx(THandle file, Int64 distance, Cardinal origin, Int64& position);
// Cuts or extends the file at the current position.
bool SetEndOfFile(THandle file);
bool GetFileSizeEx(THandle file, Int64& size);

}  // namespace tk::platform
