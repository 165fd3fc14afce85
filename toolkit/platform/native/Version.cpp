// Host implementation of the version report: the host stands in for the Windows version that the test
// prefix of the Windows build reports, so that version-dependent paths take the same branch in both builds.
#include "toolkit/platform/Version.h"

namespace tk::platform {

TOSVersionInfo ReadOSVersion() { return {VerPlatformWin32NT, 6, 2, 9200, ""}; }

}  // namespace tk::platform
