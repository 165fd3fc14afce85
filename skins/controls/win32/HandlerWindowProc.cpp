// The static window procedure of foreign windows with a skin handler, and the window properties it reads.
#include "skins/controls/win32/HandlerWindowProc.h"

#include "skins/controls/win32/MainWnd.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/Window.h"
#include "toolkit/controls/WindowOwners.h"

namespace tk {
namespace {

// The procedure ours replaced, under the name of the character set ours was installed in: a window's
// character set follows its top procedure, so the window cannot tell it once another party is on top.
constexpr char kHandlerProp[] = "ACSBSC";
constexpr char kWideProcProp[] = "ACSBSC.W";
constexpr char kAnsiProcProp[] = "ACSBSC.A";

// Each window's handler as its "ACSBSC" property names it, kept in the process too: reading a property is
// a request to the window system's server under Wine, and every message of a served window starts with
// the lookup.
TWindowOwners& Handlers() {
  static auto& handlers = *new TWindowOwners;
  return handlers;
}

TForeignProc SavedProc(HWND wnd) {
  if (HANDLE proc = GetPropA(wnd, kWideProcProp)) return {reinterpret_cast<WNDPROC>(proc), true};
  if (HANDLE proc = GetPropA(wnd, kAnsiProcProp)) return {reinterpret_cast<WNDPROC>(proc), false};
  return {};
}

void ForgetSavedProc(HWND wnd) {
  RemovePropA(wnd, kWideProcProp);
  RemovePropA(wnd, kAnsiProcProp);
}

WNDPROC WindowProcOf(HWND wnd, bool unicode) {
  return reinterpret_cast<WNDPROC>(unicode ? GetWindowLongPtrW(wnd, GWLP_WNDPROC)
                                           : GetWindowLongPtrA(wnd, GWLP_WNDPROC));
}

void SetWindowProcOf(HWND wnd, bool unicode, WNDPROC proc) {
  const auto value = reinterpret_cast<LONG_PTR>(proc);
  if (unicode)
    SetWindowLongPtrW(wnd, GWLP_WNDPROC, value);
  else
    SetWindowLongPtrA(wnd, GWLP_WNDPROC, value);
}

LRESULT CALLBACK ForeignWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!AdmitMessage(wnd, msg, wParam, lParam)) {
    // Nothing of ours acts on it; the window's own procedure gets it as it would without us.
    result = CallForeignProc(SavedProc(wnd), wnd, msg, wParam, lParam);
  } else if (TskMainWnd* handler = GetWndHandler(wnd)) {
    // The window's own procedure, which the handler passes the message on to, gets it as admitted.
    const TAdmittedMessage admitted(wnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    GuardedCall(handler, [&] { handler->WndProc(message); });
    result = message.Result;
  } else {
    // The handler is gone but another party's procedure still calls ours: pass through.
    result = CallForeignProc(SavedProc(wnd), wnd, msg, wParam, lParam);
  }
  // The last message: nobody calls ours again, so the saved procedure is let go (a handler that could
  // unhook has removed it already), and so is the handler, since the handle may name a new window later.
  if (msg == WM_NCDESTROY) {
    ForgetSavedProc(wnd);
    Handlers().Remove(wnd);
  }
  return result;
}

}  // namespace

TskMainWnd* GetWndHandler(HWND wnd) { return wnd ? static_cast<TskMainWnd*>(Handlers().Get(wnd)) : nullptr; }

void SetWndHandler(HWND wnd, TskMainWnd* handler) {
  if (handler) {
    SetPropA(wnd, kHandlerProp, handler);
    Handlers().Set(wnd, handler);
  } else {
    RemovePropA(wnd, kHandlerProp);
    Handlers().Remove(wnd);
  }
}

TForeignProc HookForeignWindow(HWND wnd) {
  if (const TForeignProc saved = SavedProc(wnd); saved.Proc) return saved;
  const bool unicode = IsWindowUnicode(wnd);
  const TForeignProc previous{WindowProcOf(wnd, unicode), unicode};
  SetPropA(wnd, unicode ? kWideProcProp : kAnsiProcProp, reinterpret_cast<HANDLE>(previous.Proc));
  SetWindowProcOf(wnd, unicode, &ForeignWindowProc);
  return previous;
}

bool UnhookForeignWindow(HWND wnd) {
  const TForeignProc saved = SavedProc(wnd);
  if (!saved.Proc) return true;
  if (WindowProcOf(wnd, saved.Unicode) != &ForeignWindowProc) return false;
  SetWindowProcOf(wnd, saved.Unicode, saved.Proc);
  ForgetSavedProc(wnd);
  return true;
}

bool IsForeignWindowHooked(HWND wnd) {
  const TForeignProc saved = SavedProc(wnd);
  return saved.Proc && WindowProcOf(wnd, saved.Unicode) == &ForeignWindowProc;
}

LRESULT CallForeignProc(const TForeignProc& proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc.Proc) return 0;
  return proc.Unicode ? CallWindowProcW(proc.Proc, wnd, msg, wParam, lParam)
                      : CallWindowProcA(proc.Proc, wnd, msg, wParam, lParam);
}

}  // namespace tk
