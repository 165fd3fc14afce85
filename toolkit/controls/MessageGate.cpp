// The message gate of the toolkit's window procedures, and the hook that drops forged posts in every
// message loop of a thread.
#include "toolkit/controls/MessageGate.h"

#include <utility>
#include <vector>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/OutsideMessages.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/controls/Window.h"

namespace tk {

namespace {

struct TPointerMessage {
  UINT Msg;
  bool (*CarriesPointer)(HWND, WPARAM);
};

// Filled while the libraries start, read by every thread afterwards.
std::vector<TPointerMessage>& PointerMessages() {
  static auto& messages = *new std::vector<TPointerMessage>{{WM_NOTIFY, nullptr}};
  return messages;
}

// The private message this thread is sending itself now (SendPrivateMessage), until a window procedure
// admits it.
struct TOwnSend {
  HWND Window;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  bool Pending;
};
thread_local TOwnSend ownSend{};
thread_local const TAdmittedMessage* admittedMessages = nullptr;

// A send the system is delivering to a window of this thread, and whether this thread made it.
struct TDelivery {
  HWND Window;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  bool Own;
};

// The thread's sends, followed while a gate handles another thread's message: the system calls the hooks
// around each send it delivers, saying whether this thread made it. Only then: a hook costs every send of
// the thread a request to the window system on some platforms.
struct TSendsFollowed {
  HHOOK Call = nullptr;
  HHOOK Return = nullptr;
  int Gates = 0;                      // the gates that asked for it, nested
  std::vector<TDelivery> Deliveries;  // innermost last
};
thread_local TSendsFollowed followed;

LRESULT CALLBACK SendDelivered(int code, WPARAM sentByThisThread, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    followed.Deliveries.push_back(
        {sent->hwnd, sent->message, sent->wParam, sent->lParam, sentByThisThread != 0});
  }
  return CallNextHookEx(nullptr, code, sentByThisThread, lParam);
}

LRESULT CALLBACK SendAnswered(int code, WPARAM sentByThisThread, LPARAM lParam) {
  if (code == HC_ACTION && !followed.Deliveries.empty()) followed.Deliveries.pop_back();
  return CallNextHookEx(nullptr, code, sentByThisThread, lParam);
}

void FollowSends() {
  if (followed.Gates++ > 0) return;
  const DWORD thread = GetCurrentThreadId();
  followed.Call = SetWindowsHookExW(WH_CALLWNDPROC, SendDelivered, nullptr, thread);
  followed.Return = SetWindowsHookExW(WH_CALLWNDPROCRET, SendAnswered, nullptr, thread);
}

void StopFollowingSends() {
  if (--followed.Gates > 0) return;
  if (followed.Call) UnhookWindowsHookEx(std::exchange(followed.Call, nullptr));
  if (followed.Return) UnhookWindowsHookEx(std::exchange(followed.Return, nullptr));
  followed.Deliveries.clear();
}

// Whether the message was sent by another thread or process. Unless a gate follows the thread's sends,
// the first gate that sees the system say so holds that send: its work is followed from then on. A
// message that is no followed send is a post (the message loops judged it) or a call of this thread.
bool FromOutside(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!SentByAnotherThread()) return false;
  if (followed.Gates == 0 || !followed.Call || !followed.Return) return true;
  if (followed.Deliveries.empty()) return false;
  const TDelivery& d = followed.Deliveries.back();
  if (d.Window != window || d.Msg != msg || d.WParam != wParam || d.LParam != lParam) return false;
  return !d.Own;
}

bool Admit(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, bool outside) {
  if (IsPrivateMessage(msg)) {
    if (!outside)
      for (const TAdmittedMessage* a = admittedMessages; a; a = a->Outer())
        if (a->Names(window, msg, wParam, lParam)) return true;
    // The system says nothing about who sent a message to a window of this thread, and the same for
    // every message handled while another thread's send is: the toolkit's own sends and posts say it.
    if (ownSend.Pending && ownSend.Window == window && ownSend.Msg == msg && ownSend.WParam == wParam &&
        ownSend.LParam == lParam) {
      ownSend.Pending = false;
      return true;
    }
    return TakePrivatePost(window, msg, wParam, lParam);
  }
  return !outside || AdmittedFromOutside(window, msg, wParam, lParam);
}

// What a window is to the allow-list for posts: none of ours, ours, or ours over a control of the system.
enum class TGatedWindow { None, Own, Native };

TGatedWindow GatedWindow(HWND wnd) {
  if (const TWinControl* control = FindControl(wnd))
    return control->DefWndProc() && control->DefWndProc() != &DefWindowProcW ? TGatedWindow::Native
                                                                             : TGatedWindow::Own;
  if (IsComboChild(wnd)) return TGatedWindow::Native;
  if (IsUtilWindow(wnd) || (Application && Application->Handle() == wnd)) return TGatedWindow::Own;
  return TGatedWindow::None;
}

constexpr UINT kSysTimer = 0x0118;  // WM_SYSTIMER

LRESULT CALLBACK DropForgedPosts(int code, WPARAM removal, LPARAM lParam) {
  if (code == HC_ACTION) DropForgedPost(*reinterpret_cast<MSG*>(lParam));
  return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

bool IsPrivateMessage(UINT msg) { return msg >= CM_BASE && msg < 0xC000; }

bool IsPointerMessage(HWND window, UINT msg, WPARAM wParam) {
  for (const TPointerMessage& m : PointerMessages())
    if (m.Msg == msg && (!m.CarriesPointer || m.CarriesPointer(window, wParam))) return true;
  return false;
}

void RegisterPointerMessage(UINT msg, bool (*carriesPointer)(HWND window, WPARAM wParam)) {
  PointerMessages().push_back({msg, carriesPointer});
}

bool SentByAnotherThread() {
  return (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0;
}

TAdmittedMessage::TAdmittedMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    : FWindow(window), FMsg(msg), FWParam(wParam), FLParam(lParam), FOuter(admittedMessages) {
  admittedMessages = this;
}

TAdmittedMessage::~TAdmittedMessage() { admittedMessages = FOuter; }

bool TAdmittedMessage::Names(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) const {
  return FWindow == window && FMsg == msg && FWParam == wParam && FLParam == lParam;
}

bool AdmitMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Admit(window, msg, wParam, lParam, FromOutside(window, msg, wParam, lParam));
}

TMessageGate::TMessageGate(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) : FFollowing(false) {
  const bool outside = FromOutside(window, msg, wParam, lParam);
  FAdmitted = Admit(window, msg, wParam, lParam, outside);
  if (FAdmitted && outside) {
    FollowSends();
    FFollowing = true;
  }
}

TMessageGate::~TMessageGate() {
  if (FFollowing) StopFollowingSends();
}

LRESULT SendPrivateMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A window from a message's parameters may be another process's, which would hold this thread until it
  // answered, and would learn what the message carries.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return 0;
  const TOwnSend saved = std::exchange(ownSend, TOwnSend{window, msg, wParam, lParam, true});
  const LRESULT result = SendMessageW(window, msg, wParam, lParam);
  ownSend = saved;
  return result;
}

void DropForgedPost(MSG& msg) {
  // The loop would call the procedure a timer's message names: no window of the process has a timer with
  // one, and a thread's own timers that do are listed (SetThreadTimer) with the procedure to call.
  const bool callback = (msg.message == WM_TIMER || msg.message == kSysTimer) && msg.lParam;
  const TIMERPROC listed =
      callback && msg.message == WM_TIMER && !msg.hwnd ? ThreadTimerProc(msg.wParam) : nullptr;
  if (listed) {
    msg.lParam = reinterpret_cast<LPARAM>(listed);
    return;
  }
  if (callback || IsPointerMessage(msg.hwnd, msg.message, msg.wParam)) {
    msg.message = WM_NULL;
    return;
  }
  if (!msg.hwnd || IsPrivateMessage(msg.message)) return;  // the gate asks a private post for its token
  const TGatedWindow gated = GatedWindow(msg.hwnd);
  if (gated != TGatedWindow::None &&
      !AdmittedPost(msg.hwnd, msg.message, msg.wParam, msg.lParam, gated == TGatedWindow::Native))
    msg.message = WM_NULL;
}

void GuardThreadMessages() {
  thread_local bool guarded = false;
  if (guarded) return;
  // Kept for the thread's life: the system removes a thread's hooks when the thread ends.
  guarded = SetWindowsHookExW(WH_GETMESSAGE, DropForgedPosts, nullptr, GetCurrentThreadId()) != nullptr;
}

}  // namespace tk
