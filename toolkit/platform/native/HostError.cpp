// The host build's last error: a thread's own code, set from errno in Win32's numbering.
#include "toolkit/platform/native/HostError.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "toolkit/platform/System.h"

namespace tk::platform {

namespace {
thread_local Cardinal tLastError = ErrorSuccess;
}  // namespace

Cardinal GetLastError() { return tLastError; }
void SetLastError(Cardinal code) { tLastError = code; }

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
