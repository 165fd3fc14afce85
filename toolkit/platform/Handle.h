// Handles of the platform's kernel objects (files, events, searches, modules) as the portable code sees
// them: opaque pointer-sized numbers.
#pragma once

#include <cstdint>

namespace tk::platform {

using THandle = std::uintptr_t;
// What a failed file open or search returns (0 is the failure value of the other calls).
constexpr THandle InvalidHandle = ~THandle(0);

// Closes a file or event handle; false (with the last error set) for a handle that is not open.
bool CloseHandle(THandle handle);

}  // namespace tk::platform
