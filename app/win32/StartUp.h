// The program's checks before its main window: one instance at a time, and the companion files beside the
// executable.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr char kSingleInstanceMutexName[] = "OneCopyMutex_ZelmoTranslatorPro";
inline constexpr char kAlreadyRunningText[] = "The program has been running.";
inline constexpr char16_t kMissingCoreFilesText[] =
    u"Unable to load the core files. Please re-install Zelmo Translator Pro.";

// Creates the named mutex (not owned), which the process keeps until it ends; false when another process
// had created it already. The first instance is not contacted.
bool ClaimSingleInstance();
// The first of the companion files, in the order they are checked, that is not in `folder` (which ends
// in a path delimiter); empty when all are there.
AnsiString FirstMissingCompanionFile(const AnsiString& folder);
// The checks in their order, each with its message box; false when the program must end. Sets the
// application's title.
bool PassStartUpChecks();

}  // namespace tk
