// The platform flags, read from the system's version report when the program starts.
#include "unicode_controls/UniSystem.h"

#include "toolkit/platform/Version.h"

namespace tk {

namespace {
// Read from the platform directly: the RTL's cached version may not be set up yet during static start-up.
const platform::TOSVersionInfo kVersion = platform::ReadOSVersion();
}  // namespace

bool UnicodePlatform = kVersion.PlatformId == platform::VerPlatformWin32NT;
bool WinXPOrLater = (kVersion.MajorVersion == 5 && kVersion.MinorVersion > 0) || kVersion.MajorVersion > 5;

}  // namespace tk
