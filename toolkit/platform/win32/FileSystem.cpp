// Win32 implementation of the file system services: the ...A calls for 8-bit names, the ...W calls for
// wide names.
#include "toolkit/platform/FileSystem.h"

#include "toolkit/platform/TextServices.h"
#include "toolkit/platform/win32/Interop.h"

namespace tk::platform {

namespace {

using win32::FromHandle;
using win32::ToHandle;
using win32::WideArg;

// Does file system work by name and by open handle, with 8-bit and wide overloads that mostly call
// the matching Win32 variant. Attribute queries and searches pass their records through one
// template, so both yield the same TFileInfo. A search goes from FindFirstFile through
// FindNextFile to FindClose on one handle. Full paths and name comparison of 8-bit names are
// converted and handed to the wide overloads.
Int64 Join(DWORD high, DWORD low) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 bits is undefined.
  // High 1 and low 2 give 4294967298.
  return static_cast<Int64>((static_cast<std::uint64_t>(high) << 32) | low);
}

// WIN32_FILE_ATTRIBUTE_DATA and both WIN32_FIND_DATA records name these fields alike.
template <class Data>
TFileInfo InfoOf(const Data& d) {
  return {d.dwFileAttributes, Join(d.nFileSizeHigh, d.nFileSizeLow),
          Join(d.ftLastWriteTime.dwHighDateTime, d.ftLastWriteTime.dwLowDateTime)};
}

void Fill(const WIN32_FIND_DATAA& d, TFindData& data) {
  data.Info = InfoOf(d);
  data.Name = d.cFileName;
}

void Fill(const WIN32_FIND_DATAW& d, TWideFindData& data) {
  data.Info = InfoOf(d);
  data.Name = win32::ToWide(d.cFileName);
}

}  // namespace

// A failure comes back as INVALID_FILE_ATTRIBUTES, which has every bit set. Compare with it before
// testing single bits, or a missing file looks like a directory.
Cardinal FileGetAttributes(const AnsiString& name) { return GetFileAttributesA(name.c_str()); }
Cardinal FileGetAttributes(const WideString& name) { return GetFileAttributesW(WideArg(name)); }
bool FileSetAttributes(const AnsiString& name, Cardinal attributes) {
  return SetFileAttributesA(name.c_str(), attributes) != FALSE;
}
bool FileSetAttributes(const WideString& name, Cardinal attributes) {
  return SetFileAttributesW(WideArg(name), attributes) != FALSE;
}

bool FileGetInfo(const AnsiString& name, TFileInfo& info) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // On failure info keeps what the caller had in it.
  if (!GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) return false;
  info = InfoOf(data);
  return true;
}

bool FileGetInfo(const WideString& name, TFileInfo& info) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WideArg(name), GetFileExInfoStandard, &data)) return false;
  info = InfoOf(data);
  return true;
}

bool FileDelete(const AnsiString& name) { return DeleteFileA(name.c_str()) != FALSE; }
bool FileDelete(const WideString& name) { return DeleteFileW(WideArg(name)) != FALSE; }
bool DirectoryCreate(const AnsiString& name) { return CreateDirectoryA(name.c_str(), nullptr) != FALSE; }
bool DirectoryCreate(const WideString& name) { return CreateDirectoryW(WideArg(name), nullptr) != FALSE; }
// Win32 removes only an empty directory.
bool DirectoryRemove(const AnsiString& name) { return RemoveDirectoryA(name.c_str()) != FALSE; }
bool DirectoryRemove(const WideString& name) { return RemoveDirectoryW(WideArg(name)) != FALSE; }

bool SameFileName(const AnsiString& a, const AnsiString& b) {
  return SameFileName(MultiByteToWide(a), MultiByteToWide(b));
}

bool SameFileName(const WideString& a, const WideString& b) {
  // Compares the names as text, without regard to case or locale rules, and resolves no paths:
  // "a.txt" and ".\a.txt" differ. A failed call returns 0, which is not CSTR_EQUAL, and so counts
  // as different.
  return CompareStringOrdinal(WideArg(a), static_cast<int>(a.size()), WideArg(b), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

THandle FindFirstFile(const AnsiString& pattern, TFindData& data) {
  WIN32_FIND_DATAA d;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &d);
  if (search != INVALID_HANDLE_VALUE) Fill(d, data);
  // This conversion is a plain cast, so a failed search yields INVALID_HANDLE_VALUE and not zero.
  // The record is filled only on success.
  return FromHandle(search);
}

THandle FindFirstFile(const WideString& pattern, TWideFindData& data) {
  WIN32_FIND_DATAW d;
  const HANDLE search = FindFirstFileW(WideArg(pattern), &d);
  if (search != INVALID_HANDLE_VALUE) Fill(d, data);
  return FromHandle(search);
}

bool FindNextFile(THandle search, TFindData& data) {
  WIN32_FIND_DATAA d;
  // False means either the end of the search or an error; the last error is ERROR_NO_MORE_FILES at
  // the end.
  if (!FindNextFileA(ToHandle(search), &d)) return false;
  Fill(d, data);
  return true;
}

bool FindNextFile(THandle search, TWideFindData& data) {
  WIN32_FIND_DATAW d;
  if (!FindNextFileW(ToHandle(search), &d)) return false;
  Fill(d, data);
  return true;
}

// Search handles need this call; CloseHandle is not meant for them.
bool FindClose(THandle search) { return ::FindClose(ToHandle(search)) != FALSE; }

THandle CreateFile(const AnsiString& name, Cardinal access, Cardinal share, Cardinal disposition) {
  return FromHandle(
      CreateFileA(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

THandle CreateFile(const WideString& name, Cardinal access, Cardinal share, Cardinal disposition) {
  return FromHandle(
      CreateFileW(WideArg(name), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

namespace {
// Asks for the size first, then fills; grows and asks again while the name's path changes under it.
template <class String, class Call>
String FullPathOf(Call call) {
  String path;
  // A call with too small a buffer returns the size needed including the closing zero; a
  // successful one returns the length without it. For an 8-character path the first call gives 9,
  // the second gives 8, and 8 < 9 ends the loop.
  DWORD size = call(0, nullptr);
  while (size != 0) {
    path.assign(size, 0);
    const DWORD n = call(size, path.data());
    // A failure in the second call returns 0 and also lands here, giving an empty path.
    if (n < size) {
      path.resize(n);
      return path;
    }
    size = n;
  }
  return String();
}
}  // namespace

WideString GetFullPathName(const WideString& name) {
  return FullPathOf<WideString>([&](DWORD size, char16_t* buffer) {
    return ::GetFullPathNameW(WideArg(name), size, reinterpret_cast<wchar_t*>(buffer), nullptr);
  });
}

// Through the wide call: the ANSI one takes names of at most MAX_PATH characters.
AnsiString GetFullPathName(const AnsiString& name) {
  const WideString path = GetFullPathName(MultiByteToWide(name));
  // An empty path is the sign of failure and stays empty in the 8-bit form.
  return path.empty() ? AnsiString() : WideToMultiByte(path);
}

bool ReadFile(THandle file, void* buffer, Cardinal count, Cardinal& done) {
  DWORD n = 0;
  const bool ok = ::ReadFile(ToHandle(file), buffer, count, &n, nullptr) != FALSE;
  // Set on failure too, so the caller never sees an old count. A read that succeeds with 0 bytes
  // has met the end of the file.
  done = n;
  return ok;
}

bool WriteFile(THandle file, const void* buffer, Cardinal count, Cardinal& done) {
  DWORD n = 0;
  const bool ok = ::WriteFile(ToHandle(file), buffer, count, &n, nullptr) != FALSE;
  done = n;
  return ok;
}

bool SetFilePointerEx(THandle file, Int64 distance, Cardinal origin, Int64& position) {
  LARGE_INTEGER move, result;
  move.QuadPart = distance;
  // On failure position is left as it was.
  if (!::SetFilePointerEx(ToHandle(file), move, &result, origin)) return false;
  position = result.QuadPart;
  return true;
}

bool SetEndOfFile(THandle file) { return ::SetEndOfFile(ToHandle(file)) != FALSE; }

bool GetFileSizeEx(THandle file, Int64& size) {
  LARGE_INTEGER result;
  if (!::GetFileSizeEx(ToHandle(file), &result)) return false;
  size = result.QuadPart;
  return true;
}

}  // namespace tk::platform
