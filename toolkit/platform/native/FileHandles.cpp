// Host implementation of files by handle over POSIX descriptors. Names reach the host as UTF-8: ANSI
// names are code page 1252, wide names UTF-16; '\' separates folders as on Windows.
#include "toolkit/platform/FileHandles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "toolkit/platform/native/HostCodePage.h"

namespace tk::platform {

namespace {

// The host's path for a Windows-style name: UTF-8, '/' between folders.
std::string HostPath(std::u16string name) {
  for (char16_t& c : name) {
    if (c == u'\\') c = u'/';
  }
  return host::Utf16ToUtf8(name);
}
std::string HostPath(const AnsiString& name) { return HostPath(host::Cp1252ToUtf16(name)); }

// Sets the last error and returns -1, the failure value of the reads, writes and seeks.
int Fail(int err) {
  errno = err;
  return -1;
}

TFileHandle FailOpen(int err) {
  Fail(err);
  return InvalidFileHandle;
}

TFileHandle Open(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return InvalidFileHandle;
  // Windows opens no folder as a file.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return FailOpen(EACCES);
  }
  return static_cast<TFileHandle>(fd);
}

TFileHandle OpenExisting(const std::string& path, Cardinal mode) {
  static constexpr int accessOf[] = {O_RDONLY, O_WRONLY, O_RDWR};
  const Cardinal a = mode & 3, s = (mode & 0xF0) >> 4;
  if (a > 2 || s > 4) return FailOpen(EINVAL);
  return Open(path, accessOf[a]);
}

int Fd(TFileHandle file) { return static_cast<int>(file); }

}  // namespace

TFileHandle FileCreate(const AnsiString& name) { return Open(HostPath(name), O_RDWR | O_CREAT | O_TRUNC); }
TFileHandle FileCreate(const WideString& name) { return Open(HostPath(name), O_RDWR | O_CREAT | O_TRUNC); }
TFileHandle FileOpen(const AnsiString& name, Cardinal mode) { return OpenExisting(HostPath(name), mode); }
TFileHandle FileOpen(const WideString& name, Cardinal mode) { return OpenExisting(HostPath(name), mode); }

Longint FileRead(TFileHandle file, void* buffer, Longint count) {
  if (count < 0) return Fail(EINVAL);
  ssize_t n;
  do {
    n = ::read(Fd(file), buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : static_cast<Longint>(n);
}

// Like WriteFile on a disk file, writes everything unless an error stops it.
Longint FileWrite(TFileHandle file, const void* buffer, Longint count) {
  if (count < 0) return Fail(EINVAL);
  const auto* p = static_cast<const char*>(buffer);
  Longint done = 0;
  while (done < count) {
    const ssize_t n = ::write(Fd(file), p + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done > 0 ? done : -1;
    done += static_cast<Longint>(n);
  }
  return done;
}

Int64 FileSeek(TFileHandle file, Int64 offset, int origin) {
  static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return Fail(EINVAL);
  const off_t pos = ::lseek(Fd(file), static_cast<off_t>(offset), whence[origin]);
  return pos < 0 ? -1 : static_cast<Int64>(pos);
}

bool FileSetEnd(TFileHandle file) {
  const off_t pos = ::lseek(Fd(file), 0, SEEK_CUR);
  return pos >= 0 && ::ftruncate(Fd(file), pos) == 0;
}

void FileClose(TFileHandle file) { ::close(Fd(file)); }

}  // namespace tk::platform
