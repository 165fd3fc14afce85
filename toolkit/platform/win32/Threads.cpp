// Win32 threads (through the C runtime, which keeps its per-thread state) and the main thread's hidden
// wake-up window.
#include "toolkit/platform/Threads.h"

#include <process.h>

#include <atomic>

#include "toolkit/platform/win32/Interop.h"

namespace tk::platform {

namespace {

struct TStart {
  TThreadProc Proc;
  void* Arg;
};

unsigned __stdcall ThreadEntry(void* p) {
  const TStart start = *static_cast<TStart*>(p);
  delete static_cast<TStart*>(p);
  start.Proc(start.Arg);
  return 0;
}

const char kWakeupClass[] = "TkMainThreadWakeup";
std::atomic<HWND> gWakeupWindow{nullptr};
void (*gServe)() = nullptr;

// WM_NULL is what wakes the main thread; it carries nothing, so it can never be mistaken for a request
// of its own kind, and a spare one costs only an empty call.
LRESULT CALLBACK WakeupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NULL && gServe) {
    gServe();  // serve raises nothing: what the served calls raise goes back to their callers
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

THandle BeginThread(TThreadProc proc, void* arg, Cardinal& threadId) {
  auto* start = new TStart{proc, arg};
  unsigned id = 0;
  const std::uintptr_t handle = _beginthreadex(nullptr, 0, &ThreadEntry, start, 0, &id);
  if (!handle) {
    const DWORD error = ::GetLastError();
    delete start;
    ::SetLastError(error ? error : ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  threadId = id;
  return static_cast<THandle>(handle);
}

void JoinThread(THandle thread) {
  ::WaitForSingleObject(win32::ToHandle(thread), INFINITE);
  ::CloseHandle(win32::ToHandle(thread));
}

void DetachThread(THandle thread) { ::CloseHandle(win32::ToHandle(thread)); }

bool SetThreadPriority(THandle thread, int priority) {
  return ::SetThreadPriority(win32::ToHandle(thread), priority) != FALSE;
}

// A message-only window: it is never shown and hears no broadcasts, and the modal loops of the system
// dispatch the messages posted to it like those of any other window of the thread.
void InstallMainThreadWakeup(void (*serve)()) {
  if (gWakeupWindow.load()) return;
  gServe = serve;
  WNDCLASSA cls = {};
  cls.lpfnWndProc = &WakeupWindowProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = kWakeupClass;
  RegisterClassA(&cls);
  gWakeupWindow =
      CreateWindowExA(0, kWakeupClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
}

bool PostMainThreadWakeup() {
  const HWND window = gWakeupWindow.load();
  return window && PostMessageA(window, WM_NULL, 0, 0);
}

}  // namespace tk::platform
