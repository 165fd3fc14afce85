// Win32 implementation of files by handle: CreateFileA/W, ReadFile, WriteFile, SetFilePointerEx.
#include "toolkit/platform/FileHandles.h"

#include <iterator>

#include "toolkit/platform/win32/Win32.h"

namespace tk::platform {

namespace {

// Opens, reads, writes, seeks, resizes and closes files through Win32 handles. An open mode is
// first split into access and share flags; the handle then serves the other calls, which share its
// one file position, until FileClose ends its use. Failures come back as InvalidFileHandle, -1 or
// false, with the reason left in the thread's last error. Equal character sizes let wide names be
// cast instead of converted.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

HANDLE ToHandle(TFileHandle file) { return reinterpret_cast<HANDLE>(file); }
TFileHandle FromHandle(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? InvalidFileHandle : reinterpret_cast<TFileHandle>(h);
}

// CreateFile's desired access and share mode for an open mode; false for an access or sharing value out
// of the tables. Bits outside the two fields are ignored.
bool OpenArguments(Cardinal mode, DWORD& access, DWORD& share) {
  static constexpr DWORD accessOf[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  // Entries 0 and 1 both deny all sharing.
  static constexpr DWORD shareOf[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE};
  // Mode 0x42 gives a = 2 and s = 4: read and write access, with others allowed both. Access 3 and
  // share values from 5 up fall outside the tables and are refused.
  const Cardinal a = mode & 3, s = (mode & 0xF0) >> 4;
  if (a >= std::size(accessOf) || s >= std::size(shareOf)) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  access = accessOf[a];
  share = shareOf[s];
  return true;
}

LPCWSTR Wide(const WideString& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

}  // namespace

// An existing file is emptied, and nobody else can open the file while the handle is open.
TFileHandle FileCreate(const AnsiString& name) {
  return FromHandle(::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

TFileHandle FileCreate(const WideString& name) {
  return FromHandle(::CreateFileW(Wide(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

TFileHandle FileOpen(const AnsiString& name, Cardinal mode) {
  DWORD access, share;
  if (!OpenArguments(mode, access, share)) return InvalidFileHandle;
  return FromHandle(
      ::CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TFileHandle FileOpen(const WideString& name, Cardinal mode) {
  DWORD access, share;
  if (!OpenArguments(mode, access, share)) return InvalidFileHandle;
  return FromHandle(
      ::CreateFileW(Wide(name), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

Longint FileRead(TFileHandle file, void* buffer, Longint count) {
  DWORD done = 0;
  // Checked before the cast, which would turn -1 into a request for 4294967295 bytes.
  if (count < 0) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!::ReadFile(ToHandle(file), buffer, static_cast<DWORD>(count), &done, nullptr)) return -1;
  // At the end of a file the read succeeds with 0 bytes, so 0 is not an error.
  return static_cast<Longint>(done);
}

Longint FileWrite(TFileHandle file, const void* buffer, Longint count) {
  DWORD done = 0;
  if (count < 0) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!::WriteFile(ToHandle(file), buffer, static_cast<DWORD>(count), &done, nullptr)) return -1;
  return static_cast<Longint>(done);
}

// The origin is passed on as Win32's own value: 0 from the start, 1 from the current position, 2
// from the end.
Int64 FileSeek(TFileHandle file, Int64 offset, int origin) {
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!::SetFilePointerEx(ToHandle(file), distance, &position, static_cast<DWORD>(origin))) return -1;
  return position.QuadPart;
}

// The file is cut or extended at the current position, so seek there first.
bool FileSetEnd(TFileHandle file) { return ::SetEndOfFile(ToHandle(file)) != FALSE; }

void FileClose(TFileHandle file) { ::CloseHandle(ToHandle(file)); }

}  // namespace tk::platform
