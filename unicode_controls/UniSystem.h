// The process-wide facts the Unicode layer decides by: whether the system has the wide calls, and its
// version.
#pragma once

namespace tk {

// True on the NT family (platform id 2), which implements the wide ("W") calls; every wrapper and
// Unicode control takes the 8-bit path when it is false. Set once when the program starts; tests force
// it off (TemporaryChange) to run the 8-bit paths.
extern bool UnicodePlatform;
// Windows XP or later (5.1 and above).
extern bool WinXPOrLater;

}  // namespace tk
