// Controls and plain windows that record the skin commands reaching them and answer them from a table, for
// the tests of the routines that send the commands.
//   TCommandSpy<TPanel>* panel = new TCommandSpy<TPanel>(form);
//   panel->Answers[CmdIsHandled] = 1;
//   ... panel->Seen[0].Command, .LParam, .ThroughWindow
#pragma once

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinCommands.h"
#include "toolkit/controls/Form.h"

namespace tk::skintests {

struct TSeenCommand {
  Word Command = 0;
  Word Argument = 0;
  LPARAM LParam = 0;
  bool ThroughWindow = false;  // sent to the window, not performed on the control
};

// What a spy saw and what it answers: a handler's answer, else a fixed one, else 0.
struct TCommandRecord {
  std::vector<TSeenCommand> Seen;
  std::map<Word, LRESULT> Answers;
  std::map<Word, std::function<LRESULT(LPARAM)>> Handlers;

  LRESULT Record(WPARAM wParam, LPARAM lParam, bool throughWindow) {
    Seen.push_back({HIWORD(wParam), LOWORD(wParam), lParam, throughWindow});
    if (const auto handler = Handlers.find(HIWORD(wParam)); handler != Handlers.end())
      return handler->second(lParam);
    const auto found = Answers.find(HIWORD(wParam));
    return found == Answers.end() ? 0 : found->second;
  }
  int Count(Word command) const {
    int count = 0;
    for (const TSeenCommand& seen : Seen) count += seen.Command == command;
    return count;
  }
};

// The window the last skin command was sent to, by SendMessage: a control's window procedure cannot tell
// a sent message from a performed one, a hook on the thread's sent messages can. Installed by the first spy
// and kept for the test program's life.
inline HWND commandSentTo = nullptr;
inline LRESULT CALLBACK WatchSentCommands(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == SkinCommandMessage) commandSentTo = sent->hwnd;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
inline void WatchSentCommandsOnce() {
  static const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROC, &WatchSentCommands, nullptr, GetCurrentThreadId());
  (void)hook;
}

// In a spy's Seen, where it printed itself (WM_PRINT), the DC in LParam.
inline constexpr Word kPrinted = 0xFFFF;

template <class Base>
class TCommandSpy : public Base, public TCommandRecord {
 public:
  explicit TCommandSpy(TComponent* owner) : Base(owner) { WatchSentCommandsOnce(); }
  TCommandSpy(TComponent* owner, TCreateNew) : Base(owner, CreateNew) { WatchSentCommandsOnce(); }

  // Set, WM_PRINT fills PrintArea (in the spy's own coordinates) of the DC with it, as a skinned
  // window prints its cache.
  TColor PrintColor = clNone;
  TRect PrintArea;

  void WndProc(TMessage& message) override {
    if (message.Msg == WM_PRINT && PrintColor != clNone) {
      HDC dc = HDC(message.WParam);
      HBRUSH brush = CreateSolidBrush(COLORREF(PrintColor));
      const RECT r{PrintArea.Left, PrintArea.Top, PrintArea.Right, PrintArea.Bottom};
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      Seen.push_back({kPrinted, 0, LPARAM(dc), false});
      return;
    }
    if (message.Msg != SkinCommandMessage) return Base::WndProc(message);
    HWND self = nullptr;
    if constexpr (std::is_base_of_v<TWinControl, Base>)
      self = this->HandleAllocated() ? this->Handle() : nullptr;
    const bool throughWindow = self && commandSentTo == self;
    commandSentTo = nullptr;
    message.Result = Record(message.WParam, message.LParam, throughWindow);
  }
};

// A plain window of the system's making (no control behind it) that records the same; WS_POPUP by default,
// or a child of `parent`.
class TSpyWindow : public TCommandRecord {
 public:
  explicit TSpyWindow(HWND parent = nullptr, DWORD style = WS_POPUP) {
    static const ATOM registered = RegisterTestClass(L"SkinCommandSpyWindow", &Proc);
    (void)registered;
    FWnd = CreateWindowExW(0, L"SkinCommandSpyWindow", L"", style, 0, 0, 40, 30, parent, nullptr,
                           GetModuleHandleW(nullptr), this);
  }
  ~TSpyWindow() {
    if (IsWindow(FWnd)) DestroyWindow(FWnd);
  }
  TSpyWindow(const TSpyWindow&) = delete;
  TSpyWindow& operator=(const TSpyWindow&) = delete;

  HWND Handle() const { return FWnd; }

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(wnd, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TSpyWindow*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self && msg == SkinCommandMessage) return self->Record(wParam, lParam, true);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }

  HWND FWnd = nullptr;
};

}  // namespace tk::skintests
