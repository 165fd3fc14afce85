// The host build's last error: errno read in Win32's numbering, or a Win32 code set explicitly.
#include "toolkit/platform/native/HostError.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "toolkit/platform/System.h"

namespace tk::platform {

namespace {

// The last error lives in errno, so that a failed host call anywhere in the program sets it, as a failed
// Win32 call sets Win32's. A Win32 code without an errno equivalent is kept beside it, marked by an errno
// value that no host call uses.
constexpr int kWin32CodeSet = 0x5A3C;
thread_local Cardinal tWin32Code = ErrorSuccess;

}  // namespace

Cardinal GetLastError() { return errno == kWin32CodeSet ? tWin32Code : host::ErrorCodeOf(errno); }

void SetLastError(Cardinal code) {
  tWin32Code = code;
  errno = kWin32CodeSet;
}

namespace host {

Cardinal ErrorCodeOf(int err) {
  switch (err) {
    case 0:
      return ErrorSuccess;
    case ENOENT:
      return ErrorFileNotFound;
    case ENOTDIR:
      return ErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ErrorAccessDenied;
    case EBADF:
      return ErrorInvalidHandle;
    case ENOMEM:
      return ErrorNotEnoughMemory;
    case EEXIST:
      return ErrorFileExists;
    case EINVAL:
      return ErrorInvalidParameter;
    case ENOSPC:
      return ErrorDiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorTooManyOpenFiles;
    case ENAMETOOLONG:
      return ErrorFilenameExcedRange;
    case ENOTEMPTY:
      return ErrorDirNotEmpty;
    case EBUSY:
    case ETXTBSY:
      return ErrorSharingViolation;
    default:
      return ErrorGenFailure;
  }
}

bool Fail(Cardinal code) {
  SetLastError(code);
  return false;
}

bool FailWithErrno(int err) { return Fail(ErrorCodeOf(err)); }
bool FailWithErrno() { return FailWithErrno(errno); }

bool FailWithErrnoForPath(std::string_view hostPath) {
  const int err = errno;
  if (err == ENOENT) {
    const auto slash = hostPath.find_last_of('/');
    const std::string folder(slash == std::string_view::npos ? "."
                             : slash == 0                    ? "/"
                                                             : hostPath.substr(0, slash));
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(ErrorPathNotFound);
  }
  return FailWithErrno(err);
}

}  // namespace host

}  // namespace tk::platform
