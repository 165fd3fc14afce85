// The single-instance mutex and the companion-file check.
#include "app/win32/StartUp.h"

#include "app/CompanionFiles.h"
#include "app/win32/AboutForm.h"
#include "app/win32/RootForm.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

// Decides whether the program may go on to its main window. PassStartUpChecks claims the mutex
// first, so a second instance ends before the application is initialised, and then looks for the
// companion files.
bool ClaimSingleInstance() {
  // Never closed: the name stays taken while the process lives.
  CreateMutexA(nullptr, FALSE, kSingleInstanceMutexName);
  // Must directly follow the creation: another API call in between could overwrite the error code.
  return GetLastError() != ERROR_ALREADY_EXISTS;
}

AnsiString FirstMissingCompanionFile(const AnsiString& folder) {
  for (const char* name : CompanionFileNames)
    if (!FileExists(folder + name)) return name;
  return {};
}

bool PassStartUpChecks() {
  if (!ClaimSingleInstance()) {
    Application->MessageBox(kAlreadyRunningText, kProductTitle, MB_ICONINFORMATION | MB_OK);
    return false;
  }
  Application->Initialize();
  // Must come before ShowMessageBox below, which takes its caption from this title.
  Application->SetTitle(kProductTitle);
  if (!FirstMissingCompanionFile(ProgramFolder()).empty()) {
    ShowMessageBox(kMissingCoreFilesText, TMessageBoxKind::Information);
    return false;
  }
  return true;
}

}  // namespace tk
