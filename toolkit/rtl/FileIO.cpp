// Files by handle with an open-mode word, over the platform's CreateFile family.
#include "toolkit/rtl/FileIO.h"

#include <iterator>

#include "toolkit/platform/FileSystem.h"
#include "toolkit/platform/System.h"

namespace tk {

namespace {

using platform::THandle;

// Sets the invalid-parameter error and returns false.
bool InvalidParameter() {
  platform::SetLastError(platform::ErrorInvalidParameter);
  return false;
}

// CreateFile's access and sharing for an open mode; false for an access or sharing value out of the
// tables.
bool OpenArguments(Cardinal mode, Cardinal& access, Cardinal& share) {
  using namespace platform;
  static constexpr Cardinal accessOf[] = {GenericRead, GenericWrite, GenericRead | GenericWrite};
  static constexpr Cardinal shareOf[] = {0, 0, FileShareRead, FileShareWrite, FileShareRead | FileShareWrite};
  const Cardinal a = mode & 3, s = (mode & 0xF0) >> 4;
  if (a >= std::size(accessOf) || s >= std::size(shareOf)) return InvalidParameter();
  access = accessOf[a];
  share = shareOf[s];
  return true;
}

template <class String>
THandle CreateOrTruncate(const String& name) {
  return platform::CreateFile(name, platform::GenericRead | platform::GenericWrite, 0,
                              platform::CreateAlways);
}

template <class String>
THandle Open(const String& name, Cardinal mode) {
  Cardinal access, share;
  if (!OpenArguments(mode, access, share)) return platform::InvalidHandle;
  return platform::CreateFile(name, access, share, platform::OpenExisting);
}

// Runs a read or write of `count` bytes: the number moved, or -1 on failure (a negative count fails).
template <class Call>
Longint Transfer(Longint count, Call call) {
  if (count < 0) {
    InvalidParameter();
    return -1;
  }
  Cardinal done = 0;
  if (!call(static_cast<Cardinal>(count), done)) return -1;
  return static_cast<Longint>(done);
}

}  // namespace

THandle FileCreate(const AnsiString& name) { return CreateOrTruncate(name); }
THandle FileCreate(const WideString& name) { return CreateOrTruncate(name); }
THandle FileOpen(const AnsiString& name, Cardinal mode) { return Open(name, mode); }
THandle FileOpen(const WideString& name, Cardinal mode) { return Open(name, mode); }

Longint FileRead(THandle file, void* buffer, Longint count) {
  return Transfer(count,
                  [&](Cardinal n, Cardinal& done) { return platform::ReadFile(file, buffer, n, done); });
}

Longint FileWrite(THandle file, const void* buffer, Longint count) {
  return Transfer(count,
                  [&](Cardinal n, Cardinal& done) { return platform::WriteFile(file, buffer, n, done); });
}

Int64 FileSeek(THandle file, Int64 offset, int origin) {
  Int64 position;
  if (!platform::SetFilePointerEx(file, offset, static_cast<Cardinal>(origin), position)) return -1;
  return position;
}

bool FileSetEnd(THandle file) { return platform::SetEndOfFile(file); }

void FileClose(THandle file) { platform::CloseHandle(file); }

}  // namespace tk
