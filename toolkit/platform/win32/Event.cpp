// Win32 implementation of event objects.
#include "toolkit/platform/Event.h"

#include "toolkit/platform/win32/Interop.h"

namespace tk::platform {

using win32::ToHandle;

// Forwards to the Win32 event calls, converting handles and turning BOOL into bool; the wait
// result passes through unchanged, so callers must tell a signal, a timeout and a failure apart.
THandle CreateEvent(bool manualReset, bool initialState) {
  return win32::FromHandle(CreateEventA(nullptr, manualReset, initialState, nullptr));
}

bool SetEvent(THandle event) { return ::SetEvent(ToHandle(event)) != FALSE; }
bool ResetEvent(THandle event) { return ::ResetEvent(ToHandle(event)) != FALSE; }

Cardinal WaitForSingleObject(THandle event, Cardinal milliseconds) {
  return ::WaitForSingleObject(ToHandle(event), milliseconds);
}

}  // namespace tk::platform
