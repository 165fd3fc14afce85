// Host implementation of the platform's system services: the English texts of the Win32 error codes that
// the host reports, the error mode and the computer name.
#include "toolkit/platform/System.h"

#include <unistd.h>

#include <atomic>
#include <string_view>

#include "toolkit/platform/TextServices.h"

namespace tk::platform {

namespace {

std::atomic<Cardinal> gErrorMode{0};

struct ErrorText {
  Cardinal Code;
  const char* Text;
};

// The texts Windows gives for the codes the host's services report.
constexpr ErrorText kErrorTexts[] = {
    {ErrorSuccess, "The operation completed successfully."},
    {ErrorFileNotFound, "The system cannot find the file specified."},
    {ErrorPathNotFound, "The system cannot find the path specified."},
    {ErrorTooManyOpenFiles, "The system cannot open the file."},
    {ErrorAccessDenied, "Access is denied."},
    {ErrorInvalidHandle, "The handle is invalid."},
    {ErrorNotEnoughMemory, "Not enough memory resources are available to process this command."},
    {ErrorNoMoreFiles, "There are no more files."},
    {ErrorGenFailure, "A device attached to the system is not functioning."},
    {ErrorSharingViolation,
     "The process cannot access the file because it is being used by another process."},
    {ErrorFileExists, "The file exists."},
    {ErrorInvalidParameter, "The parameter is incorrect."},
    {ErrorDiskFull, "There is not enough space on the disk."},
    {ErrorModNotFound, "The specified module could not be found."},
    {ErrorProcNotFound, "The specified procedure could not be found."},
    {ErrorDirNotEmpty, "The directory is not empty."},
    {ErrorAlreadyExists, "Cannot create a file when that file already exists."},
    {ErrorFilenameExcedRange, "The filename or extension is too long."},
};

}  // namespace

AnsiString SysErrorMessage(Cardinal code) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.Code == code) return e.Text;
  }
  return {};
}

Cardinal SetErrorMode(Cardinal mode) { return gErrorMode.exchange(mode); }

AnsiString ComputerName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  // NetBIOS names are upper case and at most 15 characters long.
  return UpperCaseAnsi(std::string_view(name).substr(0, 15));
}

}  // namespace tk::platform
