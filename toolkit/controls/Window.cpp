// Window-class registration, utility windows and the exception routing of the window layer.
#include "toolkit/controls/Window.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls/MessageGate.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

const wchar_t* const UtilWindowClassName = L"TPUtilWindow";

namespace {

struct ClassRegistry {
  std::mutex lock;
  std::vector<std::wstring> names;
  // The small icon made for each class icon, as the system makes one for a class given none.
  std::vector<std::pair<HICON, HICON>> smallIcons;
};
ClassRegistry& classes() {
  static ClassRegistry r;
  return r;
}

void UnregisterWindowClasses() {
  auto& r = classes();
  std::lock_guard guard(r.lock);
  for (const std::wstring& name : r.names) UnregisterClassW(name.c_str(), MainInstance());
  r.names.clear();
  for (const auto& icons : r.smallIcons) DestroyIcon(icons.second);
  r.smallIcons.clear();
}

// The small version of a class icon, made the system's way (from the icon's resource at the small-icon
// size) once per icon: the system would make it again for every class registered with the icon, and
// every form's class carries the program's icon.
HICON SmallClassIcon(ClassRegistry& r, HICON icon) {
  if (!icon) return nullptr;
  for (const auto& [large, small] : r.smallIcons)
    if (large == icon) return small;
  auto* small = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_COPYFROMRESOURCE));
  if (small) r.smallIcons.emplace_back(icon, small);
  return small;
}

TExceptionHook exceptionHook = nullptr;

// The utility window keeps its method in GWLP_USERDATA, set once CreateWindowExW has returned: the
// method's owner learns the handle from AllocateHWnd, so the creation messages get the default treatment.
LRESULT CALLBACK UtilWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY && method) {
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    delete method;
    method = nullptr;
  }
  if (!method || !*method) return DefWindowProcW(wnd, msg, wParam, lParam);
  const TMessageGate gate(wnd, msg, wParam, lParam);
  if (!gate.Admitted()) return 0;
  TMessage message{msg, wParam, lParam, 0};
  bool handled = false;
  GuardedCall(nullptr, [&] {
    (*method)(message);
    handled = true;
  });
  return handled ? message.Result : DefWindowProcW(wnd, msg, wParam, lParam);
}

void RegisterUtilClass() {
  WNDCLASSW cls{};
  cls.lpfnWndProc = &UtilWndProc;
  cls.hInstance = MainInstance();
  cls.lpszClassName = UtilWindowClassName;
  RegisterWindowClass(cls);
}

const TUnitRegistration windowUnit({TUnitId::Controls, nullptr, &UnregisterWindowClasses});

}  // namespace

HINSTANCE MainInstance() { return GetModuleHandleW(nullptr); }

void RegisterWindowClass(const WNDCLASSW& cls) {
  auto& r = classes();
  std::lock_guard guard(r.lock);
  WNDCLASSW existing{};
  if (GetClassInfoW(cls.hInstance, cls.lpszClassName, &existing)) {
    if (existing.lpfnWndProc == cls.lpfnWndProc) return;
    if (!UnregisterClassW(cls.lpszClassName, cls.hInstance)) RaiseLastOSError();
  }
  WNDCLASSEXW ex{sizeof(ex),        cls.style,        cls.lpfnWndProc,   cls.cbClsExtra,
                 cls.cbWndExtra,    cls.hInstance,    cls.hIcon,         cls.hCursor,
                 cls.hbrBackground, cls.lpszMenuName, cls.lpszClassName, SmallClassIcon(r, cls.hIcon)};
  if (!RegisterClassExW(&ex)) RaiseLastOSError();
  const std::wstring name = cls.lpszClassName;
  for (const std::wstring& n : r.names)
    if (n == name) return;
  r.names.push_back(name);
}

HWND AllocateHWnd(const TWndMethod& method) {
  RegisterUtilClass();
  auto owned = std::make_unique<TWndMethod>(method);
  // WS_EX_TOOLWINDOW keeps the hidden window off the taskbar and out of Alt+Tab.
  HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, UtilWindowClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, MainInstance(), nullptr);
  if (!wnd) RaiseLastOSError();
  SetWindowLongPtrW(wnd, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(owned.release()));  // freed on WM_NCDESTROY
  return wnd;
}

bool IsUtilWindow(HWND wnd) {
  return reinterpret_cast<WNDPROC>(GetClassLongPtrW(wnd, GCLP_WNDPROC)) == &UtilWndProc;
}

void DeallocateHWnd(HWND wnd) {
  if (!wnd) return;
  // The method may belong to an object that is going: no message reaches it from here on.
  if (auto* method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrW(wnd, GWLP_USERDATA))) *method = nullptr;
  DestroyWindow(wnd);
}

void TWindowHandle::Reset(HWND wnd) {
  HWND old = std::exchange(FWnd, wnd);
  if (old) DestroyWindow(old);
}

TExceptionHook SetWindowExceptionHook(TExceptionHook hook) { return std::exchange(exceptionHook, hook); }

namespace {
TSetLayeredWindowAttributes layeredBinding = nullptr;
}

TSetLayeredWindowAttributes SetLayeredWindowBinding(TSetLayeredWindowAttributes binding) {
  return std::exchange(layeredBinding, binding);
}

BOOL CallSetLayeredWindowAttributes(HWND wnd, COLORREF key, BYTE alpha, DWORD flags) {
  return layeredBinding ? layeredBinding(wnd, key, alpha, flags)
                        : SetLayeredWindowAttributes(wnd, key, alpha, flags);
}

namespace {
struct TUpdateLayeredBinding {
  TUpdateLayeredWindow Function = nullptr;
  bool Bound = false;
} updateLayered;
}  // namespace

TUpdateLayeredWindow SetUpdateLayeredWindowBinding(TUpdateLayeredWindow binding) {
  const TUpdateLayeredWindow previous = UpdateLayeredWindowBinding();
  updateLayered.Function = binding;
  return previous;
}

TUpdateLayeredWindow UpdateLayeredWindowBinding() {
  if (!std::exchange(updateLayered.Bound, true))
    updateLayered.Function = reinterpret_cast<TUpdateLayeredWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "UpdateLayeredWindow")));
  return updateLayered.Function;
}

void HandleWindowException(TObject* sender) {
  if (exceptionHook) {
    exceptionHook(sender);
    return;
  }
  WideString text;
  try {
    throw;
  } catch (const EAbort&) {
    return;
  } catch (const Exception& e) {
    text = AnsiToWide(e.Message);
  } catch (const std::exception& e) {
    text = AnsiToWide(e.what());
  } catch (...) {
    text = u"Unknown exception";
  }
  MessageBoxW(nullptr, platform::win32::WideArg(text), L"Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace tk
