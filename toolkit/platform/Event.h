// Event objects: a thread waits until another signals, with a timeout.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk::platform {

// A wait without time limit.
constexpr Cardinal Infinite = 0xFFFFFFFF;

// Results of WaitForSingleObject, with Win32's values.
constexpr Cardinal WaitObject0 = 0;
constexpr Cardinal WaitAbandoned = 0x80;
constexpr Cardinal WaitTimeout = 258;
constexpr Cardinal WaitFailed = 0xFFFFFFFF;

// A manual-reset event stays signalled until ResetEvent; an auto-reset event releases one waiter and
// resets itself. Returns 0 on failure. Close with CloseHandle.
THandle CreateEvent(bool manualReset, bool initialState);
bool SetEvent(THandle event);
bool ResetEvent(THandle event);
// Waits until the event is signalled or `milliseconds` pass (Infinite: no limit).
Cardinal WaitForSingleObject(THandle event, Cardinal milliseconds);

}  // namespace tk::platform
