// The window layer beneath the controls: registration of the toolkit's window classes, the hidden
// utility windows of AllocateHWnd, an owner of one window handle, and the routing of exceptions out of
// window procedures and callbacks.
#pragma once

#include <utility>

#include "toolkit/base/Types.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/rtl/Events.h"

namespace tk {

class TObject;

// A window procedure as a method: the toolkit's windows hand every message to one.
using TWndMethod = TMethodPtr<void(TMessage& Message)>;

// The program's module, the instance every toolkit window class is registered for.
HINSTANCE MainInstance();

// Registers `cls` (a wide class of the program's module) unless a class of that name with the same
// procedure is registered already; one of that name with another procedure is replaced. Raises EOSError
// when the system refuses. Every class registered here is unregistered when the controls unit shuts down.
void RegisterWindowClass(const WNDCLASSW& cls);

// A hidden top-level window of class "TPUtilWindow" whose messages go to `method`, which answers each
// (calling DefWindowProcW itself for those it leaves alone). Top-level rather than message-only, so that it
// can be brought to the foreground (a tray icon does so before showing its menu). The window's procedure
// never lets an exception through: it goes to the application's handler.
HWND AllocateHWnd(const TWndMethod& method);
void DeallocateHWnd(HWND wnd);
extern const wchar_t* const UtilWindowClassName;  // L"TPUtilWindow"
// Whether `wnd` is a window AllocateHWnd made.
bool IsUtilWindow(HWND wnd);

// Owns one window: destroys it when it goes. Movable, not copyable.
class TWindowHandle {
 public:
  TWindowHandle() = default;
  explicit TWindowHandle(HWND wnd) : FWnd(wnd) {}
  TWindowHandle(TWindowHandle&& other) noexcept : FWnd(other.Release()) {}
  TWindowHandle& operator=(TWindowHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  TWindowHandle(const TWindowHandle&) = delete;
  TWindowHandle& operator=(const TWindowHandle&) = delete;
  ~TWindowHandle() { Reset(); }

  HWND Get() const { return FWnd; }
  explicit operator bool() const { return FWnd != nullptr; }
  HWND Release() { return std::exchange(FWnd, nullptr); }
  void Reset(HWND wnd = nullptr);

 private:
  HWND FWnd = nullptr;
};

// Reports the exception being handled (call it inside a catch block) to the application's exception
// handler: the way every window procedure, hook and callback of the toolkit ends an exception. Without an
// application the message is shown in a plain message box; EAbort is silent either way.
void HandleWindowException(TObject* sender);

// The application object installs its HandleException here; returns the handler it replaces.
using TExceptionHook = void (*)(TObject* sender);
TExceptionHook SetWindowExceptionHook(TExceptionHook hook);

// Runs `body` and hands anything it raises to HandleWindowException; for the bodies of window
// procedures, hooks, timers and enumeration callbacks.
template <class Body>
void GuardedCall(TObject* sender, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    try {
      HandleWindowException(sender);
    } catch (...) {
      // The handler itself failed; nothing may leave a window procedure.
    }
  }
}

// The layered-window call through which forms give their opacity and transparent colour
// (SetLayeredWindowAttributes by default): tests replace it to record what the system is handed. Returns
// the binding it replaces; nullptr puts the system's call back.
using TSetLayeredWindowAttributes = BOOL(WINAPI*)(HWND wnd, COLORREF key, BYTE alpha, DWORD flags);
TSetLayeredWindowAttributes SetLayeredWindowBinding(TSetLayeredWindowAttributes binding);
BOOL CallSetLayeredWindowAttributes(HWND wnd, COLORREF key, BYTE alpha, DWORD flags);

// UpdateLayeredWindow, through which layered windows get a picture with per-pixel alpha; looked up in
// user32 on first need, since a system may lack it. Tests replace it to record what the system is handed,
// or with nullptr to stand for a system without it. Returns the binding it replaces.
using TUpdateLayeredWindow = BOOL(WINAPI*)(HWND wnd, HDC screen, POINT* position, SIZE* size, HDC source,
                                           POINT* sourcePosition, COLORREF key, BLENDFUNCTION* blend,
                                           DWORD flags);
TUpdateLayeredWindow SetUpdateLayeredWindowBinding(TUpdateLayeredWindow binding);
// The binding in force; nullptr when the system has no UpdateLayeredWindow.
TUpdateLayeredWindow UpdateLayeredWindowBinding();

}  // namespace tk
